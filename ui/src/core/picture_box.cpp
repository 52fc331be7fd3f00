// SPDX-License-Identifier: MIT
#include "ui/picture_box.h"

#include <algorithm>

#include "ui/form.h"

namespace ui {

// Keeps a grid of character cells that text is printed into, and paints that grid inside the
// control's border. Print and PrintCells write at a cursor (curX_, curY_) that may lie outside the
// grid, clip what does not fit, then move the cursor and invalidate. Draw copies the stored cells
// to the canvas. Cls and Reset blank the grid and put the cursor back at the top left, while a
// size change leaves the cursor alone. The property and printing methods call Load before they
// touch any state.
PictureBox::PictureBox(Form& form, ControlDesign design) : Control(form, std::move(design)) { PictureBox::Reset(); }

int PictureBox::InnerWidth() const { return std::max(0, width_ - 2 * InnerInset()); }
int PictureBox::InnerHeight() const { return std::max(0, height_ - 2 * InnerInset()); }

void PictureBox::Reset() {
  Control::Reset();
  buffer_ = CellGrid(InnerWidth(), InnerHeight(),
                     Cell{' ', static_cast<std::uint8_t>(foreColor_), static_cast<std::uint8_t>(backColor_)});
  curX_ = curY_ = 0;
}

void PictureBox::SizeChanged() {
  buffer_.Resize(InnerWidth(), InnerHeight(),
                 Cell{' ', static_cast<std::uint8_t>(foreColor_), static_cast<std::uint8_t>(backColor_)});
}

int PictureBox::ScaleWidth() {
  Load();
  return InnerWidth();
}
int PictureBox::ScaleHeight() {
  Load();
  return InnerHeight();
}
int PictureBox::CurrentX() {
  Load();
  return curX_;
}
int PictureBox::CurrentY() {
  Load();
  return curY_;
}
void PictureBox::SetCurrentX(int x) {
  Load();
  curX_ = x;
}
void PictureBox::SetCurrentY(int y) {
  Load();
  curY_ = y;
}
bool PictureBox::AutoRedraw() {
  Load();
  return design_.autoRedraw;
}
ui::BorderStyle PictureBox::BorderStyle() {
  Load();
  return design_.borderStyle;
}

// A colour that IsColor rejects is ignored. A valid one also erases what was printed and homes the
// cursor, because Cls refills the grid with the new background.
void PictureBox::SetBackColor(int c) {
  Load();
  if (!IsColor(c)) return;
  backColor_ = c;
  Cls();
}

// Swaps the control's colours for the length of one Print call and then puts them back. The cursor
// stays on the same line, behind the text.
void PictureBox::PrintColored(std::string_view text, int fore, int back) {
  Load();
  int normalFore = foreColor_, normalBack = backColor_;
  if (IsColor(fore)) foreColor_ = fore;
  if (IsColor(back)) backColor_ = back;
  Print(text, false);
  foreColor_ = normalFore;
  backColor_ = normalBack;
}

void PictureBox::Print(std::string_view text, bool newline) {
  Load();
  if (curY_ >= 0 && curY_ < buffer_.Height() && curX_ < buffer_.Width()) {
    Cell cell{' ', static_cast<std::uint8_t>(foreColor_), static_cast<std::uint8_t>(backColor_)};
    // Only the part that falls inside the picture costs anything, however long the text is.
    long x = curX_;
    size_t i = 0;
    // A cursor left of the grid skips the characters that fall before column 0: at curX_ = -3 the
    // loop starts with text[3] in column 0.
    if (x < 0) {
      i = static_cast<size_t>(-x);
      x = 0;
    }
    for (; i < text.size() && x < buffer_.Width(); ++i, ++x) {
      cell.ch = static_cast<std::uint8_t>(text[i]);
      buffer_.At(static_cast<int>(x), curY_) = cell;
    }
  }
  if (newline) {
    curX_ = 0;
    ++curY_;
  } else {
    // The cursor moves by the full length, clipped part included, and is capped at 2^30 so that it
    // stays within an int.
    long end = static_cast<long>(curX_) + static_cast<long>(text.size());
    curX_ = static_cast<int>(std::min<long>(end, 1L << 30));
  }
  Invalidate();
}

// Follows the cursor and clipping rules of Print, but the cells keep only their characters: fore
// and back replace their colours, or the control's own colours where those are not valid.
void PictureBox::PrintCells(const Cell* cells, std::size_t count, bool newline, int fore, int back) {
  Load();
  const auto fg = static_cast<std::uint8_t>(IsColor(fore) ? fore : foreColor_);
  const auto bg = static_cast<std::uint8_t>(IsColor(back) ? back : backColor_);
  if (curY_ >= 0 && curY_ < buffer_.Height() && curX_ < buffer_.Width()) {
    long x = curX_;
    size_t i = 0;
    if (x < 0) {
      i = static_cast<size_t>(-x);
      x = 0;
    }
    for (; i < count && x < buffer_.Width(); ++i, ++x) {
      Cell cell = cells[i];
      cell.fg = fg;
      cell.bg = bg;
      buffer_.At(static_cast<int>(x), curY_) = cell;
    }
  }
  if (newline) {
    curX_ = 0;
    ++curY_;
  } else {
    long end = static_cast<long>(curX_) + static_cast<long>(count);
    curX_ = static_cast<int>(std::min<long>(end, 1L << 30));
  }
  Invalidate();
}

void PictureBox::Cls() {
  Load();
  buffer_.Fill(Cell{' ', static_cast<std::uint8_t>(foreColor_), static_cast<std::uint8_t>(backColor_)});
  curX_ = curY_ = 0;
  Invalidate();
}

void PictureBox::Draw(const Canvas& c, const DrawContext&) {
  int in = InnerInset();
  if (in) c.Box(0, 0, width_, height_, 1, foreColor_, backColor_);
  for (int y = 0; y < buffer_.Height(); ++y)
    for (int x = 0; x < buffer_.Width(); ++x) {
      c.PutCell(x + in, y + in, buffer_.At(x, y));
    }
}

}  // namespace ui
