// SPDX-License-Identifier: MIT
// The mouse on a form: the title bar and its boxes, dragging the window, sizing it by its frame,
// the frame scroll bars, and presses, drags, clicks and the wheel on its controls.

#include <algorithm>

#include "mouse_capture.h"
#include "ui/form.h"
#include "ui/key_codes.h"

namespace ui {

// Turns mouse events in screen cells into actions on the form. A press finds what was hit and
// records it in capture_ with the starting point and window rectangle; drags and the release act
// on that record, not on what now lies under the mouse. Without a capture from the current load of
// the form they do nothing. The wheel needs no capture. Controls get events in their own cells,
// which may lie outside them during a drag.
MouseEvent Form::ToControlCells(const Control& c, const MouseEvent& m) const {
  Rect fr = ScreenRect();
  MouseEvent local = m;
  switch (c.OnFrameLine()) {
    // A frame bar counts its cells from the first cell after the frame's corner.
    case FrameLine::kBottom:
      local.x = m.x - fr.x - 1;
      local.y = 0;
      return local;
    case FrameLine::kRight:
      local.x = 0;
      local.y = m.y - fr.y - 1;
      return local;
    case FrameLine::kNone: break;
  }
  Rect cr = ControlRect(c);
  local.x = m.x - fr.x - Inset() - cr.x;
  local.y = m.y - fr.y - Inset() - cr.y;
  return local;
}

void Form::MouseWheel(const MouseEvent& m) {
  if (windowState_ == ui::WindowState::kMinimized) return;
  int steps = m.action == MouseAction::kWheelUp ? -3 : 3;
  bool horizontal = m.Has(kShift);
  Rect r = ScreenRect();
  if (Control* c = ControlAt(m.x - r.x - Inset(), m.y - r.y - Inset())) {
    // A control that returns false lets the frame bar scroll instead. ListBox always returns true,
    // so the wheel over an enabled list never moves the form.
    if (c->IsEnabled() && c->HandleWheel(steps, horizontal)) return;
  }
  // Otherwise the window's own frame scroll bar moves.
  FrameLine line = horizontal ? FrameLine::kBottom : FrameLine::kRight;
  for (auto& c : controls_) {
    if (c->OnFrameLine() != line || !c->IsVisible() || !c->IsEnabled()) continue;
    c->HandleWheel(steps, horizontal);
    return;
  }
}

// The capture holds a plain pointer to a control, so it counts only for the load of the form it
// was made in.
bool Form::HasMouseCapture() const { return capture_ && loaded_ && capture_->gen == loadGeneration_; }

// Replaces any earlier capture. The caller must still set kind and the fields that go with it.
Form::MouseCapture& Form::Capture(const MouseEvent& m) {
  capture_ = std::make_unique<MouseCapture>();
  capture_->gen = loadGeneration_;
  capture_->button = m.button;
  capture_->startX = m.x;
  capture_->startY = m.y;
  capture_->startRect = ScreenRect();
  return *capture_;
}

void Form::MousePress(const MouseEvent& m, bool doubleClick) {
  capture_.reset();
  if (windowState_ == ui::WindowState::kMinimized) {
    // This press makes no capture, so the drag and release that follow it do nothing.
    SetWindowState(ui::WindowState::kNormal);
    return;
  }
  Rect r = ScreenRect();
  int lx = m.x - r.x, ly = m.y - r.y;
  if (Inset() && (lx == 0 || ly == 0 || lx == r.w - 1 || ly == r.h - 1)) {
    PressFrame(m, lx, ly);
    return;
  }
  Control* c = ControlAt(lx - Inset(), ly - Inset());
  // A disabled control swallows the press, and the focus stays where it was.
  if (!c || !c->IsEnabled()) return;
  if (c->CanFocus()) SetFocused(c);
  MouseCapture& d = Capture(m);
  d.kind = MouseCapture::kControl;
  d.control = c;
  d.doubleClick = doubleClick;
  c->HandleMouse(ToControlCells(*c, m));
}

void Form::PressFrame(const MouseEvent& m, int lx, int ly) {
  Rect r = ScreenRect();
  bool onTop = ly == 0, onBottom = ly == r.h - 1, onLeft = lx == 0, onRight = lx == r.w - 1;
  // The top corners are left out here, so they fall through to sizing.
  if (onTop && !onLeft && !onRight) {
    if (TitleButton hit = TitleButtonAt(lx); hit != TitleButton::kNone) {
      MouseCapture& d = Capture(m);
      d.kind = MouseCapture::kTitleButton;
      // Only recorded here; MouseRelease carries it out, so the user can still back out by
      // releasing elsewhere.
      d.titleButton = hit;
      return;
    }
    if (windowState_ == ui::WindowState::kNormal) Capture(m).kind = MouseCapture::kMove;
    return;
  }
  // The frame scroll bars own their stretch of the frame lines; the rest of the frame sizes.
  bool corner = (onTop || onBottom) && (onLeft || onRight);
  for (auto& c : controls_) {
    FrameLine line = c->OnFrameLine();
    if (corner || line == FrameLine::kNone || !c->IsVisible()) continue;
    if (!(line == FrameLine::kBottom ? onBottom : onRight)) continue;
    if (line == FrameLine::kBottom && lx > FrameLineLength(line)) continue;  // on the frame note
    // A press on a disabled bar ends here and does not start sizing the window.
    if (!c->IsEnabled()) return;
    MouseCapture& d = Capture(m);
    d.kind = MouseCapture::kControl;
    d.control = c.get();
    c->HandleMouse(ToControlCells(*c, m));
    return;
  }
  if (design_.borderStyle != BorderStyle::kSizable || windowState_ != ui::WindowState::kNormal) return;
  MouseCapture& d = Capture(m);
  d.kind = MouseCapture::kResize;
  // A corner sets two of these flags, so both width and height follow the mouse.
  d.left = onLeft;
  d.right = onRight;
  d.top = onTop;
  d.bottom = onBottom;
}

void Form::MouseDrag(const MouseEvent& m) {
  if (!HasMouseCapture()) return;
  MouseCapture& d = *capture_;
  // Measured from the press, not from the last event, and applied to startRect, so steps do not
  // add up: dragging back to the start restores the window.
  int dx = m.x - d.startX, dy = m.y - d.startY;
  switch (d.kind) {
    case MouseCapture::kMove:
      UserMoveResize(d.startRect.x + dx, d.startRect.y + dy, d.startRect.w, d.startRect.h);
      break;
    case MouseCapture::kResize: {
      Rect r = d.startRect;
      if (d.right) r.w += dx;
      if (d.bottom) r.h += dy;
      // Dragging the left or top edge moves it, and stops where the window is smallest.
      if (d.left) {
        // The right edge stays put: x 10, width 40 and dx 5 give width 35 and x 15, both ending at
        // 50. At the smallest width x stops too.
        int w = std::max(r.w - dx, kMinUserWidth);
        r.x += r.w - w;
        r.w = w;
      }
      if (d.top) {
        int h = std::max(r.h - dy, kMinUserHeight);
        r.y += r.h - h;
        r.h = h;
      }
      UserMoveResize(r.x, r.y, r.w, r.h);
      break;
    }
    case MouseCapture::kControl: {
      MouseEvent local = ToControlCells(*d.control, m);
      // Marks the event as a drag, which is what ListBox tests for to move its thumb or selection.
      local.action = MouseAction::kDrag;
      d.control->HandleMouse(local);
      break;
    }
    case MouseCapture::kTitleButton: break;
  }
}

void Form::MouseRelease(const MouseEvent& m) {
  if (!HasMouseCapture()) return;
  // Taken out of the form first, so handlers run with no capture and may start anew.
  std::unique_ptr<MouseCapture> done = std::move(capture_);
  Rect r = ScreenRect();
  if (done->kind == MouseCapture::kTitleButton) {
    // A title-bar box acts when the release is on the box that was pressed.
    if (m.y != r.y || TitleButtonAt(m.x - r.x) != done->titleButton) return;
    switch (done->titleButton) {
      case TitleButton::kClose: RequestClose(); break;
      case TitleButton::kMaximize:
        SetWindowState(windowState_ == ui::WindowState::kMaximized ? ui::WindowState::kNormal
                                                                   : ui::WindowState::kMaximized);
        break;
      case TitleButton::kMinimize: SetWindowState(ui::WindowState::kMinimized); break;
      case TitleButton::kNone: break;
    }
    return;
  }
  // Moving and sizing were already applied by the drags.
  if (done->kind != MouseCapture::kControl) return;
  Control& c = *done->control;
  MouseEvent local = ToControlCells(c, m);
  Rect cr = ControlRect(c);
  // Worked out before any handler runs, since a handler may unload the form.
  bool inside =
      c.OnFrameLine() != FrameLine::kNone || (local.x >= 0 && local.y >= 0 && local.x < cr.w && local.y < cr.h);
  // Each handler may unload the form; nothing of it is touched after that.
  unsigned gen = loadGeneration_;
  auto gone = [&] { return !loaded_ || loadGeneration_ != gen; };
  // Sent even when the release is outside the control, so it can end its own drag, as ListBox does
  // with its dragging flags.
  c.HandleMouse(local);
  if (gone()) return;
  if (c.onMouseUp) {
    int shift = (m.Has(kShift) ? kShiftBit : 0) | (m.Has(kCtrl) ? kCtrlBit : 0) | (m.Has(kAlt) ? kAltBit : 0);
    int in = c.InnerInset();
    // Counted from inside the control's border: with an inner inset of 1, a release on its left
    // edge reports x as -1.
    c.onMouseUp(done->button, shift, static_cast<float>(local.x - in), static_cast<float>(local.y - in));
    if (gone()) return;
  }
  if (!inside || !c.ClicksOnRelease() || !c.IsEnabled()) return;
  // A double click raises onDblClick in place of onClick; without such a handler it counts as a
  // plain click.
  if (done->doubleClick && c.onDblClick) {
    c.onDblClick();
  } else if (c.onClick) {
    c.onClick();
  }
}

}  // namespace ui
