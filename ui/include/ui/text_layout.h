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
#include "ui/cell_grid.h"

namespace ui {

struct TextLayoutOptions {
  // A tab in 1-based cell column p takes tabStop - p mod tabStop cells, so that the next
  // character lands on a column that is a multiple of it (the help-file format's rule).
  int tabStop = 8;
  // The bytes 0x11 and 0x10 are a help file's link markers, drawn as ◄ and ►.
  bool linkMarkers = false;
};

// One character of a text as laid out: its bytes (with the combining marks that follow it),
// the cells it takes from the text's first cell, and what those cells show.
struct TextGlyph {
  std::size_t pos = 0;              // its first byte
  std::size_t length = 0;           // its bytes, the marks on it included
  int cell = 0;                     // its first cell
  int width = 1;                    // cells: 1, 2 for a wide character, up to tabStop for a tab
  char32_t cp = U' ';               // what is drawn: the character, its stand-in, U+FFFD; a tab is spaces
  std::array<char32_t, 2> marks{};  // combining marks drawn on it (more than two are dropped)
};

// The characters of a UTF-8 text, one after the other from its first byte. It reads the text where
// it lies: the text must outlive it.
class Utf8Glyphs {
 public:
  Utf8Glyphs(std::string_view text, const TextLayoutOptions& options) : text_(text), options_(options) {}
  Utf8Glyphs(std::string&& text, const TextLayoutOptions& options) = delete;
  // The next character; false at the end of the text.
  bool Next(TextGlyph& glyph);

 private:
  std::string_view text_;
  TextLayoutOptions options_;
  std::size_t pos_ = 0;
  int cell_ = 0;
};

// The cells the whole text takes.
int Utf8CellCount(std::string_view text, const TextLayoutOptions& options);
// The first cell of the character holding byte `pos`; past the text's end, the cells after its
// last one (one a byte), so that positions past the end keep their distance.
int Utf8CellOfByte(std::string_view text, std::size_t pos, const TextLayoutOptions& options);
// The first byte of the character shown in cell `cell` (either half of a wide character gives
// its first byte); past the text's last cell, text.size() plus the cells beyond it.
std::size_t Utf8ByteOfCell(std::string_view text, int cell, const TextLayoutOptions& options);

// Writes `width` cells of the text, from its cell `firstCell`, into `out` (resized to `width`):
// cells past the text's end are spaces, and a wide character cut by either edge shows its half
// inside as a space. Every cell is in colours fg on bg.
void LayOutUtf8(std::string_view text, int firstCell, int width, const TextLayoutOptions& options, int fg, int bg,
                std::vector<Cell>& out);

// The same for either encoding: a code page 437 text is a byte a cell, as Canvas::Text writes it.
void LayOutText(std::string_view text, charset::Encoding encoding, int firstCell, int width,
                const TextLayoutOptions& options, int fg, int bg, std::vector<Cell>& out);
// The cells a text takes in either encoding (a code page 437 text: its bytes).
int TextCellCount(std::string_view text, charset::Encoding encoding, const TextLayoutOptions& options = {});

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
