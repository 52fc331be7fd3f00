// SPDX-License-Identifier: MIT
// Input as the application routes it: keys to the active window (or to the window being moved
// from the keyboard), mouse presses to the window under the pointer, and the drags and release
// that follow a press to the window that took it. What a window does with them is its own.

#include <limits>

#include "ui/application.h"
#include "ui/form.h"

namespace ui {
namespace {

// Two presses on the same cell within this time make a double click.
constexpr std::int64_t kDoubleClickMs = 500;

}  // namespace

// Keys

bool Application::NextWindow(const Form& active) {
  for (Form* o : zorder_)
    if (o != &active && o->Shown()) {
      Activate(*o);
      return true;
    }
  return false;
}

void Application::HandleKey(const KeyEvent& k) {
  if (keyMover_) {
    if (!keyMover_->MoveByKey(k)) keyMover_ = nullptr;
    return;
  }
  Form* target = ActiveForm();
  if (!target) return;
  if (k.key == Key::kF6 && !k.Has(kAlt) && !k.Has(kCtrl) && !TopModal() && NextWindow(*target)) return;
  target->HandleKey(k);
  if (target->MovingByKeys()) keyMover_ = target;
}

// Pasted text is for the text field with the focus in the active window; anywhere else it is
// ignored, so that nothing pasted acts as a key (a pasted "p", Tab and Enter must not print).
void Application::HandlePaste(std::string_view text) {
  if (keyMover_) return;
  if (Form* target = ActiveForm()) target->Paste(text);
}

// Mouse

Form* Application::FormAt(int x, int y) const {
  for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
    Form* f = *it;
    if (!f->Shown() || f->ScreenHidden()) continue;
    if (f->ScreenRect().Contains(x, y)) return f;
  }
  return nullptr;
}

Form* Application::MouseOwner() {
  if (mouseOwner_ && !mouseOwner_->HasMouseCapture()) mouseOwner_ = nullptr;
  return mouseOwner_;
}

void Application::HandleMouse(const MouseEvent& m) {
  if (formsHidden_) return;
  switch (m.action) {
    case MouseAction::kWheelUp:
    case MouseAction::kWheelDown: {
      Form* f = FormAt(m.x, m.y);
      if (f && (!TopModal() || f == TopModal())) f->MouseWheel(m);
      return;
    }
    case MouseAction::kDrag:
    case MouseAction::kMove:
      if (Form* f = MouseOwner()) f->MouseDrag(m);
      return;
    case MouseAction::kRelease:
      if (Form* f = MouseOwner()) {
        mouseOwner_ = nullptr;
        f->MouseRelease(m);
      }
      return;
    case MouseAction::kPress: MousePress(m); return;
  }
}

void Application::MousePress(const MouseEvent& press) {
  if (MouseOwner()) return;  // a second button while one is held
  // Double clicks: a second press on the same cell soon after the first; a third starts anew.
  MouseEvent m = press;
  bool second = m.x == lastPressX_ && m.y == lastPressY_ && m.timeMs - lastPressMs_ <= kDoubleClickMs;
  m.clicks = second ? 2 : 1;
  lastPressMs_ = second ? std::numeric_limits<std::int64_t>::min() / 2 : m.timeMs;
  lastPressX_ = m.x;
  lastPressY_ = m.y;

  Form* f = FormAt(m.x, m.y);
  Form* modal = TopModal();
  if (modal && f != modal) {
    backend_.Beep();
    return;
  }
  if (!f) return;
  Activate(*f);
  // The form holds the mouse from before its handlers run: a modal window they open runs its
  // events while the button is still down, and a press meanwhile is a second button.
  mouseOwner_ = f;
  f->MousePress(m, second);
}

}  // namespace ui
