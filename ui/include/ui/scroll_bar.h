// SPDX-License-Identifier: MIT
#pragma once
// Horizontal and vertical scroll bars. Setting Value, from the program or by the user, raises
// Change at once inside the call, and only when the value really changes. A new Min or Max moves
// Value into range (raising Change when that moves it).

#include "ui/control.h"

namespace ui {

class ScrollBar : public Control {
 public:
  ScrollBar(Form& form, ControlDesign design);

  bool Horizontal() const { return design_.kind == ControlKind::kHScrollBar; }
  // Lies on its form's frame line; its place follows the form and cannot be set.
  bool OnFrame() const { return design_.onFrame; }

  int Value();
  void SetValue(int v);
  int Min();
  void SetMin(int v);
  int Max();
  void SetMax(int v);
  // The range and the value together, clamped as SetMin, SetMax and SetValue clamp them, without
  // raising Change: for a program that shows on the bar a position it already holds, so that
  // Change tells only of moves that come from elsewhere (the user, or a SetValue).
  void Mirror(int min, int max, int value);
  int SmallChange();
  void SetSmallChange(int v);
  int LargeChange();
  void SetLargeChange(int v);

  // A frame bar ignores program moves.
  void SetLeft(int v) override;
  void SetTop(int v) override;
  void SetWidth(int v) override;
  void SetHeight(int v) override;

  void Reset() override;
  void Draw(const Canvas& c, const DrawContext& ctx) override;
  bool HandleKey(const KeyEvent& k) override;
  void HandleMouse(const MouseEvent& m) override;
  bool HandleWheel(int steps, bool horizontal) override;
  bool ClicksOnRelease() const override { return false; }
  FrameLine OnFrameLine() const override;

  // Steps the value as the user does: by SmallChange (arrows) or LargeChange (the track).
  void Step(int delta);
  // Length of the bar in cells along its direction (for drawing and hit testing); on a frame
  // line, the cells between the line's corners.
  int Length() const;

 private:
  int Lo() const { return min_ < max_ ? min_ : max_; }
  int Hi() const { return min_ < max_ ? max_ : min_; }
  void Assign(int v);    // clamps, stores, raises Change on a real change
  int ThumbPos() const;  // cell of the thumb, 1 .. Length()-2
  int ValueAt(int cell) const;
  int value_ = 0, min_ = 0, max_ = 32767, small_ = 1, large_ = 1;
  bool dragging_ = false;
};

}  // namespace ui
