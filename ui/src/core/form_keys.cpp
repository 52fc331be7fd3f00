// Keys in a form: access keys, default and cancel buttons, Tab, then the focused control.

#include <algorithm>
#include <cctype>

#include "form_parts.h"
#include "ui/application.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/scroll_bar.h"

namespace ui {

// ---- Keys ----

int KeyCodeOf(const KeyEvent& k) {
  switch (k.key) {
    case Key::kTab: return 9;
    case Key::kEnter: return 13;
    case Key::kEscape: return 27;
    case Key::kBackspace: return 8;
    case Key::kPageUp: return 33;
    case Key::kPageDown: return 34;
    case Key::kEnd: return 35;
    case Key::kHome: return 36;
    case Key::kLeft: return 37;
    case Key::kUp: return 38;
    case Key::kRight: return 39;
    case Key::kDown: return 40;
    case Key::kInsert: return 45;
    case Key::kDelete: return 46;
    case Key::kChar: {
      int ch = k.ch;
      if (ch == ' ') return 32;
      if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
      if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
      return 0;
    }
    default:
      if (k.key >= Key::kF1 && k.key <= Key::kF12) return 112 + (static_cast<int>(k.key) - static_cast<int>(Key::kF1));
      return 0;
  }
}

int KeyAsciiOf(const KeyEvent& k) {
  switch (k.key) {
    case Key::kTab: return 9;
    case Key::kEnter: return 13;
    case Key::kEscape: return 27;
    case Key::kBackspace: return 8;
    case Key::kChar:
      if (k.Has(kAlt)) return -1;
      if (k.Has(kCtrl)) {
        int ch = std::tolower(k.ch);
        return ch >= 'a' && ch <= 'z' ? ch - 'a' + 1 : -1;
      }
      return k.ch;
    default: return -1;
  }
}

void Form::PressButton(Control& c) {
  if (!c.visible_ || !c.enabled_) return;
  if (c.OnClick) c.OnClick();
}

void Form::RaiseKeyEvents(Control& target, const KeyEvent& k) {
  unsigned gen = loadGeneration_;
  auto gone = [&] { return !loaded_ || gen != loadGeneration_; };
  int ascii = KeyAsciiOf(k);
  if (ascii >= 0 && target.OnKeyPress) {
    target.OnKeyPress(ascii);
    if (gone()) return;
  }
  target.HandleKey(k);
  if (gone()) return;
  int code = KeyCodeOf(k);
  if (code > 0 && target.OnKeyUp) {
    int shift = (k.Has(kShift) ? 1 : 0) | (k.Has(kCtrl) ? 2 : 0) | (k.Has(kAlt) ? 4 : 0);
    target.OnKeyUp(code, shift);
  }
}

void Form::HandleKey(const KeyEvent& k) {
  EnsureFocus();
  // Access keys: Alt + the letter after "&".
  if (k.key == Key::kChar && k.Has(kAlt) && !k.Has(kCtrl)) {
    char letter = static_cast<char>(std::toupper(k.ch));
    for (auto& c : controls_) {
      if (!Focusable(*c) && !(IsLabel(*c) && c->visible_)) continue;
      if (c->AccessKey() != letter || letter == 0) continue;
      if (c->Kind() == ControlKind::kCommandButton) {
        SetFocused(c.get());
        PressButton(*c);
      } else if (IsLabel(*c)) {
        // A label's access key moves to the control that follows it in the tab order.
        Control* next = nullptr;
        for (auto& o : controls_)
          if (Focusable(*o) && o->tabIndex_ > c->tabIndex_ && (!next || o->tabIndex_ < next->tabIndex_)) next = o.get();
        if (next) SetFocused(next);
      } else {
        SetFocused(c.get());
      }
      return;
    }
    return;
  }
  if (k.key == Key::kTab && !k.Has(kCtrl) && !k.Has(kAlt)) {
    if (FocusNext(k.Has(kShift))) return;
  }
  if (k.key == Key::kEnter && !k.Has(kCtrl)) {
    if (focused_ && focused_->Kind() == ControlKind::kCommandButton) {
      PressButton(*focused_);
      return;
    }
    for (auto& c : controls_) {
      if (c->Kind() == ControlKind::kCommandButton && static_cast<CommandButton&>(*c).Default() && Focusable(*c)) {
        PressButton(*c);
        return;
      }
    }
  }
  if (k.key == Key::kEscape) {
    for (auto& c : controls_) {
      if (c->Kind() == ControlKind::kCommandButton && static_cast<CommandButton&>(*c).Cancel() && Focusable(*c)) {
        PressButton(*c);
        return;
      }
    }
  }
  if (focused_) RaiseKeyEvents(*focused_, k);
}

}  // namespace ui
