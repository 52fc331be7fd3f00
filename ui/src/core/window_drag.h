#pragma once
// What the mouse and the window keys are doing across several events: a drag that a press
// started, or moving and sizing a window from the keyboard. Private to the forms runtime.

#include "ui/application.h"
#include "ui/cell_grid.h"

namespace ui {

class Control;

// What a mouse press started and the following drags and the release continue.
struct Application::Drag {
  enum Kind { kMove, kResize, kControl, kTitleButton } kind = kControl;
  Form* form = nullptr;
  unsigned gen = 0;
  Control* control = nullptr;
  int button = 1;
  int startX = 0, startY = 0;
  Rect startRect;
  bool left = false, right = false, top = false, bottom = false;  // edges being dragged
  char titleButton = 0;                                           // 'x' close, 'n' minimize, 'm' maximize
  bool doubleClick = false;                                       // the press was the second of a double click
};

// Moving or sizing the active window from the keyboard (Ctrl+F7, Ctrl+F8).
struct Application::SizeMode {
  Form* form = nullptr;
  bool sizing = false;
};

}  // namespace ui
