// SPDX-License-Identifier: MIT
#pragma once
// The characters of a UTF-8 text as a terminal shows them, one after the other: the cells each
// takes and what they show. A tab runs to the next tab stop counted in cells, a wide character
// takes two cells, combining marks stay on the cell of the character before them, an invalid
// sequence is U+FFFD one cell wide, and a character that must never reach a terminal (a control,
// a zero-width or bidirectional format character) is its visible stand-in. The forms layer lays
// text out by it, and the help session turns byte columns into cell columns and back by it.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace charset {

struct TextLayoutOptions {
  // A tab in 1-based cell column p takes tabStop - p mod tabStop cells, so that the next
  // character lands on a column that is a multiple of it (the help-file format's rule).
  int tabStop = 8;
  // The bytes 0x11 and 0x10 are a help file's link markers, drawn as ◄ and ►.
  bool linkMarkers = false;
};

// A character as drawn by itself (no marks yet): what is shown, and its cells. An invalid
// sequence is U+FFFD; a character that must not reach a terminal is its stand-in.
struct ShownGlyph {
  char32_t cp;
  int width;
};
ShownGlyph ShownAs(char32_t cp, bool valid, const TextLayoutOptions& options);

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

}  // namespace charset
