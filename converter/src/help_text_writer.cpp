// SPDX-License-Identifier: MIT
#include "help_text_writer.h"

#include <algorithm>

#include "charset/cells.h"
#include "charset/cp437.h"
#include "charset/encoding.h"
#include "charset/unicode.h"
#include "helpfile/format.h"
#include "helpfile/text_rules.h"

namespace converter {

// Text is cleaned, measured and gathered topic by topic, and topic names are kept distinct.
// PlainText copies printable ASCII and TAB directly and decodes the rest; it drops line feeds, so
// lines must be split first. A writer appends to one string: BeginTopic precedes its topic's
// lines, and Finish comes last, as it moves the string out.
std::string PlainText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += utf8[i++];
      continue;
    }
    if (byte == '\t') {
      out += utf8[i++];
      continue;
    }
    const charset::utf8::Decoded d = charset::utf8::DecodeAt(utf8, i);
    i += d.length;
    if (d.cp < 0x20 || d.cp == 0x7F) continue;
    if (d.cp == U'\u25C4') {
      out += '<';
    } else if (d.cp == U'\u25BA') {
      out += '>';
    } else {
      charset::cp437::AppendUtf8(out, d.cp);
    }
  }
  return out;
}

std::size_t TextCells(std::string_view utf8) { return charset::cells::LineCells(utf8, helpfile::kTabStop); }

void HelpTextWriter::BeginTopic(std::string_view name) {
  text_ += helpfile::kTopicMarker;
  text_ += '\n';
  text_ += name;
  text_ += '\n';
  ++topics_;
}

void HelpTextWriter::AddLine(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  // Tested after the trim, on the line as it will be stored.
  if (helpfile::IsTopicMarker(line)) text_ += ' ';
  text_ += line;
  text_ += '\n';
}

std::string HelpTextWriter::Finish() {
  const std::string_view head = std::string_view(text_).substr(0, charset::kEncodingSniffBytes);
  // Pure ASCII gets no mark, whatever the detection says of it.
  const bool otherCharacters = std::ranges::any_of(text_, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (otherCharacters && charset::DetectEncoding(head) != charset::Encoding::kUtf8) {
    text_.insert(0, charset::utf8::kByteOrderMark);
  }
  return std::move(text_);
}

std::string TopicNamer::Unique(std::string_view wanted) {
  const int uses = ++uses_[charset::unicode::FoldUtf8(wanted)];
  if (uses == 1) return std::string(wanted);
  // With "Top" and "Top (2)" both handed out, a wanted "top" has count 2, finds "top (2)" used and
  // becomes "top (3)".
  for (int n = uses;; ++n) {
    std::string name = std::string(wanted) + " (" + std::to_string(n) + ")";
    // The made-up name is counted too, so a later topic that wants it is renamed in turn.
    int& taken = uses_[charset::unicode::FoldUtf8(name)];
    if (taken == 0) {
      taken = 1;
      return name;
    }
  }
}

// A lookup only: asking does not claim the name.
bool TopicNamer::Taken(std::string_view name) const { return uses_.contains(charset::unicode::FoldUtf8(name)); }

}  // namespace converter
