// Input that concerns windows: the window keys (close, move, size, minimize, maximize, next
// window) and the mouse on frames, title bars, scroll bars and controls.

#include <algorithm>
#include <limits>

#include "ui/application.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/scroll_bar.h"
#include "window_drag.h"

namespace ui {
namespace {

// Two presses on the same cell within this time make a double click.
constexpr std::int64_t kDoubleClickMs = 500;

}  // namespace

// ---- Keys ----

bool Application::HandleWindowKey(Form& f, const KeyEvent& k) {
  // True means the key is used up; on false HandleKey goes on with it. F5 and F7 to F10 with Alt
  // or Ctrl are used up even when the window's design or state rules the action out.
  bool alt = k.Has(kAlt), ctrl = k.Has(kCtrl);
  if (!(alt || ctrl)) {
    if (k.key == Key::kF6 && !TopModal()) {
      // Next window: the bottom one comes to the top.
      for (Form* o : zorder_)
        if (o != &f && o->Shown()) {
          Activate(*o);
          return true;
        }
    }
    return false;
  }
  switch (k.key) {
    case Key::kF4:
      if (alt && f.design_.controlBox) f.RequestClose();
      // Ctrl+F4 is not a window key here and goes on to the form; Alt+F4 is used up even without a
      // control box.
      return alt;
    case Key::kF5:
      // windowState_ is 0 for a normal window, 1 for minimized and 2 for maximized, as the F9 and
      // F10 cases set it.
      if (f.windowState_ != 0) f.SetWindowState(0);
      return true;
    case Key::kF7:
    case Key::kF8:
      // Only a normal window with a border can be moved, and only border style 2 can be sized;
      // MousePress applies the same conditions to the frame.
      if (f.windowState_ != 0 || f.design_.borderStyle == 0) return true;
      if (k.key == Key::kF8 && f.design_.borderStyle != 2) return true;
      sizeMode_ = std::make_unique<SizeMode>(SizeMode{&f, k.key == Key::kF8});
      return true;
    case Key::kF9:
      if (f.design_.minButton) f.SetWindowState(1);
      return true;
    case Key::kF10:
      if (f.design_.maxButton) f.SetWindowState(f.windowState_ == 2 ? 0 : 2);
      return true;
    default: return false;
  }
}

// A key is offered in a fixed order: move or size mode first, then the window keys, then the form.
// While the mode is on it swallows every key, the window keys included.
void Application::HandleKey(const KeyEvent& k) {
  if (sizeMode_) {
    Form& f = *sizeMode_->form;
    int dx = 0, dy = 0;
    switch (k.key) {
      case Key::kLeft: dx = -1; break;
      case Key::kRight: dx = 1; break;
      case Key::kUp: dy = -1; break;
      case Key::kDown: dy = 1; break;
      case Key::kEnter:
      // Each arrow press has already been applied, so both keys just leave the mode and the window
      // stays where it is.
      case Key::kEscape: sizeMode_.reset(); return;
      default: return;
    }
    if (sizeMode_->sizing)
      f.UserMoveResize(f.left_, f.top_, f.width_ + dx, f.height_ + dy);
    else
      f.UserMoveResize(f.left_ + dx, f.top_ + dy, f.width_, f.height_);
    return;
  }
  Form* target = ActiveForm();
  if (!target) return;
  if (HandleWindowKey(*target, k)) return;
  // Tested after the window keys, so a minimized window can still be closed or restored with them;
  // of the remaining keys only Enter has an effect.
  if (target->windowState_ == 1) {
    if (k.key == Key::kEnter) target->SetWindowState(0);
    return;
  }
  target->HandleKey(k);
}

// ---- Mouse ----

Form* Application::FormAt(int x, int y) const {
  // zorder_ runs from bottom to top, so the backward search finds the window seen at that cell.
  for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
    Form* f = *it;
    if (!f->Shown() || f->screenHidden_) continue;
    if (f->ScreenRect().Contains(x, y)) return f;
  }
  return nullptr;
}

// lx counts from the window's left edge; the caller checks the row. At width 20 the close button
// is at 1 to 3, maximize at 16 to 18 and minimize at 13 to 15; without a maximize button, minimize
// moves to 16 to 18. Returns 0 when no button is hit.
char Application::TitleButtonAt(const Form& f, int lx) {
  // [■] at the left; [↑] then [↓] from the right corner inwards.
  Rect r = f.ScreenRect();
  int right = r.w - 1;
  if (f.design_.controlBox && lx >= 1 && lx <= 3) return 'x';
  if (f.design_.maxButton) {
    if (lx >= right - 3 && lx < right) return 'm';
    right -= 3;
  }
  if (f.design_.minButton && lx >= right - 3 && lx < right) return 'n';
  return 0;
}

// The result may lie outside the control, even below zero, when a drag or release happens away
// from it. With the window at column 10, a border and the control at 4, screen column 17 becomes
// 17 - 10 - 1 - 4 = 2.
MouseEvent Application::ToControlCells(const Form& f, Control& c, const MouseEvent& m) {
  Rect fr = f.ScreenRect();
  MouseEvent local = m;
  if (auto* bar = dynamic_cast<ScrollBar*>(&c); bar && bar->OnFrame()) {
    // A frame bar counts its cells from the first cell after the frame's corner.
    local.x = bar->Horizontal() ? m.x - fr.x - 1 : 0;
    local.y = bar->Horizontal() ? 0 : m.y - fr.y - 1;
    return local;
  }
  Rect cr = f.ControlRect(c);
  int inset = f.design_.borderStyle != 0 ? 1 : 0;
  local.x = m.x - fr.x - inset - cr.x;
  local.y = m.y - fr.y - inset - cr.y;
  return local;
}

void Application::HandleMouse(const MouseEvent& m) {
  if (formsHidden_) return;
  switch (m.action) {
    case MouseAction::kWheelUp:
    case MouseAction::kWheelDown: MouseWheel(m); return;
    case MouseAction::kDrag:
    case MouseAction::kMove: MouseDrag(m); return;
    case MouseAction::kRelease: MouseRelease(m); return;
    case MouseAction::kPress: MousePress(m); return;
  }
}

void Application::MouseWheel(const MouseEvent& m) {
  Form* f = FormAt(m.x, m.y);
  // The wheel acts on the window under the pointer, active or not, unless a modal window is open
  // and this is another one.
  if (!f || (TopModal() && f != TopModal()) || f->windowState_ == 1) return;
  int steps = m.action == MouseAction::kWheelUp ? -3 : 3;
  bool horizontal = m.Has(kShift);
  Rect r = f->ScreenRect();
  int inset = f->design_.borderStyle != 0 ? 1 : 0;
  if (Control* c = f->ControlAt(m.x - r.x - inset, m.y - r.y - inset)) {
    // A control that is disabled or returns false leaves the wheel to the frame bar below.
    if (c->enabled_ && c->HandleWheel(steps, horizontal)) return;
  }
  // Otherwise the window's own frame scroll bar moves.
  for (auto& c : f->controls_) {
    if (c->Kind() != (horizontal ? ControlKind::kHScrollBar : ControlKind::kVScrollBar)) continue;
    auto& bar = static_cast<ScrollBar&>(*c);
    if (!bar.OnFrame() || !bar.visible_ || !bar.enabled_) continue;
    bar.HandleWheel(steps, horizontal);
    return;
  }
}

// A form unloaded or loaded again since the press has another generation, and the drag's control
// pointer belongs to the old load, so the drag is dropped. Call this before using drag_; the form
// object itself must outlive the drag, as it is read here.
bool Application::DragAlive() {
  if (drag_ && (!drag_->form->loaded_ || drag_->form->loadGeneration_ != drag_->gen)) drag_.reset();
  return drag_ != nullptr;
}

void Application::MouseDrag(const MouseEvent& m) {
  if (!DragAlive()) return;
  Drag& d = *drag_;
  Form& f = *d.form;
  // Distances are taken from the press and applied to the starting rectangle, not to the last
  // position, so repeated events add up no error.
  int dx = m.x - d.startX, dy = m.y - d.startY;
  switch (d.kind) {
    case Drag::kMove: f.UserMoveResize(d.startRect.x + dx, d.startRect.y + dy, d.startRect.w, d.startRect.h); break;
    case Drag::kResize: {
      Rect r = d.startRect;
      if (d.right) r.w += dx;
      if (d.bottom) r.h += dy;
      // Dragging the left or top edge moves it, and stops where the window is smallest.
      if (d.left) {
        // From x 10 and width 20, dx = 3 gives width 17 and x 13: the right edge stays at 30. Once
        // the minimum width is reached, x stops as well.
        int w = std::max(r.w - dx, Form::kMinUserWidth);
        r.x += r.w - w;
        r.w = w;
      }
      if (d.top) {
        int h = std::max(r.h - dy, Form::kMinUserHeight);
        r.y += r.h - h;
        r.h = h;
      }
      f.UserMoveResize(r.x, r.y, r.w, r.h);
      break;
    }
    case Drag::kControl: {
      // The pressed control keeps receiving the mouse even outside its bounds, and plain moves
      // reach it as drags.
      MouseEvent local = ToControlCells(f, *d.control, m);
      local.action = MouseAction::kDrag;
      d.control->HandleMouse(local);
      break;
    }
    case Drag::kTitleButton: break;
  }
}

void Application::MouseRelease(const MouseEvent& m) {
  if (!DragAlive()) return;
  // Taken out of drag_ before any handler runs, so the drag is over on every return path and a
  // press coming from inside a handler is not refused by DragAlive.
  std::unique_ptr<Drag> done = std::move(drag_);
  Form& f = *done->form;
  Rect r = f.ScreenRect();
  if (done->kind == Drag::kTitleButton) {
    // A title-bar button acts when the release is on the button that was pressed.
    if (m.y != r.y || TitleButtonAt(f, m.x - r.x) != done->titleButton) return;
    if (done->titleButton == 'x') f.RequestClose();
    if (done->titleButton == 'm') f.SetWindowState(f.windowState_ == 2 ? 0 : 2);
    if (done->titleButton == 'n') f.SetWindowState(1);
    return;
  }
  if (done->kind != Drag::kControl) return;
  Control& c = *done->control;
  MouseEvent local = ToControlCells(f, c, m);
  auto* bar = dynamic_cast<ScrollBar*>(&c);
  Rect cr = f.ControlRect(c);
  // Worked out before the handlers run, as they may move the control or unload it.
  bool inside = (bar && bar->OnFrame()) || (local.x >= 0 && local.y >= 0 && local.x < cr.w && local.y < cr.h);
  // Each handler may unload the form; nothing of it is touched after that.
  unsigned gen = f.loadGeneration_;
  auto gone = [&] { return !f.loaded_ || f.loadGeneration_ != gen; };
  c.HandleMouse(local);
  if (gone()) return;
  if (c.OnMouseUp) {
    // Shift, Ctrl and Alt are bits 1, 2 and 4, so Shift with Ctrl gives 3.
    int shift = (m.Has(kShift) ? 1 : 0) | (m.Has(kCtrl) ? 2 : 0) | (m.Has(kAlt) ? 4 : 0);
    int in = c.InnerInset();
    c.OnMouseUp(done->button, shift, static_cast<float>(local.x - in), static_cast<float>(local.y - in));
    if (gone()) return;
  }
  // Letting go outside the control cancels the click. enabled_ is read only now because the
  // handlers above may have changed it.
  if (!inside || !c.ClicksOnRelease() || !c.enabled_) return;
  // A double click calls OnDblClick in place of OnClick; without that handler the second release
  // is one more OnClick.
  if (done->doubleClick && c.OnDblClick) {
    c.OnDblClick();
  } else if (c.OnClick) {
    c.OnClick();
  }
}

void Application::MousePress(MouseEvent m) {
  if (DragAlive()) return;  // a second button while one is held
  // Double clicks: a second press on the same cell soon after the first; a third starts anew.
  bool second = m.x == lastPressX_ && m.y == lastPressY_ && m.timeMs - lastPressMs_ <= kDoubleClickMs;
  m.clicks = second ? 2 : 1;
  // Presses on one cell at 1000, 1300 and 1500 ms count as single, double, single: after a double
  // the stored time is so far back that the next press cannot pair with it. Half the minimum keeps
  // the subtraction above from overflowing.
  lastPressMs_ = second ? std::numeric_limits<std::int64_t>::min() / 2 : m.timeMs;
  lastPressX_ = m.x;
  lastPressY_ = m.y;

  Form* f = FormAt(m.x, m.y);
  Form* modal = TopModal();
  // A press on no window at all also beeps while a modal window is open, since f is then null and
  // differs from it.
  if (modal && f != modal) {
    backend_.Beep();
    return;
  }
  if (!f) return;
  Activate(*f);
  // The press that restores a minimized window does nothing else and starts no drag.
  if (f->windowState_ == 1) {
    f->SetWindowState(0);
    return;
  }
  Rect r = f->ScreenRect();
  int lx = m.x - r.x, ly = m.y - r.y;
  // Records what all kinds of drag share and returns the new drag, so the caller can fill in the
  // fields of its own kind. The load generation stored here is what DragAlive compares later.
  auto startDrag = [&](Drag::Kind kind) {
    drag_ = std::make_unique<Drag>();
    drag_->kind = kind;
    drag_->form = f;
    drag_->gen = f->loadGeneration_;
    drag_->button = m.button;
    drag_->startX = m.x;
    drag_->startY = m.y;
    drag_->startRect = r;
    return drag_.get();
  };
  bool framed = f->design_.borderStyle != 0;
  if (framed) {
    bool onTop = ly == 0, onBottom = ly == r.h - 1, onLeft = lx == 0, onRight = lx == r.w - 1;
    if (onTop && !onLeft && !onRight) {
      if (char hit = TitleButtonAt(*f, lx))
        startDrag(Drag::kTitleButton)->titleButton = hit;
      else if (f->windowState_ == 0)
        startDrag(Drag::kMove);
      return;
    }
    if (onTop || onBottom || onLeft || onRight) {
      // The frame scroll bars own their stretch of the frame lines; the rest of the frame sizes.
      bool corner = (onTop || onBottom) && (onLeft || onRight);
      for (auto& c : f->controls_) {
        auto* bar = dynamic_cast<ScrollBar*>(c.get());
        if (corner || !bar || !bar->OnFrame() || !bar->visible_) continue;
        if (!(bar->Horizontal() ? onBottom : onRight)) continue;
        // A disabled bar still owns its side of the frame: the press ends here and does not start
        // sizing.
        if (!bar->enabled_) return;
        startDrag(Drag::kControl)->control = bar;
        bar->HandleMouse(ToControlCells(*f, *bar, m));
        return;
      }
      if (f->design_.borderStyle == 2 && f->windowState_ == 0) {
        // A corner sets two edges at once: the bottom right one drags right and bottom together.
        Drag* d = startDrag(Drag::kResize);
        d->left = onLeft;
        d->right = onRight;
        d->top = onTop;
        d->bottom = onBottom;
      }
      return;
    }
  }
  int inset = framed ? 1 : 0;
  Control* c = f->ControlAt(lx - inset, ly - inset);
  if (!c || !c->enabled_) return;
  if (c->CanFocus()) f->SetFocused(c);
  // The drag exists before the control sees the press, so the moves and the release that follow go
  // to this control wherever the pointer is.
  Drag* d = startDrag(Drag::kControl);
  d->control = c;
  d->doubleClick = second;
  unsigned gen = f->loadGeneration_;
  c->HandleMouse(ToControlCells(*f, *c, m));
  // The press handler may unload the form, or unload and load it again; the control pointer in the
  // drag would then be stale.
  if (!f->loaded_ || f->loadGeneration_ != gen) drag_.reset();
}

}  // namespace ui
