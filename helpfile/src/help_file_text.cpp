// SPDX-License-Identifier: MIT
// The line-level rules of the help-file format: marker lines and tab stops.

#include <cstring>

#include "helpfile/format.h"
#include "helpfile/text_rules.h"

namespace helpfile {

bool IsTopicMarker(std::string_view line) {
  if (line.substr(0, kTopicMarker.size()) != kTopicMarker) return false;
  return line.find_first_not_of(' ', kTopicMarker.size()) == std::string_view::npos;
}

void ExpandTabsInto(std::string_view line, std::string& out) {
  const char* tab = static_cast<const char*>(std::memchr(line.data(), '\t', line.size()));
  if (tab == nullptr) {
    out.assign(line);
    return;
  }
  out.clear();
  std::size_t from = 0;
  while (tab != nullptr) {
    std::size_t at = static_cast<std::size_t>(tab - line.data());
    out.append(line, from, at - from);
    // The TAB sits at 1-based position out.size() + 1 of the expanded line.
    std::size_t position = out.size() + 1;
    out.append(kTabStop - position % kTabStop, ' ');
    from = at + 1;
    tab = static_cast<const char*>(std::memchr(line.data() + from, '\t', line.size() - from));
  }
  out.append(line, from, line.size() - from);
}

std::string ExpandTabs(std::string_view line) {
  std::string out;
  ExpandTabsInto(line, out);
  return out;
}

}  // namespace helpfile
