#pragma once
// A text box: single-line, or multi-line with optional scroll bars on its frame lines. A caret,
// editing (typing, Backspace, Delete; Ctrl+Enter starts a new line in a multi-line box),
// selection by Shift+arrows, Shift+Home/End, Ctrl+A and mouse drag.
//
// Text is CP437. In a multi-line box CR LF, a bare CR and a bare LF each end a displayed line; the
// separator characters still count in SelStart and SelLength, as they are part of Text.

#include <string>
#include <string_view>

#include "ui/control.h"

namespace ui {

class TextBox : public Control {
 public:
  TextBox(Form& form, ControlDesign design);

  std::string Text();
  // Replaces the text; the selection becomes empty at 0 and the view goes to the top.
  void SetText(std::string text);
  // Character offset of the selection's start (0 .. length).
  int SelStart();
  void SetSelStart(int start);   // clamps; the selection length becomes 0
  int SelLength();
  void SetSelLength(int length); // clamps to the text's end
  // The selected characters. Setting it replaces the selection (or inserts at the caret).
  std::string SelText();
  void SetSelText(std::string_view text);
  bool MultiLine() const { return design_.multiLine; }
  int ScrollBars() const { return design_.scrollBars; }

  void Reset() override;
  void Draw(const Canvas& c, const DrawContext& ctx) override;
  bool HandleKey(const KeyEvent& k) override;
  void HandleMouse(const MouseEvent& m) override;
  bool HandleWheel(int steps, bool horizontal) override;
  std::optional<std::pair<int, int>> Caret() const override;
  bool ClicksOnRelease() const override { return false; }
  int InnerInset() const override { return design_.borderStyle != 0 ? 1 : 0; }

 private:
  struct Impl;
  // Implementation state lives in text_box.cpp.
  std::string text_;
  int anchor_ = 0;   // selection anchor (the end that stays when extending)
  int caret_ = 0;    // the moving end; SelStart = min, SelLength = |caret - anchor|
  int topLine_ = 0, leftCol_ = 0;
  int desiredCol_ = -1;
  bool selecting_ = false;
  int dragBar_ = 0;  // 1 horizontal, 2 vertical thumb being dragged
};

}  // namespace ui
