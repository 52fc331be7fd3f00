// SPDX-License-Identifier: MIT
#pragma once
// The properties of Unicode characters a terminal viewer needs: how many cells a character takes,
// which characters must never reach the terminal as themselves, and the case folding under which
// names in UTF-8 files compare. The tables are ICU's.

#include <string>
#include <string_view>

namespace charset::unicode {

// Opens ICU's tables now instead of at the first question only they answer: for a program that
// will ask, and may by then have too little address space left to map the library (which is
// fatal), so that it runs short of memory where it can tell so instead.
void LoadTables();

// Cells a character takes on a terminal: 2 for East Asian wide and full-width characters (and
// emoji shown as such), 0 for combining marks that stay on the character before them, 1 for the
// rest. Characters DrawnAsStandIn answers for take the cells of their stand-in, 1.
int CellWidth(char32_t cp);

// Whether the character must be shown by a visible stand-in rather than sent to the terminal:
// C0 and C1 controls, DEL, format characters (zero-width ones, bidirectional overrides and
// isolates), line and paragraph separators, unassigned and private-use code points, surrogates,
// noncharacters.
bool DrawnAsStandIn(char32_t cp);

// The stand-in drawn for such a character: the Control Pictures glyph for C0 controls and DEL,
// U+FFFD for the rest.
char32_t StandIn(char32_t cp);

// Unicode simple case folding of one character (the one-to-one mapping: ß stays ß, İ stays İ).
char32_t SimpleFold(char32_t cp);

// `utf8` with every character simply case-folded; an invalid sequence keeps its byte as it is, so
// two different invalid names never fold alike.
std::string FoldUtf8(std::string_view utf8);

}  // namespace charset::unicode
