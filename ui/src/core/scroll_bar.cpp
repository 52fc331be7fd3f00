// SPDX-License-Identifier: MIT
#include "ui/scroll_bar.h"

#include <algorithm>

#include "scroll_track.h"
#include "ui/form.h"

namespace ui {

// Reset() reads design_, so the base class must have taken the design first. The qualified name
// says which Reset() runs, as a constructor does not reach an override in a derived class.
ScrollBar::ScrollBar(Form& form, ControlDesign design) : Control(form, std::move(design)) { ScrollBar::Reset(); }

void ScrollBar::Reset() {
  Control::Reset();
  min_ = design_.min;
  max_ = design_.max;
  // Changes below 1 are raised to 1, here and in the setters, so a step cannot stand still or run
  // backwards.
  small_ = std::max(1, design_.smallChange);
  large_ = std::max(1, design_.largeChange);
  value_ = std::clamp(design_.value, Lo(), Hi());
  dragging_ = false;
}

int ScrollBar::Value() {
  Load();
  return value_;
}
void ScrollBar::SetValue(int v) {
  Load();
  Assign(v);
}
int ScrollBar::Min() {
  Load();
  return min_;
}
int ScrollBar::Max() {
  Load();
  return max_;
}
int ScrollBar::SmallChange() {
  Load();
  return small_;
}
int ScrollBar::LargeChange() {
  Load();
  return large_;
}
void ScrollBar::SetSmallChange(int v) {
  Load();
  small_ = std::max(1, v);
}
void ScrollBar::SetLargeChange(int v) {
  Load();
  large_ = std::max(1, v);
}

void ScrollBar::SetMin(int v) {
  Load();
  min_ = v;
  // Needed apart from Assign(), which returns early if the value still fits, though the thumb may
  // have to move. If the new limit pushes the value, Assign() also calls onChange: value 5 with a
  // minimum raised to 10 becomes 10.
  Invalidate();
  Assign(value_);
}

void ScrollBar::SetMax(int v) {
  Load();
  max_ = v;
  Invalidate();
  Assign(value_);
}

// Takes range and value together, so the value is never clamped to a half-updated range, and does
// not call onChange, unlike the setters.
void ScrollBar::Mirror(int min, int max, int value) {
  Load();
  min_ = min;
  max_ = max;
  value_ = std::clamp(value, Lo(), Hi());
  Invalidate();
}

// The value is stored before onChange runs, so the handler sees the new one. An unchanged value
// returns early, which also ends the recursion when a handler sets the same value again.
void ScrollBar::Assign(int v) {
  v = std::clamp(v, Lo(), Hi());
  if (v == value_) return;
  value_ = v;
  Invalidate();
  if (onChange) onChange();
}

// A step past an end stops there: 98 plus 10 in a range up to 100 gives 100, and a further step
// changes nothing.
void ScrollBar::Step(int delta) {
  long v = static_cast<long>(value_) + delta;
  Assign(static_cast<int>(std::clamp<long>(v, Lo(), Hi())));
}

// A bar on the form's frame ignores all four position and size setters; its length comes from the
// form instead.
void ScrollBar::SetLeft(int v) {
  if (!OnFrame()) Control::SetLeft(v);
}
void ScrollBar::SetTop(int v) {
  if (!OnFrame()) Control::SetTop(v);
}
void ScrollBar::SetWidth(int v) {
  if (!OnFrame()) Control::SetWidth(v);
}
void ScrollBar::SetHeight(int v) {
  if (!OnFrame()) Control::SetHeight(v);
}

FrameLine ScrollBar::OnFrameLine() const {
  if (!OnFrame()) return FrameLine::kNone;
  return Horizontal() ? FrameLine::kBottom : FrameLine::kRight;
}

int ScrollBar::Length() const {
  if (!OnFrame()) return Horizontal() ? width_ : height_;
  return form_.FrameLineLength(Horizontal() ? FrameLine::kBottom : FrameLine::kRight);
}

int ScrollBar::ThumbPos() const { return ThumbCell(value_, Lo(), Hi(), Length()); }

int ScrollBar::ValueAt(int cell) const { return static_cast<int>(ValueAtCell(cell, Lo(), Hi(), Length())); }

void ScrollBar::Draw(const Canvas& c, const DrawContext& ctx) {
  int len = Length();
  if (len <= 0) return;
  DrawScrollTrack(c, Horizontal(), 0, 0, len, ThumbPos(), enabled_, backColor_, ctx.settings);
}

// Arrows of both directions work whatever way the bar lies, and a key counts as handled even when
// the value is already at its end.
bool ScrollBar::HandleKey(const KeyEvent& k) {
  switch (k.key) {
    case Key::kLeft:
    case Key::kUp: Step(-small_); return true;
    case Key::kRight:
    case Key::kDown: Step(small_); return true;
    case Key::kPageUp: Step(-large_); return true;
    case Key::kPageDown: Step(large_); return true;
    case Key::kHome: Assign(Lo()); return true;
    case Key::kEnd: Assign(Hi()); return true;
    default: return false;
  }
}

void ScrollBar::HandleMouse(const MouseEvent& m) {
  int along = Horizontal() ? m.x : m.y;
  int len = Length();
  // Comes before the length test, so a drag ends even if the bar has no length left.
  if (m.action == MouseAction::kRelease) {
    dragging_ = false;
    return;
  }
  if (m.action == MouseAction::kDrag) {
    // Only a press on the thumb starts a drag; one begun on an arrow or the track moves nothing
    // further.
    if (dragging_) Assign(ValueAt(along));
    return;
  }
  if (m.action != MouseAction::kPress || len <= 0) return;
  switch (TrackPartAt(along, len, ThumbPos())) {
    case TrackPart::kBackArrow: Step(-small_); break;
    case TrackPart::kForwardArrow: Step(small_); break;
    case TrackPart::kThumb: dragging_ = true; break;
    case TrackPart::kPageBack: Step(-large_); break;
    case TrackPart::kPageForward: Step(large_); break;
  }
}

bool ScrollBar::HandleWheel(int steps, bool) {
  Step(steps * small_);
  return true;
}

}  // namespace ui
