// SPDX-License-Identifier: MIT
#include "help_links.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Columns count from 1 and string_view indexes from 0, so column `from` is index from - 1 and a
// hit at index pos is column pos + 1; that leaves 0 free to mean not found.
std::int32_t FindInLine(std::string_view line, char ch, std::int64_t from) {
  if (from < 1) from = 1;
  if (from > static_cast<std::int64_t>(line.size())) return 0;
  std::size_t pos = line.find(ch, static_cast<std::size_t>(from - 1));
  return pos == std::string_view::npos ? 0 : static_cast<std::int32_t>(pos + 1);
}

std::int32_t FindInLineBackward(std::string_view line, char ch, std::int64_t from) {
  if (from < 1 || line.empty()) return 0;
  // Capping at the line's length lets callers pass INT64_MAX for the whole line; the check above
  // keeps `last` at 1 or more, so last - 1 can't wrap.
  std::size_t last = static_cast<std::size_t>(std::min<std::int64_t>(from, static_cast<std::int64_t>(line.size())));
  std::size_t pos = line.rfind(ch, last - 1);
  return pos == std::string_view::npos ? 0 : static_cast<std::int32_t>(pos + 1);
}

namespace {

std::string_view LineAt(const TopicLines& lines, std::int32_t n) { return lines[static_cast<std::size_t>(n)]; }

}  // namespace

LinkMarker FindNextLinkStart(const TopicLines& lines, std::int32_t linkLine, std::int32_t linkCol) {
  const std::int32_t lastLine = static_cast<std::int32_t>(lines.size()) - 1;
  // A nonzero linkLine indexes `lines` unchecked, so it must belong to this topic.
  if (linkLine != 0) {
    // The rest of the selected link's line, from the character after its start.
    if (std::int32_t p = FindInLine(LineAt(lines, linkLine), kLinkStart, static_cast<std::int64_t>(linkCol) + 1))
      return {linkLine, p};
    for (std::int32_t n = linkLine + 1; n <= lastLine; ++n)
      if (std::int32_t p = FindInLine(LineAt(lines, n), kLinkStart, 1)) return {n, p};
  }
  // From line 1 (once more, when a link was selected).
  for (std::int32_t n = 1; n <= lastLine; ++n)
    if (std::int32_t p = FindInLine(LineAt(lines, n), kLinkStart, 1)) return {n, p};
  // Reached only when no line holds a start marker; a topic's sole link is found again by the loop
  // above.
  return {};
}

LinkMarker FindPreviousLinkStart(const TopicLines& lines, std::int32_t linkLine, std::int32_t linkCol) {
  const std::int32_t lastLine = static_cast<std::int32_t>(lines.size()) - 1;
  // linkCol is the column after the marker: with the marker in column 5 it is 6, and the search
  // starts at 4. A marker in column 1 gives 0, which finds nothing and moves on to the line above.
  if (linkLine != 0) {
    // From the character before the selected link's start marker back, then line by line up.
    if (std::int32_t p =
            FindInLineBackward(LineAt(lines, linkLine), kLinkStart, static_cast<std::int64_t>(linkCol) - 2))
      return {linkLine, p};
    for (std::int32_t n = linkLine - 1; n >= 1; --n)
      if (std::int32_t p = FindInLineBackward(LineAt(lines, n), kLinkStart, INT64_MAX)) return {n, p};
  }
  for (std::int32_t n = lastLine; n >= 1; --n)
    if (std::int32_t p = FindInLineBackward(LineAt(lines, n), kLinkStart, INT64_MAX)) return {n, p};
  return {};
}

}  // namespace engine
