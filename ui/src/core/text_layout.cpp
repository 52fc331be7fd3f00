// SPDX-License-Identifier: MIT
#include "ui/text_layout.h"

#include <algorithm>

#include "charset/unicode.h"
#include "ui/cp437.h"

namespace ui {

// Turns text in code page 437 or UTF-8 into rows of screen cells, and into plain UTF-8 for use
// elsewhere. For UTF-8 the glyph walk gives each character its cell and width, and the part of the
// line from firstCell on is copied into a row of exactly width cells; in code page 437 a byte is a
// cell. DrawText builds on that layout and puts the row on a canvas. AppendAsUtf8 converts one
// character at a time and reports the bytes it used, which is how TextAsUtf8 steps through a whole
// text.
void LayOutUtf8(std::string_view text, int firstCell, int width, const charset::TextLayoutOptions& options, int fg,
                int bg, std::vector<Cell>& out) {
  width = std::max(width, 0);
  const Cell blank{' ', static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 15)};
  out.assign(static_cast<std::size_t>(width), blank);
  const int last = firstCell + width;  // the first cell past the page
  charset::Utf8Glyphs glyphs(text, options);
  charset::TextGlyph g;
  while (glyphs.Next(g) && g.cell < last) {
    if (g.cell + g.width <= firstCell) continue;
    if (g.cp == U' ' && g.marks[0] == 0) continue;  // a space or a tab: blanks already
    // A wide glyph that starts one cell before the page passes the test above and gives x = -1, so
    // x is checked before it is used as an index.
    const int x = g.cell - firstCell;
    if (g.width == 2 && (x < 0 || x + 1 >= width)) continue;  // cut by an edge: its half a space
    Cell c = blank;
    c.cp = g.cp;
    c.marks = g.marks;
    // ASCII keeps its own value; everything else, control characters included, gets the byte
    // FromCodePoint finds for it.
    c.ch = g.cp < 0x80 && g.cp >= 0x20 ? static_cast<std::uint8_t>(g.cp) : charset::cp437::FromCodePoint(g.cp);
    if (g.width == 2) {
      c.part = CellPart::kWideLeft;
      out[static_cast<std::size_t>(x)] = c;
      // The right half repeats the code point, but its ch stays a space and it carries no marks.
      Cell right = blank;
      right.cp = g.cp;
      right.part = CellPart::kWideRight;
      out[static_cast<std::size_t>(x) + 1] = right;
    } else {
      out[static_cast<std::size_t>(x)] = c;
    }
  }
}

void LayOutText(std::string_view text, charset::Encoding encoding, int firstCell, int width,
                const charset::TextLayoutOptions& options, int fg, int bg, std::vector<Cell>& out) {
  if (encoding == charset::Encoding::kUtf8) {
    LayOutUtf8(text, firstCell, width, options, fg, bg, out);
    return;
  }
  width = std::max(width, 0);
  const Cell blank{' ', static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 15)};
  out.assign(static_cast<std::size_t>(width), blank);
  for (int x = 0; x < width; ++x) {
    const long at = static_cast<long>(firstCell) + x;
    // A negative firstCell leaves blanks before the text: with -2 the first byte lands on cell 2.
    if (at < 0) continue;
    if (static_cast<std::size_t>(at) >= text.size()) break;
    out[static_cast<std::size_t>(x)].ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(at)]);
  }
}

int TextCellCount(std::string_view text, charset::Encoding encoding, const charset::TextLayoutOptions& options) {
  return encoding == charset::Encoding::kUtf8 ? charset::Utf8CellCount(text, options) : static_cast<int>(text.size());
}

// Returns the number of cells drawn, at most width. Nothing is padded, so cells past a short text
// keep what they showed.
int DrawText(const Canvas& c, int x, int y, std::string_view text, charset::Encoding encoding, int width, int fg,
             int bg) {
  width = std::max(width, 0);
  if (encoding != charset::Encoding::kUtf8) {
    const std::string_view shown = text.substr(0, std::min(text.size(), static_cast<std::size_t>(width)));
    c.Text(x, y, shown, fg, bg);
    return static_cast<int>(shown.size());
  }
  // A wide character cut by the width counts here too, and its visible half is drawn as a blank.
  const int cells = std::min(width, charset::Utf8CellCount(text, {}));
  std::vector<Cell> row;
  LayOutUtf8(text, 0, cells, {}, fg, bg, row);
  for (int i = 0; i < cells; ++i) c.PutCell(x + i, y, row[static_cast<std::size_t>(i)]);
  return cells;
}

// The caller must pass a pos inside the text, as the byte there is read at once, and go on by the
// count returned.
std::size_t AppendAsUtf8(std::string& out, std::string_view text, std::size_t pos, charset::Encoding encoding) {
  const auto b = static_cast<std::uint8_t>(text[pos]);
  if (encoding != charset::Encoding::kUtf8) {
    charset::cp437::AppendUtf8(out, charset::cp437::ToCodePoint(b));
    return 1;
  }
  // Line ends and tabs keep their meaning in the text handed on.
  if (b == '\r' || b == '\n' || b == '\t') {
    out += static_cast<char>(b);
    return 1;
  }
  // Every other character as the page draws it: a control or format character as its stand-in,
  // the link markers as ◄ and ►.
  const charset::utf8::Decoded d = charset::utf8::DecodeAt(text, pos);
  const char32_t shown = charset::ShownAs(d.cp, d.valid, {.linkMarkers = true}).cp;
  // A character shown as itself keeps its own bytes; only a replaced or invalid one is encoded
  // anew.
  if (d.valid && shown == d.cp) {
    out.append(text.substr(pos, d.length));
  } else {
    charset::cp437::AppendUtf8(out, shown);
  }
  return d.length;
}

std::string TextAsUtf8(std::string_view text, charset::Encoding encoding) {
  if (encoding != charset::Encoding::kUtf8) return charset::cp437::ToUtf8(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) i += AppendAsUtf8(out, text, i, encoding);
  return out;
}

}  // namespace ui
