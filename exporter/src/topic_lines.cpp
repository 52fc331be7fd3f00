// SPDX-License-Identifier: MIT
#include "topic_lines.h"

#include <cstring>

#include "charset/unicode.h"
#include "helpfile/format.h"
#include "helpfile/text_rules.h"

namespace exporter {
namespace {

// Tabs expanded by terminal cells; `line` is UTF-8 with its markers already folded.
void ExpandTabsByCells(std::string_view line, std::string& out) {
  out.clear();
  std::size_t cells = 0;
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (b == '\t') {
      // As in a code page 437 line: the TAB at 1-based cell p fills up to the next stop.
      const std::size_t spaces = helpfile::kTabStop - (cells + 1) % helpfile::kTabStop;
      out.append(spaces, ' ');
      cells += spaces;
      ++i;
    } else if (b < 0x80) {
      // Every ASCII character is one cell, controls too: they are drawn as one-cell stand-ins.
      out += line[i++];
      ++cells;
    } else {
      const charset::utf8::Decoded d = charset::utf8::DecodeAt(line, i);
      cells += d.valid ? static_cast<std::size_t>(charset::unicode::CellWidth(d.cp)) : 1;
      out.append(line, i, d.length);
      i += d.length;
    }
  }
}

}  // namespace

std::string_view LineLayout::LayOut(std::string_view line) {
  const bool tabs = std::memchr(line.data(), '\t', line.size()) != nullptr;
  if (encoding_ == charset::Encoding::kCp437) {
    if (!tabs) return line;
    helpfile::ExpandTabsInto(line, expanded_);
    return expanded_;
  }
  // Both marker characters begin with 0xE2; a line without one has nothing to fold.
  std::string_view text = line;
  if (std::memchr(line.data(), '\xE2', line.size()) != nullptr) {
    folded_.assign(line);
    folded_.resize(helpfile::FoldUtf8LinkMarkers(folded_.data(), folded_.size()));
    text = folded_;
  }
  if (!tabs) return text;
  ExpandTabsByCells(text, expanded_);
  return expanded_;
}

}  // namespace exporter
