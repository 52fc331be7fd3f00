// SPDX-License-Identifier: MIT
// A form as a window: its title-bar boxes, the window keys (close, restore, move, size,
// minimize, maximize) and moving or sizing from the keyboard.

#include "ui/form.h"

namespace ui {

// Finds the title-bar box under a column and handles the keys that act on the window itself.
// HandleKey offers each key to WindowKey first, then lets a minimized window take only Enter, and
// passes the rest to the controls. WindowKey can start a move or size mode in keyMove_, which
// MoveByKey carries on until Enter or Escape.
TitleButton Form::TitleButtonAt(int x) const {
  // The same room test as DrawFrame: a box shows, and hits, only where it fits.
  int w = ScreenRect().w;
  int inner = w - 2;
  if (inner <= 0) return TitleButton::kNone;
  int left = 1, right = w - 1;  // free span [left, right)
  if (design_.controlBox && inner >= 3) {
    if (x >= 1 && x <= 3) return TitleButton::kClose;
    left = 4;
  }
  if (design_.maxButton && right - left >= 3) {
    if (x >= right - 3 && x < right) return TitleButton::kMaximize;
    // Boxes are laid from the right, each taking three cells: at width 20 maximize covers 16 to 18
    // and minimize 13 to 15, or 16 to 18 when there is no maximize box.
    right -= 3;
  }
  if (design_.minButton && right - left >= 3 && x >= right - 3 && x < right) return TitleButton::kMinimize;
  return TitleButton::kNone;
}

bool Form::WindowKey(const KeyEvent& k) {
  bool alt = k.Has(kAlt), ctrl = k.Has(kCtrl);
  if (!(alt || ctrl)) return false;
  switch (k.key) {
    case Key::kF4:
      if (alt && design_.controlBox) RequestClose();
      // Alt+F4 is used up even without a control box; Ctrl+F4 alone goes on to the controls.
      return alt;
    case Key::kF5:
      if (windowState_ != ui::WindowState::kNormal) SetWindowState(ui::WindowState::kNormal);
      return true;
    case Key::kF7:
    case Key::kF8:
      if (windowState_ != ui::WindowState::kNormal || design_.borderStyle == BorderStyle::kNone) return true;
      if (k.key == Key::kF8 && design_.borderStyle != BorderStyle::kSizable) return true;
      keyMove_ = k.key == Key::kF8 ? KeyMove::kSize : KeyMove::kMove;
      return true;
    case Key::kF9:
      if (design_.minButton) SetWindowState(ui::WindowState::kMinimized);
      return true;
    case Key::kF10:
      if (design_.maxButton)
        SetWindowState(windowState_ == ui::WindowState::kMaximized ? ui::WindowState::kNormal
                                                                   : ui::WindowState::kMaximized);
      return true;
    default: return false;
  }
}

bool Form::MoveByKey(const KeyEvent& k) {
  if (keyMove_ == KeyMove::kNone) return false;
  int dx = 0, dy = 0;
  switch (k.key) {
    case Key::kLeft: dx = -1; break;
    case Key::kRight: dx = 1; break;
    case Key::kUp: dy = -1; break;
    case Key::kDown: dy = 1; break;
    case Key::kEnter:
    // Ends the mode but reports the key as not handled. The steps already made stay, as each was
    // applied at once.
    case Key::kEscape: keyMove_ = KeyMove::kNone; return false;
    // Other keys are swallowed while the mode lasts.
    default: return true;
  }
  if (keyMove_ == KeyMove::kSize)
    UserMoveResize(left_, top_, width_ + dx, height_ + dy);
  else
    UserMoveResize(left_ + dx, top_ + dy, width_, height_);
  return true;
}

void Form::HandleKey(const KeyEvent& k) {
  if (WindowKey(k)) return;
  if (windowState_ == ui::WindowState::kMinimized) {
    if (k.key == Key::kEnter) SetWindowState(ui::WindowState::kNormal);
    return;
  }
  ControlKey(k);
}

}  // namespace ui
