// SPDX-License-Identifier: MIT
#pragma once
// A text box: single-line, or multi-line with optional scroll bars on its frame lines. A caret,
// editing (typing, Backspace, Delete; Ctrl+Enter starts a new line in a multi-line box),
// selection by Shift+arrows, Shift+Home/End, Ctrl+A and mouse drag.
//
// Text is CP437 unless the box's TextEncoding is UTF-8: then it is laid out into cells
// (ui/text_layout.h) and the caret, the selection and Backspace and Delete move by whole
// characters (a character with its combining marks); offsets still count bytes. In a multi-line box CR LF, a bare CR
// and a bare LF each end a displayed line; the separator characters still count in SelStart and SelLength, as they are
// part of Text.

#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"
#include "ui/piece_text.h"
#include "ui/shared_lines.h"

namespace ui {

class TextBox : public Control {
 public:
  TextBox(Form& form, ControlDesign design);

  std::string Text();
  int TextLength();  // Text().size() without building the text
  // Replaces the text; the selection becomes empty at 0 and the view goes to the top.
  void SetText(std::string_view text);
  // The same with `lines` as the text (joined by CR, a CR after the last), shown where they lie
  // rather than copied: opening a box on a text of millions of lines costs a pass over their
  // starts, and an edit copies only the lines it touches. May throw std::bad_alloc, leaving the
  // text as it was.
  void ShareText(SharedLines lines);
  // Character offset of the selection's start (0 .. length).
  int SelStart();
  void SetSelStart(int start);  // clamps; the selection length becomes 0
  int SelLength();
  void SetSelLength(int length);  // clamps to the text's end
  // The selected characters. Setting it replaces the selection (or inserts at the caret).
  std::string SelText();
  void SetSelText(std::string_view text);
  bool MultiLine() const { return design_.multiLine; }
  ui::ScrollBars ScrollBars() const { return design_.scrollBars; }

  void Reset() override;
  void Draw(const Canvas& c, const DrawContext& ctx) override;
  bool HandleKey(const KeyEvent& k) override;
  bool HandlePaste(std::string_view text) override;
  void HandleMouse(const MouseEvent& m) override;
  bool HandleWheel(int steps, bool horizontal) override;
  std::optional<std::pair<int, int>> Caret() const override;
  bool ClicksOnRelease() const override { return false; }
  int InnerInset() const override { return design_.borderStyle != BorderStyle::kNone ? 1 : 0; }

 private:
  // Where the text and the bars lie, in the control's cells: on the frame lines when framed,
  // else along the right and bottom edges, taken from the text area.
  struct Layout {
    int textX = 0, textY = 0, textW = 0, textH = 0;
    bool vbar = false, hbar = false;
    int vx = 0, vy = 0, vlen = 0;
    int hx = 0, hy = 0, hlen = 0;
  };
  Layout GetLayout() const;
  // HandleKey's step for Key::kChar, with the selection as [selStart, selEnd).
  bool TypeChar(const KeyEvent& k, int selStart, int selEnd);
  int Size() const { return text_.Size(); }
  int LineCount() const { return text_.LineCount(); }
  int LineOf(int pos) const { return text_.LineOf(pos); }
  int LineEnd(int line) const { return text_.LineEnd(line); }
  int LineStart(int line) const { return text_.Start(line); }
  int MaxTop() const;
  int MaxLeft() const;
  // Replaces [pos, pos + len) with `with`, leaves the caret after the new text with no selection,
  // raises Change.
  void Replace(int pos, int len, std::string_view with);
  // The same for an edit from the keyboard: one short of memory leaves the text as it was and
  // says so in a message box, and the program goes on.
  void Edit(int pos, int len, std::string_view with);
  // After a new text: the selection empty at 0, the view at the top, Change raised if `changed`.
  void NewText(bool changed);
  void MoveCaret(int pos, bool extend);
  void MoveLines(int delta, bool extend);
  void EnsureCaretVisible();
  void ScrollTo(int top, int left);
  int PosAt(int x, int y) const;  // the offset under a cell of the control, clamped to the text
  // The cell (from the line's start) where offset `pos` of `line` is shown, and the offset shown
  // at a cell, clamped to the line: the same numbers for CP437 text, a byte a cell.
  int CellOf(int line, int pos) const;
  int PosOfCell(int line, int cell) const;
  bool Utf8() const { return textEncoding_ == charset::Encoding::kUtf8; }
  void DrawUtf8Line(const Canvas& area, int r, int line, int fg, int selFg, int selBg) const;
  int StepLeft(int pos) const;  // one character back; a whole line separator at once
  int StepRight(int pos) const;
  int WordLeft(int pos) const;
  int WordRight(int pos) const;
  void SelectWordAt(int pos);
  void SizeChanged() override;

  PieceText text_{design_.multiLine};  // the characters and where each displayed line starts
  int anchor_ = 0;                     // selection anchor (the end that stays when extending)
  int caret_ = 0;                      // the moving end; SelStart = min, SelLength = |caret - anchor|
  int topLine_ = 0, leftCol_ = 0;
  int desiredCol_ = -1;  // the column Up and Down aim for, -1 = the caret's own
  bool selecting_ = false;
  enum class ThumbDrag { kNone, kHorizontal, kVertical } dragBar_ = ThumbDrag::kNone;  // a bar's thumb held
};

}  // namespace ui
