// SPDX-License-Identifier: MIT
#pragma once
// A command button: its caption in a box; Click when pressed by mouse, Space, Enter (when focused
// or the default button), Escape (the cancel button) or its access key.

#include "ui/control.h"

namespace ui {

class CommandButton : public Control {
 public:
  CommandButton(Form& form, ControlDesign design);
  bool Default() const { return design_.isDefault; }
  bool Cancel() const { return design_.isCancel; }

  void Draw(const Canvas& c, const DrawContext& ctx) override;
  bool PressesOnAccessKey() const override { return true; }
  bool PressesOnEnter() const override { return true; }
  bool IsDefault() const override { return Default(); }
  bool IsCancel() const override { return Cancel(); }
  bool HandleKey(const KeyEvent& k) override;
  void HandleMouse(const MouseEvent& m) override;

 private:
  bool pressed_ = false;  // mouse held down on it
};

}  // namespace ui
