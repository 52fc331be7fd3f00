// SPDX-License-Identifier: MIT
#include "ui/command_button.h"

#include <algorithm>

#include "ui/application.h"

namespace ui {

// Draws a push button and tracks whether the mouse holds it down. From three rows up it has a box,
// double for the default button; lower ones get angle brackets. The space bar runs onClick here,
// while the mouse handler only updates the pressed state.
CommandButton::CommandButton(Form& form, ControlDesign design) : Control(form, std::move(design)) {}

void CommandButton::Draw(const Canvas& c, const DrawContext& ctx) {
  int fg = enabled_ ? foreColor_ : ctx.settings[kSetDisabledFore];
  int accent = enabled_ ? ctx.accessKeyColor : fg;
  c.Fill(0, 0, width_, height_, ' ', fg, backColor_);
  int row = (height_ - 1) / 2;
  int len = CaptionLength(caption_);
  // A box costs two columns, brackets with a blank inside each cost four. A flat button 10 wide
  // has room for 6, so "OK" starts at column 4.
  int room = height_ >= 3 ? width_ - 2 : width_ - 4;
  int shown = std::min(len, std::max(0, room));
  int x = (width_ - shown) / 2;
  if (height_ >= 3) {
    c.Box(0, 0, width_, height_, Default() ? 2 : 1, fg, backColor_);
  } else if (width_ >= 4) {
    c.Put(0, row, '<', fg, backColor_);
    c.Put(width_ - 1, row, '>', fg, backColor_);
  }
  int capFg = fg, capBg = backColor_;
  if (ctx.focused && enabled_) {
    capFg = ctx.settings[kSetButtonFore];
    capBg = ctx.settings[kSetButtonFocusBack];
    // An access key in the colour of the focus background would vanish, so it takes the caption's
    // colour.
    accent = ctx.accessKeyColor == capBg ? capFg : ctx.accessKeyColor;
  }
  DrawCaption(c, x, row, caption_, capFg, capBg, accent, shown);
}

bool CommandButton::HandleKey(const KeyEvent& k) {
  if (k.key == Key::kChar && k.ch == ' ' && k.mods == kModNone) {
    if (enabled_ && onClick) onClick();
    // A disabled button takes the key too, without a click.
    return true;
  }
  return false;
}

void CommandButton::HandleMouse(const MouseEvent& m) {
  bool was = pressed_;
  pressed_ = m.action == MouseAction::kPress || (m.action == MouseAction::kDrag && pressed_);
  if (m.action == MouseAction::kRelease) pressed_ = false;
  if (was != pressed_) Invalidate();
}

}  // namespace ui
