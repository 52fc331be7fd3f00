// SPDX-License-Identifier: MIT
// Keys in a form: access keys, default and cancel buttons, Tab, then the focused control.

#include <algorithm>
#include <cctype>

#include "ui/form.h"
#include "ui/key_codes.h"

namespace ui {

// Keys

int KeyCodeOf(const KeyEvent& k) {
  // Modifiers play no part. A result of 0 means the key has no code, and RaiseKeyEvents then skips
  // onKeyUp.
  switch (k.key) {
    case Key::kTab: return kKeyTab;
    case Key::kEnter: return kKeyEnter;
    case Key::kEscape: return kKeyEscape;
    case Key::kBackspace: return kKeyBackspace;
    case Key::kPageUp: return kKeyPageUp;
    case Key::kPageDown: return kKeyPageDown;
    case Key::kEnd: return kKeyEnd;
    case Key::kHome: return kKeyHome;
    case Key::kLeft: return kKeyLeft;
    case Key::kUp: return kKeyUp;
    case Key::kRight: return kKeyRight;
    case Key::kDown: return kKeyDown;
    case Key::kInsert: return kKeyInsert;
    case Key::kDelete: return kKeyDelete;
    case Key::kChar: {
      // Letters by their capital, digits and Space by their character.
      int ch = k.ch;
      if (ch == ' ') return kKeySpace;
      if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
      if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
      return 0;
    }
    case Key::kF1: return kKeyF1;
    case Key::kF2: return kKeyF2;
    case Key::kF3: return kKeyF3;
    case Key::kF4: return kKeyF4;
    case Key::kF5: return kKeyF5;
    case Key::kF6: return kKeyF6;
    case Key::kF7: return kKeyF7;
    case Key::kF8: return kKeyF8;
    case Key::kF9: return kKeyF9;
    case Key::kF10: return kKeyF10;
    case Key::kF11: return kKeyF11;
    case Key::kF12: return kKeyF12;
    default: return 0;
  }
}

// Returns the character a key types, or -1 for none, in which case RaiseKeyEvents skips
// onKeyPress.
int KeyAsciiOf(const KeyEvent& k) {
  switch (k.key) {
    case Key::kTab: return kAsciiTab;
    case Key::kEnter: return kAsciiEnter;
    case Key::kEscape: return kAsciiEscape;
    case Key::kBackspace: return kAsciiBackspace;
    case Key::kChar:
      if (k.Has(kAlt) || k.cp != 0) return -1;  // no byte of the code page: a text box's alone
      if (k.Has(kCtrl)) {
        // Ctrl+A .. Ctrl+Z type the control characters 1 .. 26.
        int ch = std::tolower(k.ch);
        // Ctrl+C gives 'c' - 'a' + 1 = 3; Ctrl with a digit gives -1.
        return ch >= 'a' && ch <= 'z' ? ch - 'a' + 1 : -1;
      }
      return k.ch;
    default: return -1;
  }
}

void Form::Paste(std::string_view text) {
  EnsureFocus();
  if (focused_ && focused_->IsEnabled()) focused_->HandlePaste(text);
}

void Form::PressButton(Control& c) {
  if (!c.IsVisible() || !c.IsEnabled()) return;
  if (c.onClick) c.onClick();
}

// Runs onKeyPress, the control's own handling, then onKeyUp. The result of HandleKey is not used,
// so onKeyUp follows whether or not the control took the key.
void Form::RaiseKeyEvents(Control& target, const KeyEvent& k) {
  unsigned gen = loadGeneration_;
  // A handler may unload the form, or unload it and load it again; the generation tells the second
  // case. After either, target must not be touched.
  auto gone = [&] { return !loaded_ || gen != loadGeneration_; };
  int ascii = KeyAsciiOf(k);
  if (ascii >= 0 && target.onKeyPress) {
    target.onKeyPress(ascii);
    if (gone()) return;
  }
  target.HandleKey(k);
  if (gone()) return;
  int code = KeyCodeOf(k);
  if (code > 0 && target.onKeyUp) {
    int shift = (k.Has(kShift) ? kShiftBit : 0) | (k.Has(kCtrl) ? kCtrlBit : 0) | (k.Has(kAlt) ? kAltBit : 0);
    target.onKeyUp(code, shift);
  }
}

// A stage that acts returns, so the focused control gets only what is left, such as Enter when no
// button takes it.
void Form::ControlKey(const KeyEvent& k) {
  EnsureFocus();
  // Access keys: Alt + the letter after "&".
  if (k.key == Key::kChar && k.Has(kAlt) && !k.Has(kCtrl)) {
    char letter = static_cast<char>(std::toupper(k.ch));
    for (auto& c : controls_) {
      // A control that passes its key on need not be focusable, only visible.
      if (!Focusable(*c) && !(c->PassesAccessKeyOn() && c->IsVisible())) continue;
      if (c->AccessKey() != letter || letter == 0) continue;
      if (c->PressesOnAccessKey()) {
        // The focus moves first, so the click handler already finds it on this button.
        SetFocused(c.get());
        PressButton(*c);
      } else if (c->PassesAccessKeyOn()) {
        // A label's access key moves to the control that follows it in the tab order.
        Control* next = nullptr;
        for (auto& o : controls_)
          if (Focusable(*o) && o->TabOrder() > c->TabOrder() && (!next || o->TabOrder() < next->TabOrder()))
            next = o.get();
        if (next) SetFocused(next);
      } else {
        SetFocused(c.get());
      }
      return;
    }
    // Alt with an unmatched character ends here and never reaches the focused control.
    return;
  }
  if (k.key == Key::kTab && !k.Has(kCtrl) && !k.Has(kAlt)) {
    // When FocusNext returns false, Tab goes on to the focused control.
    if (FocusNext(k.Has(kShift))) return;
  }
  if (k.key == Key::kEnter && !k.Has(kCtrl)) {
    // A focused button that takes Enter wins over the default button.
    if (focused_ && focused_->PressesOnEnter()) {
      PressButton(*focused_);
      return;
    }
    for (auto& c : controls_) {
      // A default button that cannot take the focus is passed over, and Enter may then reach the
      // focused control.
      if (c->IsDefault() && Focusable(*c)) {
        PressButton(*c);
        return;
      }
    }
  }
  if (k.key == Key::kEscape) {
    for (auto& c : controls_) {
      if (c->IsCancel() && Focusable(*c)) {
        PressButton(*c);
        return;
      }
    }
  }
  if (focused_) RaiseKeyEvents(*focused_, k);
}

}  // namespace ui
