// SPDX-License-Identifier: MIT
#pragma once
// The line-level rules of the help-file format: marker lines and tab stops.

#include <cstddef>
#include <string>
#include <string_view>

namespace helpfile {

// kTopicMarker from the first column, then nothing but spaces; the letters are case-sensitive.
bool IsTopicMarker(std::string_view line);

// A TAB at 1-based position p of the line (counted in the line as already expanded) becomes
// 4 - (p mod 4) spaces, so the next character lands on a column that is a multiple of 4.
std::string ExpandTabs(std::string_view line);
// The same into `out`, which keeps its memory when it is large enough.
void ExpandTabsInto(std::string_view line, std::string& out);
// The length of the line with its tabs expanded, and the expanded line written at `out` (which
// has room for that length); WriteExpanded returns the end. For readers that size a block first.
std::size_t ExpandedLength(std::string_view line);
char* WriteExpanded(std::string_view line, char* out);

}  // namespace helpfile
