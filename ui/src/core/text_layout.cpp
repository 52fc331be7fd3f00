// SPDX-License-Identifier: MIT
#include "ui/text_layout.h"

#include <algorithm>

#include "charset/unicode.h"
#include "ui/cp437.h"

namespace ui {
namespace {

constexpr char32_t kLinkStartGlyph = U'\u25C4';
constexpr char32_t kLinkEndGlyph = U'\u25BA';

// A character of the text as drawn by itself (no marks yet): what is shown, and its cells.
struct Shown {
  char32_t cp;
  int width;
};

Shown ShownAs(char32_t cp, bool valid, const TextLayoutOptions& options) {
  if (!valid) return {charset::utf8::kReplacement, 1};
  if (options.linkMarkers && cp == 0x11) return {kLinkStartGlyph, 1};
  if (options.linkMarkers && cp == 0x10) return {kLinkEndGlyph, 1};
  if (charset::unicode::DrawnAsStandIn(cp)) return {charset::unicode::StandIn(cp), 1};
  return {cp, std::clamp(charset::unicode::CellWidth(cp), 0, 2)};
}

}  // namespace

bool Utf8Glyphs::Next(TextGlyph& glyph) {
  if (pos_ >= text_.size()) return false;
  glyph = TextGlyph{};
  glyph.pos = pos_;
  glyph.cell = cell_;
  if (text_[pos_] == '\t') {
    const int stop = std::max(options_.tabStop, 1);
    glyph.cp = U' ';
    glyph.width = stop - (cell_ + 1) % stop;  // the help-file format's rule, in cells
    glyph.length = 1;
    ++pos_;
  } else {
    const charset::utf8::Decoded d = charset::utf8::DecodeAt(text_, pos_);
    Shown shown = ShownAs(d.cp, d.valid, options_);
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
  return end + static_cast<int>(pos - text.size());
}

std::size_t Utf8ByteOfCell(std::string_view text, int cell, const TextLayoutOptions& options) {
  if (cell < 0) return 0;
  Utf8Glyphs glyphs(text, options);
  TextGlyph g;
  int end = 0;
  while (glyphs.Next(g)) {
    if (cell < g.cell + g.width) return g.pos;
    end = g.cell + g.width;
  }
  return text.size() + static_cast<std::size_t>(cell - end);
}

void LayOutUtf8(std::string_view text, int firstCell, int width, const TextLayoutOptions& options, int fg, int bg,
                std::vector<Cell>& out) {
  width = std::max(width, 0);
  const Cell blank{' ', static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 15)};
  out.assign(static_cast<std::size_t>(width), blank);
  const int last = firstCell + width;  // the first cell past the page
  Utf8Glyphs glyphs(text, options);
  TextGlyph g;
  while (glyphs.Next(g) && g.cell < last) {
    if (g.cell + g.width <= firstCell) continue;
    if (g.cp == U' ' && g.marks[0] == 0) continue;  // a space or a tab: blanks already
    const int x = g.cell - firstCell;
    if (g.width == 2 && (x < 0 || x + 1 >= width)) continue;  // cut by an edge: its half a space
    Cell c = blank;
    c.cp = g.cp;
    c.marks = g.marks;
    c.ch = g.cp < 0x80 && g.cp >= 0x20 ? static_cast<std::uint8_t>(g.cp) : cp437::FromCodePoint(g.cp);
    if (g.width == 2) {
      c.part = CellPart::kWideLeft;
      out[static_cast<std::size_t>(x)] = c;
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
                const TextLayoutOptions& options, int fg, int bg, std::vector<Cell>& out) {
  if (encoding == charset::Encoding::kUtf8) {
    LayOutUtf8(text, firstCell, width, options, fg, bg, out);
    return;
  }
  width = std::max(width, 0);
  const Cell blank{' ', static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 15)};
  out.assign(static_cast<std::size_t>(width), blank);
  for (int x = 0; x < width; ++x) {
    const long at = static_cast<long>(firstCell) + x;
    if (at < 0) continue;
    if (static_cast<std::size_t>(at) >= text.size()) break;
    out[static_cast<std::size_t>(x)].ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(at)]);
  }
}

int TextCellCount(std::string_view text, charset::Encoding encoding, const TextLayoutOptions& options) {
  return encoding == charset::Encoding::kUtf8 ? Utf8CellCount(text, options) : static_cast<int>(text.size());
}

int DrawText(const Canvas& c, int x, int y, std::string_view text, charset::Encoding encoding, int width, int fg,
             int bg) {
  width = std::max(width, 0);
  if (encoding != charset::Encoding::kUtf8) {
    const std::string_view shown = text.substr(0, std::min(text.size(), static_cast<std::size_t>(width)));
    c.Text(x, y, shown, fg, bg);
    return static_cast<int>(shown.size());
  }
  const int cells = std::min(width, Utf8CellCount(text, {}));
  std::vector<Cell> row;
  LayOutUtf8(text, 0, cells, {}, fg, bg, row);
  for (int i = 0; i < cells; ++i) c.PutCell(x + i, y, row[static_cast<std::size_t>(i)]);
  return cells;
}

std::size_t AppendAsUtf8(std::string& out, std::string_view text, std::size_t pos, charset::Encoding encoding) {
  const auto b = static_cast<std::uint8_t>(text[pos]);
  if (encoding != charset::Encoding::kUtf8) {
    cp437::AppendUtf8(out, cp437::ToCodePoint(b));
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
  const char32_t shown = ShownAs(d.cp, d.valid, {.linkMarkers = true}).cp;
  if (d.valid && shown == d.cp) {
    out.append(text.substr(pos, d.length));
  } else {
    cp437::AppendUtf8(out, shown);
  }
  return d.length;
}

std::string TextAsUtf8(std::string_view text, charset::Encoding encoding) {
  if (encoding != charset::Encoding::kUtf8) return cp437::ToUtf8(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) i += AppendAsUtf8(out, text, i, encoding);
  return out;
}

}  // namespace ui
