// SPDX-License-Identifier: MIT
#include "ui/cell_grid.h"

#include <algorithm>
#include <cstddef>

#include "ui/cp437.h"

namespace ui {

// Keeps a screen as a row-major array of cells and draws into it through clipped, offset views. A
// Canvas refers to a CellGrid and carries an origin and a clip rectangle, both in grid
// coordinates; its drawing calls take positions relative to the origin and drop what falls outside
// the clip. Sub intersects the parent's clip with the new area, so nested drawing can't spill over
// its parent, and rectangles that don't overlap give a clip of zero size. The row readers go the
// other way and turn cells back into bytes or UTF-8 text.
Rect Rect::Intersect(const Rect& o) const {
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

CellGrid::CellGrid(int width, int height, Cell fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

// The overlapping top left part survives and cells gained get the fill. An unchanged size returns
// early with the contents kept, so a caller that wants a blank grid has to call Fill as well.
void CellGrid::Resize(int width, int height, Cell fill) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_) return;
  std::vector<Cell> next(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  int w = std::min(width, width_), h = std::min(height, height_);
  // Rows go one by one because their starts shift with the width: row 2 begins at index 160 in a
  // grid 80 wide, but at 200 in one 100 wide.
  for (int y = 0; y < h; ++y)
    std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(y) * width_, w,
                next.begin() + static_cast<std::ptrdiff_t>(y) * width);
  cells_ = std::move(next);
  width_ = width;
  height_ = height;
}

void CellGrid::Fill(Cell c) { std::fill(cells_.begin(), cells_.end(), c); }

std::string CellGrid::RowBytes(int y) const {
  std::string s;
  if (y < 0 || y >= height_) return s;
  s.reserve(static_cast<size_t>(width_));
  for (int x = 0; x < width_; ++x) s += static_cast<char>(At(x, y).ch);
  return s;
}

std::string CellGrid::RowText(int y) const { return RowText(y, 0, width_); }

namespace {

void AppendCellText(std::string& s, const Cell& c) {
  // A zero code point means the cell holds a code page 437 byte in ch instead.
  if (c.cp == 0) {
    charset::cp437::AppendUtf8(s, charset::cp437::ToCodePoint(c.ch));
    return;
  }
  // The left half has already given the whole character, so the right half adds nothing.
  if (c.part == CellPart::kWideRight) return;
  charset::cp437::AppendUtf8(s, c.cp);
  for (char32_t m : c.marks)
    if (m != 0) charset::cp437::AppendUtf8(s, m);
}

}  // namespace

std::string CellGrid::RowText(int y, int x, int w) const {
  std::string s;
  if (y < 0 || y >= height_) return s;
  // The range is cut to the row: x = -2 with w = 5 reads cells 0 to 2.
  for (int i = std::max(x, 0); i < std::min(x + w, width_); ++i) AppendCellText(s, At(i, y));
  return s;
}

// Rebuilds the text RowText gives and watches its length. With é in cell 0 and a in cell 1, offset
// 2 gives cell 1, while offset 1 falls inside the two bytes of é and gives -1.
int CellGrid::CellAtTextOffset(int y, std::size_t offset) const {
  if (y < 0 || y >= height_) return -1;
  std::string s;
  for (int x = 0; x < width_; ++x) {
    if (s.size() == offset) return x;
    if (s.size() > offset) return -1;
    AppendCellText(s, At(x, y));
  }
  return -1;
}

// The origin moves by the full x and y even where the clip cuts the area, so a partly hidden child
// keeps its own coordinates.
Canvas Canvas::Sub(int x, int y, int w, int h) const {
  Rect r{ox_ + x, oy_ + y, w, h};
  return Canvas(*grid_, clip_.Intersect(r), ox_ + x, oy_ + y);
}

void Canvas::Put(int x, int y, std::uint8_t ch, int fg, int bg) const {
  int gx = ox_ + x, gy = oy_ + y;
  if (!clip_.Contains(gx, gy)) return;
  grid_->Put(gx, gy, Cell{ch, static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 15)});
}

void Canvas::PutCell(int x, int y, const Cell& cell) const {
  int gx = ox_ + x, gy = oy_ + y;
  if (!clip_.Contains(gx, gy)) return;
  grid_->Put(gx, gy, cell);
}

void Canvas::Text(int x, int y, std::string_view bytes, int fg, int bg) const {
  int gy = oy_ + y;
  if (gy < clip_.y || gy >= clip_.y + clip_.h) return;
  // Skip what lies left of the clip and stop at its right edge, so a long line costs only its visible part.
  int gx = ox_ + x;
  size_t start = 0;
  if (gx < clip_.x) {
    // One byte fills one cell, so the columns left of the clip equal the bytes to skip: a clip at
    // 10 and text from 4 skip 6.
    long skip = static_cast<long>(clip_.x) - gx;
    if (static_cast<size_t>(skip) >= bytes.size()) return;
    start = static_cast<size_t>(skip);
    gx = clip_.x;
  }
  int end = clip_.x + clip_.w;
  Cell c{0, static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 15)};
  for (size_t i = start; i < bytes.size() && gx < end; ++i, ++gx) {
    c.ch = static_cast<std::uint8_t>(bytes[i]);
    grid_->At(gx, gy) = c;
  }
}

void Canvas::Fill(int x, int y, int w, int h, std::uint8_t ch, int fg, int bg) const {
  Rect r = clip_.Intersect(Rect{ox_ + x, oy_ + y, w, h});
  Cell c{ch, static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 15)};
  for (int yy = r.y; yy < r.y + r.h; ++yy)
    for (int xx = r.x; xx < r.x + r.w; ++xx) grid_->At(xx, yy) = c;
}

void Canvas::Box(int x, int y, int w, int h, int style, int fg, int bg) const {
  // Below two cells either way the corners would overlap.
  if (w < 2 || h < 2) return;
  // ┌ ─ ┐ │ └ ┘  or  ╔ ═ ╗ ║ ╚ ╝
  const std::uint8_t single[6] = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
  const std::uint8_t dbl[6] = {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
  const std::uint8_t* g = style == 2 ? dbl : single;
  Put(x, y, g[0], fg, bg);
  Put(x + w - 1, y, g[2], fg, bg);
  Put(x, y + h - 1, g[4], fg, bg);
  Put(x + w - 1, y + h - 1, g[5], fg, bg);
  for (int i = 1; i < w - 1; ++i) {
    Put(x + i, y, g[1], fg, bg);
    Put(x + i, y + h - 1, g[1], fg, bg);
  }
  for (int j = 1; j < h - 1; ++j) {
    Put(x, y + j, g[3], fg, bg);
    Put(x + w - 1, y + j, g[3], fg, bg);
  }
}

}  // namespace ui
