// SPDX-License-Identifier: MIT
// The line-level rules of the help-file format: marker lines and tab stops.

#include <cstring>

#include "helpfile/format.h"
#include "helpfile/text_rules.h"

namespace helpfile {

// The marker must start at the line's first byte, and only spaces may follow it, so a TAB or any
// text after it makes this false. The bare marker passes.
bool IsTopicMarker(std::string_view line) {
  if (line.substr(0, kTopicMarker.size()) != kTopicMarker) return false;
  return line.find_first_not_of(' ', kTopicMarker.size()) == std::string_view::npos;
}

std::size_t ExpandedLength(std::string_view line) {
  std::size_t length = 0, from = 0;
  for (;;) {
    // An empty view may hold a null pointer, which memchr must not get even for zero bytes.
    const void* tab = line.empty() ? nullptr : std::memchr(line.data() + from, '\t', line.size() - from);
    if (tab == nullptr) return length + line.size() - from;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(tab) - line.data());
    length += at - from;
    // The TAB sits at 1-based position length + 1 of the expanded line.
    length += kTabStop - (length + 1) % kTabStop;
    from = at + 1;
  }
}

// `out` needs room for ExpandedLength(line) bytes and must not overlap `line`. No terminator is
// written; the return value is one past the last byte.
char* WriteExpanded(std::string_view line, char* out) {
  char* const lineStart = out;
  std::size_t from = 0;
  for (;;) {
    const void* tab = line.empty() ? nullptr : std::memchr(line.data() + from, '\t', line.size() - from);
    if (tab == nullptr) {
      if (line.size() > from) std::memcpy(out, line.data() + from, line.size() - from);
      return out + (line.size() - from);
    }
    const auto at = static_cast<std::size_t>(static_cast<const char*>(tab) - line.data());
    if (at > from) std::memcpy(out, line.data() + from, at - from);
    out += at - from;
    // Must match the step in ExpandedLength, which sizes the buffer. Were kTabStop 8, a TAB after
    // 3 bytes would give 8 - 4 = 4 spaces, and after 7 bytes a full 8, never 0.
    const auto spaces = kTabStop - (static_cast<std::size_t>(out - lineStart) + 1) % kTabStop;
    std::memset(out, ' ', spaces);
    out += spaces;
    from = at + 1;
  }
}

// `line` must not view `out`, as the resize may move or overwrite its bytes before they are read.
void ExpandTabsInto(std::string_view line, std::string& out) {
  if (line.empty() || std::memchr(line.data(), '\t', line.size()) == nullptr) {
    out.assign(line);
    return;
  }
  out.resize(ExpandedLength(line));
  WriteExpanded(line, out.data());
}

std::string ExpandTabs(std::string_view line) {
  std::string out;
  ExpandTabsInto(line, out);
  return out;
}

}  // namespace helpfile
