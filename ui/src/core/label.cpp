// SPDX-License-Identifier: MIT
#include "ui/label.h"

#include "ui/application.h"

namespace ui {

// Draws a caption on a filled background; when disabled, the text and its access key share the one
// disabled colour.
Label::Label(Form& form, ControlDesign design) : Control(form, std::move(design)) {}

void Label::Draw(const Canvas& c, const DrawContext& ctx) {
  int fg = enabled_ ? foreColor_ : ctx.settings[kSetDisabledFore];
  c.Fill(0, 0, width_, height_, ' ', fg, backColor_);
  DrawCaption(c, 0, 0, caption_, fg, backColor_, enabled_ ? ctx.accessKeyColor : fg, width_, textEncoding_);
}

}  // namespace ui
