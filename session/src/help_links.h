// SPDX-License-Identifier: MIT
#pragma once
// Finding hyperlink markers in a topic's lines: a link is the start marker, the link text (the
// target topic's name) and the end marker, all on one line. Lines and columns count from 1.

#include <cstdint>
#include <string_view>

#include "helpfile/format.h"
#include "session/help_session.h"

namespace engine {

using helpfile::kLinkEnd;
using helpfile::kLinkStart;

// The column of the first `ch` in `line` at or after column `from`, or 0.
std::int32_t FindInLine(std::string_view line, char ch, std::int64_t from);
// The column of the last `ch` in `line` at or before column `from`, or 0.
std::int32_t FindInLineBackward(std::string_view line, char ch, std::int64_t from);

// A start marker's place; line 0 = none.
struct LinkMarker {
  std::int32_t line = 0;
  std::int32_t column = 0;
};

// The start marker of the link after the one selected at (linkLine, linkCol) in lines[1..N],
// going round past the last line once; with no link selected (linkLine 0) the first of the topic.
LinkMarker FindNextLinkStart(const TopicLines& lines, std::int32_t linkLine, std::int32_t linkCol);
// The start marker of the link before the selected one, going round past line 1 once; with no
// link selected the last of the topic.
LinkMarker FindPreviousLinkStart(const TopicLines& lines, std::int32_t linkLine, std::int32_t linkCol);

}  // namespace engine
