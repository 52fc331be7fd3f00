// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 text laid out into terminal cells: which character each cell shows and where each byte
// of the text lands. A tab runs to the next tab stop counted in cells, a wide character takes two
// cells, combining marks stay on the cell of the character before them, an invalid sequence is
// U+FFFD one cell wide, and a character that must never reach a terminal (a control, a zero-width
// or bidirectional format character) is its visible stand-in. Code page 437 text needs none of
// this: each of its bytes is one cell.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "charset/encoding.h"
#include "charset/glyphs.h"
#include "ui/cell_grid.h"

namespace ui {

// Writes `width` cells of the text, from its cell `firstCell`, into `out` (resized to `width`):
// cells past the text's end are spaces, and a wide character cut by either edge shows its half
// inside as a space. Every cell is in colours fg on bg.
void LayOutUtf8(std::string_view text, int firstCell, int width, const charset::TextLayoutOptions& options, int fg,
                int bg, std::vector<Cell>& out);

// The same for either encoding: a code page 437 text is a byte a cell, as Canvas::Text writes it.
void LayOutText(std::string_view text, charset::Encoding encoding, int firstCell, int width,
                const charset::TextLayoutOptions& options, int fg, int bg, std::vector<Cell>& out);
// The cells a text takes in either encoding (a code page 437 text: its bytes).
int TextCellCount(std::string_view text, charset::Encoding encoding, const charset::TextLayoutOptions& options = {});

// Draws at most `width` cells of the text at (x, y) of `c`, in either encoding, and gives the
// cells drawn: a code page 437 text as Canvas::Text draws it, a UTF-8 one laid out (a wide
// character that does not fit whole is left out).
int DrawText(const Canvas& c, int x, int y, std::string_view text, charset::Encoding encoding, int width, int fg,
             int bg);

// The text as UTF-8, for a clipboard: a code page 437 text each byte as its glyph; a UTF-8 text
// each character as the page draws it (invalid sequences as U+FFFD, the link markers 0x11 and 0x10
// as ◄ and ►, controls, bidirectional overrides and the other characters that must never reach a
// terminal as their stand-ins), so that the text copied or printed is the text read. CR, LF and
// tab stay as they are.
std::string TextAsUtf8(std::string_view text, charset::Encoding encoding);
// The same for the one character at text[pos] (pos < text.size()), appended to `out`; gives the
// bytes of `text` it took.
std::size_t AppendAsUtf8(std::string& out, std::string_view text, std::size_t pos, charset::Encoding encoding);

}  // namespace ui
