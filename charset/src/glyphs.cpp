// SPDX-License-Identifier: MIT
#include "charset/glyphs.h"

#include <algorithm>

#include "charset/encoding.h"
#include "charset/unicode.h"

namespace charset {
namespace {

// Lays a line of UTF-8 out in cells and converts between byte offsets and cells. Utf8Glyphs::Next
// carries the byte position and the cell from glyph to glyph, taking each character's look and
// width from ShownAs. The conversions walk the line from its start, since a tab's width depends on
// the cells before it.
constexpr char32_t kLinkStartGlyph = U'\u25C4';
constexpr char32_t kLinkEndGlyph = U'\u25BA';

}  // namespace

ShownGlyph ShownAs(char32_t cp, bool valid, const TextLayoutOptions& options) {
  if (!valid) return {charset::utf8::kReplacement, 1};
  if (options.linkMarkers && cp == 0x11) return {kLinkStartGlyph, 1};
  if (options.linkMarkers && cp == 0x10) return {kLinkEndGlyph, 1};
  if (charset::unicode::DrawnAsStandIn(cp)) return {charset::unicode::StandIn(cp), 1};
  return {cp, std::clamp(charset::unicode::CellWidth(cp), 0, 2)};
}

bool Utf8Glyphs::Next(TextGlyph& glyph) {
  if (pos_ >= text_.size()) return false;
  glyph = TextGlyph{};
  glyph.pos = pos_;
  glyph.cell = cell_;
  if (text_[pos_] == '\t') {
    const int stop = std::max(options_.tabStop, 1);
    glyph.cp = U' ';
    // At least 1: with a stop of 8, cell 0 gives 7 and cell 7 gives 8, so the next glyph starts at
    // cell 7 or 15.
    glyph.width = stop - (cell_ + 1) % stop;  // the help-file format's rule, in cells
    glyph.length = 1;
    ++pos_;
  } else {
    const charset::utf8::Decoded d = charset::utf8::DecodeAt(text_, pos_);
    ShownGlyph shown = ShownAs(d.cp, d.valid, options_);
    pos_ += d.length;
    if (shown.width == 0) {
      // A mark with no character before it on the line: on a space of its own.
      glyph.marks[0] = shown.cp;
      shown = {U' ', 1};
    }
    glyph.cp = shown.cp;
    glyph.width = shown.width;
    // The combining marks after it stay on its cell.
    std::size_t marks = glyph.marks[0] != 0 ? 1 : 0;
    while (pos_ < text_.size() && text_[pos_] != '\t') {
      const charset::utf8::Decoded m = charset::utf8::DecodeAt(text_, pos_);
      if (!m.valid || ShownAs(m.cp, true, options_).width != 0) break;
      // Marks past the array's room are dropped, but their bytes still count in the glyph's
      // length.
      if (marks < glyph.marks.size()) glyph.marks[marks++] = m.cp;
      pos_ += m.length;
    }
    glyph.length = pos_ - glyph.pos;
  }
  cell_ += glyph.width;
  return true;
}

int Utf8CellCount(std::string_view text, const TextLayoutOptions& options) {
  // The common line is plain ASCII with no tab or control: a cell a byte.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
    return static_cast<int>(text.size());
  Utf8Glyphs glyphs(text, options);
  TextGlyph g;
  int cells = 0;
  while (glyphs.Next(g)) cells = g.cell + g.width;
  return cells;
}

int Utf8CellOfByte(std::string_view text, std::size_t pos, const TextLayoutOptions& options) {
  Utf8Glyphs glyphs(text, options);
  TextGlyph g;
  int end = 0;
  while (glyphs.Next(g)) {
    if (pos < g.pos + g.length) return g.cell;
    end = g.cell + g.width;
  }
  // Here pos is at or past the end, and each byte beyond counts as a cell: for "a", pos 3 gives 1
  // + 2 = 3.
  return end + static_cast<int>(pos - text.size());
}

std::size_t Utf8ByteOfCell(std::string_view text, int cell, const TextLayoutOptions& options) {
  if (cell < 0) return 0;
  Utf8Glyphs glyphs(text, options);
  TextGlyph g;
  int end = 0;
  while (glyphs.Next(g)) {
    // The second cell of a wide character leads back to its first byte.
    if (cell < g.cell + g.width) return g.pos;
    end = g.cell + g.width;
  }
  return text.size() + static_cast<std::size_t>(cell - end);
}

}  // namespace charset
