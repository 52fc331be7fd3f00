// SPDX-License-Identifier: MIT
#pragma once
// A picture box: a framed or plain rectangle holding a buffer of cells that the program prints
// into at CurrentX, CurrentY. The buffer is kept, so what was printed survives being covered.

#include <cstddef>
#include <string_view>

#include "ui/control.h"

namespace ui {

class PictureBox : public Control {
 public:
  PictureBox(Form& form, ControlDesign design);

  // Inner size in cells: the size less the frame.
  int ScaleWidth();
  int ScaleHeight();
  int CurrentX();
  int CurrentY();
  void SetCurrentX(int x);
  void SetCurrentY(int y);
  bool AutoRedraw();
  ui::BorderStyle BorderStyle();
  void SetBackColor(int c) override;  // a new background clears the picture

  // Writes `text` at (CurrentX, CurrentY) in the current colours, byte by byte as glyphs, clipped
  // at the right edge; no wrapping and no scrolling. With `newline`, moves to column 0 of the next
  // row afterwards; otherwise CurrentX ends after the text.
  void Print(std::string_view text, bool newline = true);
  // The same without a line break, in the given colours instead of the current ones (a marked
  // part of the page); colours outside 0–15 are the current ones.
  void PrintColored(std::string_view text, int fore, int back);
  // Writes `cells` (text laid out by ui/text_layout.h: Unicode cells, wide characters as pairs)
  // at (CurrentX, CurrentY) as Print writes bytes, each in the current colours (or `fore` and
  // `back` where those are colours).
  void PrintCells(const Cell* cells, std::size_t count, bool newline = true, int fore = -1, int back = -1);
  // Empties the picture in its BackColor; the print position goes to (0, 0).
  void Cls();

  // The content, for drawing and for tests.
  const CellGrid& Buffer() const { return buffer_; }

  void Reset() override;
  void Draw(const Canvas& c, const DrawContext& ctx) override;
  int InnerInset() const override { return design_.borderStyle != BorderStyle::kNone ? 1 : 0; }

 protected:
  void SizeChanged() override;

 private:
  int InnerWidth() const;
  int InnerHeight() const;
  CellGrid buffer_;
  int curX_ = 0, curY_ = 0;
};

}  // namespace ui
