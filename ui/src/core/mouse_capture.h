// SPDX-License-Identifier: MIT
#pragma once
// What a mouse press on a form started, which the drags and the release that follow continue.
// Private to the forms runtime.

#include "ui/cell_grid.h"
#include "ui/form.h"

namespace ui {

struct Form::MouseCapture {
  enum Kind { kMove, kResize, kControl, kTitleButton } kind = kControl;
  unsigned gen = 0;  // the load it belongs to: a reload of the form drops it
  Control* control = nullptr;
  int button = 1;
  int startX = 0, startY = 0;
  Rect startRect;
  bool left = false, right = false, top = false, bottom = false;  // edges being dragged
  TitleButton titleButton = TitleButton::kNone;
  bool doubleClick = false;  // the press was the second of a double click
};

}  // namespace ui
