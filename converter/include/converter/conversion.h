// SPDX-License-Identifier: MIT
#pragma once
// The two directions between a help file's encodings: UTF-8 text (what editors save) to the
// bytes of code page 437, and back. Pure functions of the text, so that a table of cases tests
// them and the program around them only reads, writes and reports.
//
// What each direction keeps:
//   - a line ends at CR, CR LF or a lone LF, as the viewers read it; each line end is written as
//     the one asked for, and a last line without a line end stays without one;
//   - TAB, NUL and byte 26 (which ends a help file in either encoding) are the same byte in both
//     encodings and are kept as they are;
//   - every other byte of code page 437 is the character of its glyph (the link markers 17 and
//     16 are ◄ and ►, U+25C4 and U+25BA), so that code page 437 -> UTF-8 -> code page 437 gives
//     back the same bytes, line ends aside.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace converter {

enum class LineEnd {
  kCrLf,  // CR LF, the line end of code page 437 help files
  kLf,
};

// A character of the input that has no place in the output, 1-based; the column counts
// characters (an invalid byte is one).
struct Problem {
  std::size_t line = 0;
  std::size_t column = 0;
  std::string message;  // UTF-8; the character itself only when it is safe to print
};

struct Packed {
  std::string bytes;              // the code page 437 text, when Problems is empty
  std::vector<Problem> problems;  // in the order of the input
};

// UTF-8 text (a byte-order mark at its start is dropped) as code page 437 bytes. Refused, each
// with its place: invalid UTF-8; a character code page 437 has no glyph for; a control
// character other than TAB, NUL and U+001A (the code page shows glyphs for those bytes, which
// are meant to be typed as the glyphs); and the glyphs of the bytes TAB, LF, CR and 26, which
// would be read as what those bytes mean rather than shown.
Packed Utf8ToCp437(std::string_view utf8, LineEnd lineEnd);

// Code page 437 bytes as UTF-8 text, every byte but TAB, NUL, 26 and the line ends as its glyph.
std::string Cp437ToUtf8(std::string_view cp437, LineEnd lineEnd);

}  // namespace converter
