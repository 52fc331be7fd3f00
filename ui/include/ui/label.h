// SPDX-License-Identifier: MIT
#pragma once
// A label: one row of left-aligned text; never takes the focus.

#include "ui/control.h"

namespace ui {

class Label : public Control {
 public:
  Label(Form& form, ControlDesign design);
  void Draw(const Canvas& c, const DrawContext& ctx) override;
  bool CanFocus() const override { return false; }
  bool PassesAccessKeyOn() const override { return true; }
  bool Windowless() const override { return true; }
};

}  // namespace ui
