// SPDX-License-Identifier: MIT
#pragma once
// A screen of character cells: each cell is one byte of the PC code page 437 with a
// foreground and a background colour of the 16-colour text palette, or, for text of a UTF-8
// help file, one Unicode character (a wide one takes two cells, its left and its right half).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The 16 colours of the PC text palette, by their DOS numbers.
enum Color : std::uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kWhite = 7,
  kGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kBrightWhite = 15,
};

inline bool IsColor(int c) { return c >= 0 && c <= 15; }

// Which part of a character a cell shows.
enum class CellPart : std::uint8_t {
  kWhole = 0,      // a character one cell wide
  kWideLeft = 1,   // the left half of a character two cells wide (the one that holds it)
  kWideRight = 2,  // its right half: nothing of its own
};

struct Cell {
  std::uint8_t ch = ' ';  // CP437 byte; for a Unicode cell its nearest CP437 glyph ('?' for none)
  std::uint8_t fg = kWhite;
  std::uint8_t bg = kBlack;
  CellPart part = CellPart::kWhole;
  // 0: the cell shows `ch` as a CP437 glyph, as every cell written by byte does. Otherwise the
  // Unicode character shown, never one that must not reach a terminal (ui/text_layout.h draws
  // those as stand-ins), with up to two combining marks on it.
  char32_t cp = 0;
  std::array<char32_t, 2> marks{};
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  Rect Intersect(const Rect& o) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

class CellGrid {
 public:
  CellGrid() = default;
  CellGrid(int width, int height, Cell fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Resizes, keeping the cells that stay inside; new cells get `fill`.
  void Resize(int width, int height, Cell fill = {});
  void Fill(Cell c);

  bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
  Cell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  // Writes a cell if it lies inside the grid; outside is clipped silently.
  void Put(int x, int y, Cell c) {
    if (InBounds(x, y)) At(x, y) = c;
  }

  // The CP437 bytes of one row, as stored.
  std::string RowBytes(int y) const;
  // One row as UTF-8 text as it is shown (each CP437 byte as its glyph, a Unicode cell as its
  // character and marks, the right half of a wide one as nothing), for snapshots in tests.
  std::string RowText(int y) const;
  // The same for cells [x, x + w) of the row.
  std::string RowText(int y, int x, int w) const;
  // The cell whose text starts at byte `offset` of RowText(y), or -1 when none does.
  int CellAtTextOffset(int y, std::size_t offset) const;

  friend bool operator==(const CellGrid&, const CellGrid&) = default;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Cell> cells_;
};

// A clipped, translated view of a grid: what a control draws into, in its own coordinates.
class Canvas {
 public:
  Canvas(CellGrid& grid, Rect clip, int originX, int originY) : grid_(&grid), clip_(clip), ox_(originX), oy_(originY) {}

  // A sub-canvas at (x, y) of this one, size w × h, clipped by this canvas.
  Canvas Sub(int x, int y, int w, int h) const;

  void Put(int x, int y, std::uint8_t ch, int fg, int bg) const;
  // Writes a whole cell (a Unicode one too) as it is.
  void PutCell(int x, int y, const Cell& cell) const;
  // Writes bytes left to right from (x, y); every byte is a glyph, nothing is interpreted.
  void Text(int x, int y, std::string_view bytes, int fg, int bg) const;
  void Fill(int x, int y, int w, int h, std::uint8_t ch, int fg, int bg) const;
  // A box outline of single (style 1) or double (style 2) lines.
  void Box(int x, int y, int w, int h, int style, int fg, int bg) const;

 private:
  CellGrid* grid_;
  Rect clip_;  // in grid coordinates
  int ox_, oy_;
};

}  // namespace ui
