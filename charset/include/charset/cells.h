// SPDX-License-Identifier: MIT
#pragma once
// How many terminal cells the characters of a UTF-8 line take, by one rule for everything that
// counts them (the forms layer's text layout, the help-file library's tab expansion): an invalid
// sequence and a character drawn by a stand-in take one cell, a wide character two, a combining
// mark none (one, on a space of its own, where no character stands before it on the line).

#include <cstddef>
#include <string>
#include <string_view>

#include "charset/encoding.h"

namespace charset::cells {

// The cells of one decoded character; `afterBase` is whether a character it can combine with
// stands before it (not a tab, not the line's start).
int CellsOf(const utf8::Decoded& decoded, bool afterBase);

// The cells of a UTF-8 line. A tab in 1-based cell column p takes tabStop - p mod tabStop cells
// (the help-file format's rule, helpfile/text_rules.h, counted in cells).
std::size_t LineCells(std::string_view line, std::size_t tabStop);

// The line with every tab replaced by the spaces the rule above gives it, into
// `out`, which keeps its memory when it is large enough.
void ExpandTabsInto(std::string_view line, std::size_t tabStop, std::string& out);

}  // namespace charset::cells
