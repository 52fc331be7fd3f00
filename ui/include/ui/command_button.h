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

// A button that sets an option (its handler toggles it): a click, Space or its access key press
// it, but Enter is the form's, for the default button, as in every dialog with check boxes.
class CheckBox : public CommandButton {
 public:
  using CommandButton::CommandButton;
  bool PressesOnEnter() const override { return false; }
};

}  // namespace ui
