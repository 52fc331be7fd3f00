// SPDX-License-Identifier: MIT
#include "ui/form.h"

#include <algorithm>
#include <cctype>

#include "mouse_capture.h"
#include "ui/application.h"
#include "ui/command_button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"
#include "ui/text_box.h"

namespace ui {
// Runs a window's life from its design: loading, showing, sizing, focus and hit testing. The form
// registers with the application for as long as the object exists, but its state is filled in by
// EnsureLoaded at first use, so even reading a property can load it and run onLoad. Handlers may
// unload or reload the form while a method is still at work, and loadGeneration_ lets Show, Unload
// and the modal loop notice that. Positions and sizes are kept for the normal state; ScreenRect
// gives the area really taken when maximized or minimized. Changes only mark the screen for
// repainting through the application.
Form::Form(Application& app, FormDesign design) : app_(app), design_(std::move(design)) { app_.Register(*this); }

Form::~Form() { app_.Unregister(*this); }

Control& Form::AddControl(const ControlDesign& d) {
  std::unique_ptr<Control> c;
  switch (d.kind) {
    case ControlKind::kPictureBox: c = std::make_unique<PictureBox>(*this, d); break;
    case ControlKind::kCommandButton: c = std::make_unique<CommandButton>(*this, d); break;
    case ControlKind::kHScrollBar:
    case ControlKind::kVScrollBar: c = std::make_unique<ScrollBar>(*this, d); break;
    case ControlKind::kListBox: c = std::make_unique<ListBox>(*this, d); break;
    case ControlKind::kTextBox: c = std::make_unique<TextBox>(*this, d); break;
    case ControlKind::kLabel: c = std::make_unique<Label>(*this, d); break;
    case ControlKind::kCheckBox: c = std::make_unique<CheckBox>(*this, d); break;
  }
  // The list owns the controls through pointers, so the returned reference stays good when later
  // additions make the list grow.
  controls_.push_back(std::move(c));
  // A control may come before its container in the form's order; link every pending one.
  for (auto& child : controls_) {
    if (child->Design().container.empty() || child->Container()) continue;
    for (auto& other : controls_)
      if (other->Name() == child->Design().container && other.get() != child.get()) child->SetContainer(other.get());
  }
  return *controls_.back();
}

// Controls may share a name and differ by index, so both must match; null means there is none.
Control* Form::FindControl(std::string_view name, int index) {
  EnsureLoaded();
  for (auto& c : controls_)
    if (c->Name() == name && c->Index() == index) return c.get();
  return nullptr;
}

// Lifetime

void Form::EnsureLoaded() {
  if (loaded_) return;
  // Set before anything else, because the reset and onLoad may use accessors that call
  // EnsureLoaded again; they would recurse otherwise.
  loaded_ = true;
  visible_ = false;
  modal_ = false;
  shownSinceLoad_ = false;
  screenHidden_ = false;
  left_ = design_.left;
  top_ = design_.top;
  width_ = design_.width;
  height_ = design_.height;
  unfitted_.reset();
  caption_ = design_.caption;
  tag_ = design_.tag;
  backColor_ = design_.backColor;
  foreColor_ = design_.foreColor;
  windowState_ = design_.windowState;
  focused_ = nullptr;
  keyMove_ = KeyMove::kNone;
  capture_.reset();
  // Tells this load from earlier ones, so a caller can see that the form was unloaded and loaded
  // again in between.
  ++loadGeneration_;
  // The controls are back at their design values and the application lists the form before onLoad
  // runs, so the handler's changes stick.
  for (auto& c : controls_) c->Reset();
  app_.FormLoaded(*this);
  if (onLoad) onLoad();
}

// Loads, shows and focuses the form. A modal call returns only after the nested event loop ends,
// when the form is hidden, unloaded or loaded anew.
void Form::Show(bool modal) {
  EnsureLoaded();
  unsigned gen = loadGeneration_;
  visible_ = true;
  screenHidden_ = false;
  if (modal) modal_ = true;  // so it goes above the windows it blocks
  app_.FormShown(*this);
  EnsureFocus();
  if (!shownSinceLoad_) {
    // The first showing after a load lays the window out, as a size change would.
    shownSinceLoad_ = true;
    RaiseResize();
    // The resize handler may have hidden, unloaded or reloaded the form; going on would start a
    // modal loop for a showing that is over.
    if (!loaded_ || gen != loadGeneration_ || !visible_) return;
  }
  BringTitleBarOnScreen();
  Invalidate();
  if (modal) app_.RunModal(*this);
}

// Keeps the form loaded with its contents, and a modal loop waiting on it ends.
void Form::Hide() {
  EnsureLoaded();
  if (!visible_) return;
  visible_ = false;
  app_.FormHidden(*this);
}

// Returns false only when the handler sets cancel to a nonzero value; a form that isn't loaded
// counts as done.
bool Form::Unload() {
  if (!loaded_) return true;
  unsigned gen = loadGeneration_;
  int cancel = 0;
  if (onUnload) onUnload(cancel);
  if (cancel != 0) return false;
  if (!loaded_ || gen != loadGeneration_) return true;  // the handler unloaded it already
  loaded_ = false;
  visible_ = false;
  focused_ = nullptr;
  keyMove_ = KeyMove::kNone;
  // Content (list items, text) goes with the form; the next load starts from the design anyway.
  for (auto& c : controls_) c->Reset();
  app_.FormUnloaded(*this);
  return true;
}

// Runs the handler but ignores its cancel value, so the form is unloaded in any case.
void Form::UnloadNow() {
  if (!loaded_) return;
  int cancel = 0;
  if (onUnload) onUnload(cancel);
  loaded_ = false;
  visible_ = false;
  focused_ = nullptr;
  keyMove_ = KeyMove::kNone;
  app_.FormUnloaded(*this);
}

// Properties

int Form::Left() {
  EnsureLoaded();
  return left_;
}
int Form::Top() {
  EnsureLoaded();
  return top_;
}
int Form::Width() {
  EnsureLoaded();
  return width_;
}
int Form::Height() {
  EnsureLoaded();
  return height_;
}

void Form::SetLeft(int v) {
  EnsureLoaded();
  // An explicit placement replaces the one FitOnScreen remembered, so a later screen resize won't
  // bring the old one back.
  unfitted_.reset();
  left_ = v;
  Invalidate();
}
void Form::SetTop(int v) {
  EnsureLoaded();
  unfitted_.reset();
  top_ = v;
  Invalidate();
}
void Form::SetWidth(int v) {
  EnsureLoaded();
  // Goes through Move for its clamping to zero and its resize handler.
  Move(left_, top_, v, height_);
}
void Form::SetHeight(int v) {
  EnsureLoaded();
  Move(left_, top_, width_, v);
}

void Form::Move(int left, int top, int width, int height) {
  EnsureLoaded();
  width = std::max(width, 0);
  height = std::max(height, 0);
  bool resized = width != width_ || height != height_;
  unfitted_.reset();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  // In the other states the stored size isn't the one on screen, so a change to it is no resize
  // yet.
  if (resized && windowState_ == ui::WindowState::kNormal) RaiseResize();
}

void Form::UserMoveResize(int left, int top, int width, int height) {
  width = std::max(width, kMinUserWidth);
  height = std::max(height, kMinUserHeight);
  // At least one cell of the title bar stays on the screen, to drag the window back by.
  left = std::clamp(left, 1 - width, std::max(app_.Width() - 1, 1 - width));
  // On a screen 80 by 25, a window 20 wide may have its left edge from -19 to 79 and its top from
  // 0 to 24. The inner max keeps the upper bound from dropping below the lower one, which clamp
  // requires.
  top = std::clamp(top, 0, std::max(app_.Height() - 1, 0));
  Move(left, top, width, height);
}

void Form::BringTitleBarOnScreen() {
  if (windowState_ != ui::WindowState::kNormal) return;
  const int w = app_.Width(), h = app_.Height();
  const bool titleOnScreen = top_ >= 0 && top_ < h && left_ < w && left_ + width_ > 0 && left_ >= 0;
  if (titleOnScreen) return;
  // Moved, not sized: as far onto the screen as it goes, its title bar from the left edge if it
  // is wider than the screen.
  left_ = std::clamp(left_, 0, std::max(w - width_, 0));
  // On 25 rows, a window 10 high at row 30 moves up to row 15; one taller than the screen starts
  // at row 0.
  top_ = std::clamp(top_, 0, std::max(h - height_, 0));
  Invalidate();
}

std::string Form::Caption() {
  EnsureLoaded();
  return caption_;
}
void Form::SetCaption(std::string c) {
  EnsureLoaded();
  caption_ = std::move(c);
  Invalidate();
}

void Form::SetFrameNote(std::string note) {
  if (note == frameNote_) return;
  frameNote_ = std::move(note);
  Invalidate();
}

// Gives the cells the note takes in the frame, two more than its bytes, or 0 if it isn't shown. In
// a window 30 wide a note of 5 takes 7, leaving 30 - 2 - 7 = 21 for the bar; if less than
// kMinFrameBar were left, the note gives way.
int Form::FrameNoteCells() const {
  if (frameNote_.empty() || Inset() == 0 || windowState_ == ui::WindowState::kMinimized) return 0;
  const int cells = static_cast<int>(frameNote_.size()) + 2;
  return ScreenRect().w - 2 - cells >= kMinFrameBar ? cells : 0;
}

// Length between the corners; the note shortens the horizontal line but not the right one.
int Form::FrameLineLength(FrameLine line) const {
  const Rect r = ScreenRect();
  if (line == FrameLine::kRight) return std::max(0, r.h - 2);
  return std::max(0, r.w - 2 - FrameNoteCells());
}

void Form::SetCaptionEncoding(charset::Encoding encoding) {
  captionEncoding_ = encoding;
  Invalidate();
}

bool Form::Visible() {
  EnsureLoaded();
  return visible_;
}
void Form::SetVisible(bool v) {
  if (v)
    Show();
  else
    Hide();
}

int Form::BackColor() {
  EnsureLoaded();
  return backColor_;
}
void Form::SetBackColor(int c) {
  EnsureLoaded();
  if (!IsColor(c)) return;
  backColor_ = c;
  Invalidate();
}
int Form::ForeColor() {
  EnsureLoaded();
  return foreColor_;
}
void Form::SetForeColor(int c) {
  EnsureLoaded();
  if (!IsColor(c)) return;
  foreColor_ = c;
  Invalidate();
}

std::string Form::Tag() {
  EnsureLoaded();
  return tag_;
}
void Form::SetTag(std::string t) {
  EnsureLoaded();
  tag_ = std::move(t);
}

ui::WindowState Form::WindowState() {
  EnsureLoaded();
  return windowState_;
}
void Form::SetWindowState(ui::WindowState s) {
  EnsureLoaded();
  if (s == windowState_) return;
  windowState_ = s;
  Invalidate();
  // The position and size fields stay as they were, so going back to normal restores the window,
  // but the inner area has changed.
  RaiseResize();
}

int Form::ScaleWidth() {
  EnsureLoaded();
  if (windowState_ == ui::WindowState::kMinimized) return 0;
  // Measured from ScreenRect, so a maximized form reports the screen's size less its frame.
  return std::max(0, ScreenRect().w - 2 * Inset());
}

int Form::ScaleHeight() {
  EnsureLoaded();
  if (windowState_ == ui::WindowState::kMinimized) return 0;
  return std::max(0, ScreenRect().h - 2 * Inset());
}

Control* Form::ActiveControl() {
  EnsureLoaded();
  // The stored focus may point to a control that has since been hidden or disabled.
  EnsureFocus();
  return focused_;
}

Rect Form::ScreenRect() const {
  if (windowState_ == ui::WindowState::kMaximized) return {0, 0, app_.Width(), app_.Height()};
  if (windowState_ == ui::WindowState::kMinimized) {
    // Minimized windows line up along the bottom row of the screen, in the order they were made.
    int x = 0;
    for (const Form* f : app_.Registered()) {
      if (f == this) break;
      // Each one is 20 cells wide with a gap of one, so the third starts at column 42.
      if (f->Shown() && f->windowState_ == ui::WindowState::kMinimized) x += 21;
    }
    return {x, app_.Height() - 1, 20, 1};
  }
  return {left_, top_, width_, height_};
}

void Form::Invalidate() { app_.Invalidate(); }

void Form::RaiseResize() {
  if (onResize) onResize();
}

// The application has its new size already, which is why the old one is passed in. The loaded
// state is tested anew at each step because the resize handler may unload the form.
void Form::ScreenResized(int oldWidth, int oldHeight) {
  if (loaded_ && windowState_ == ui::WindowState::kMaximized) RaiseResize();
  if (loaded_ && windowState_ == ui::WindowState::kNormal) FitOnScreen(oldWidth, oldHeight);
  if (loaded_ && visible_) BringTitleBarOnScreen();
}

// Shrinks or moves a window to the new screen and remembers where it was. Going from 80x25 to
// 60x20, a sizable window at (30, 5) of 40x15 moves to (20, 5); back at 80x25 the remembered
// rectangle fits again and is restored.
void Form::FitOnScreen(int oldWidth, int oldHeight) {
  const Rect wanted = unfitted_.value_or(Rect{left_, top_, width_, height_});
  auto fits = [&](int w, int h) {
    return wanted.x >= 0 && wanted.y >= 0 && wanted.x + wanted.w <= w && wanted.y + wanted.h <= h;
  };
  // A window the user put partly off the screen stays where it is (its title bar kept on it).
  if (!unfitted_ && !fits(oldWidth, oldHeight)) return;
  const int w = app_.Width(), h = app_.Height();
  Rect r = wanted;
  if (!fits(w, h)) {
    // A fixed dialog keeps its size; a sizable window becomes no larger than the screen.
    if (design_.borderStyle == BorderStyle::kSizable) {
      r.w = std::min(r.w, w);
      r.h = std::min(r.h, h);
    }
    r.x = std::clamp(r.x, 0, std::max(w - r.w, 0));
    r.y = std::clamp(r.y, 0, std::max(h - r.h, 0));
  }
  Move(r.x, r.y, r.w, r.h);
  // Has to follow Move, which clears the remembered rectangle.
  if (!fits(w, h)) unfitted_ = wanted;
}

// Focus

bool Form::Focusable(const Control& c) const {
  if (!c.IsVisible() || !c.IsEnabled() || !c.CanFocus()) return false;
  // A control inside a hidden container isn't on screen, at whatever depth, even if its own flag
  // says visible.
  for (Control* p = c.Container(); p; p = p->Container())
    if (!p->IsVisible()) return false;
  return true;
}

// Stores the control untested, and null clears the focus.
void Form::SetFocused(Control* c) {
  if (focused_ == c) return;
  focused_ = c;
  Invalidate();
}

// Keeps a focus that is still usable, even on a control that is no tab stop. Otherwise the lowest
// tab order wins, and the control added first among equals.
void Form::EnsureFocus() {
  if (focused_ && Focusable(*focused_)) return;
  focused_ = nullptr;
  Control* best = nullptr;
  for (auto& c : controls_) {
    if (!Focusable(*c) || !c->IsTabStop()) continue;
    if (!best || c->TabOrder() < best->TabOrder()) best = c.get();
  }
  focused_ = best;
}

// Moves along the tab stops and wraps at the ends. False means there was nowhere to go: no stop,
// or just the one already focused.
bool Form::FocusNext(bool backward) {
  EnsureFocus();
  std::vector<Control*> stops;
  for (auto& c : controls_)
    if (Focusable(*c) && c->IsTabStop()) stops.push_back(c.get());
  // A stable sort keeps controls with equal tab order in the order they were added.
  std::stable_sort(stops.begin(), stops.end(), [](Control* a, Control* b) { return a->TabOrder() < b->TabOrder(); });
  if (stops.empty()) return false;
  if (stops.size() == 1 && stops[0] == focused_) return false;
  auto it = std::find(stops.begin(), stops.end(), focused_);
  size_t n = stops.size();
  size_t i;
  // The focus is on no tab stop, or nowhere, so start from the end that fits the direction.
  if (it == stops.end()) {
    i = backward ? n - 1 : 0;
  } else {
    size_t cur = static_cast<size_t>(it - stops.begin());
    // Adding n before subtracting keeps the unsigned index from wrapping: with 3 stops, back from
    // 0 gives (0 + 3 - 1) % 3 = 2.
    i = backward ? (cur + n - 1) % n : (cur + 1) % n;
  }
  SetFocused(stops[i]);
  return true;
}

// Geometry and drawing

Rect Form::ControlRect(const Control& c) const {
  Rect r = c.Bounds();
  // Bounds are relative to the container, so each level adds its position and inner inset: a
  // control at (2, 1) in a container at (10, 5) with inset 1 lands at (13, 7) in the form's inner
  // area.
  for (Control* p = c.Container(); p; p = p->Container()) {
    r.x += p->Bounds().x + p->InnerInset();
    r.y += p->Bounds().y + p->InnerInset();
  }
  return r;
}

std::optional<std::pair<int, int>> Form::CaretCell() const {
  if (windowState_ == ui::WindowState::kMinimized || !focused_ || !focused_->IsVisible()) return std::nullopt;
  auto caret = focused_->Caret();
  if (!caret) return std::nullopt;
  Rect fr = ScreenRect();
  Rect cr = ControlRect(*focused_);
  // Adds up the form's place on screen, its frame, the control and the caret's place within it.
  return std::make_pair(fr.x + Inset() + cr.x + caret->first, fr.y + Inset() + cr.y + caret->second);
}

Control* Form::ControlAt(int x, int y) {
  // Topmost first: the reverse of the drawing order (windowed controls above labels).
  auto hit = [&](Control& c) {
    // Controls set on a frame line are left out of this search.
    if (!c.IsVisible() || c.OnFrameLine() != FrameLine::kNone) return false;
    for (Control* p = c.Container(); p; p = p->Container())
      if (!p->IsVisible()) return false;
    return ControlRect(c).Contains(x, y);
  };
  // Two passes, so that a windowless control is found only where no windowed one is hit, whatever
  // order they were added in.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (!(*it)->Windowless() && hit(**it)) return it->get();
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->Windowless() && hit(**it)) return it->get();
  return nullptr;
}

}  // namespace ui
