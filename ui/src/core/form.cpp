#include "ui/form.h"

#include <algorithm>
#include <cctype>

#include "form_parts.h"
#include "ui/application.h"
#include "ui/command_button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"
#include "ui/text_box.h"

namespace ui {
Form::Form(Application& app, FormDesign design) : app_(app), design_(std::move(design)) { app_.Register(*this); }

Form::~Form() { app_.Unregister(*this); }

Control& Form::AddControl(ControlDesign d) {
  std::unique_ptr<Control> c;
  switch (d.kind) {
    case ControlKind::kPictureBox: c = std::make_unique<PictureBox>(*this, d); break;
    case ControlKind::kCommandButton: c = std::make_unique<CommandButton>(*this, d); break;
    case ControlKind::kHScrollBar:
    case ControlKind::kVScrollBar: c = std::make_unique<ScrollBar>(*this, d); break;
    case ControlKind::kListBox: c = std::make_unique<ListBox>(*this, d); break;
    case ControlKind::kTextBox: c = std::make_unique<TextBox>(*this, d); break;
    case ControlKind::kLabel: c = std::make_unique<Label>(*this, d); break;
  }
  controls_.push_back(std::move(c));
  // A control may come before its container in the form's order; link every pending one.
  for (auto& child : controls_) {
    if (child->Design().container.empty() || child->container_) continue;
    for (auto& other : controls_)
      if (other->Name() == child->Design().container && other.get() != child.get()) child->container_ = other.get();
  }
  return *controls_.back();
}

Control* Form::FindControl(std::string_view name, int index) {
  EnsureLoaded();
  for (auto& c : controls_)
    if (c->Name() == name && c->Index() == index) return c.get();
  return nullptr;
}

// ---- Lifetime ----

void Form::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  visible_ = false;
  modal_ = false;
  shownSinceLoad_ = false;
  screenHidden_ = false;
  left_ = design_.left;
  top_ = design_.top;
  width_ = design_.width;
  height_ = design_.height;
  caption_ = design_.caption;
  tag_ = design_.tag;
  backColor_ = design_.backColor;
  foreColor_ = design_.foreColor;
  windowState_ = design_.windowState;
  focused_ = nullptr;
  ++loadGeneration_;
  for (auto& c : controls_) c->Reset();
  app_.FormLoaded(*this);
  if (OnLoad) OnLoad();
}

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
    if (!loaded_ || gen != loadGeneration_ || !visible_) return;
  }
  Invalidate();
  if (modal) app_.RunModal(*this);
}

void Form::Hide() {
  EnsureLoaded();
  if (!visible_) return;
  visible_ = false;
  app_.FormHidden(*this);
}

bool Form::Unload() {
  if (!loaded_) return true;
  unsigned gen = loadGeneration_;
  int cancel = 0;
  if (OnUnload) OnUnload(cancel);
  if (cancel != 0) return false;
  if (!loaded_ || gen != loadGeneration_) return true;  // the handler unloaded it already
  loaded_ = false;
  visible_ = false;
  focused_ = nullptr;
  // Content (list items, text) goes with the form; the next load starts from the design anyway.
  for (auto& c : controls_) c->Reset();
  app_.FormUnloaded(*this);
  return true;
}

// ---- Properties ----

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
  left_ = v;
  Invalidate();
}
void Form::SetTop(int v) {
  EnsureLoaded();
  top_ = v;
  Invalidate();
}
void Form::SetWidth(int v) {
  EnsureLoaded();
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
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  if (resized && windowState_ == 0) RaiseResize();
}

void Form::UserMoveResize(int left, int top, int width, int height) {
  Move(left, top, std::max(width, kMinUserWidth), std::max(height, kMinUserHeight));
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

int Form::WindowState() {
  EnsureLoaded();
  return windowState_;
}
void Form::SetWindowState(int s) {
  EnsureLoaded();
  if (s < 0 || s > 2 || s == windowState_) return;
  windowState_ = s;
  Invalidate();
  RaiseResize();
}

int Form::ScaleWidth() {
  EnsureLoaded();
  if (windowState_ == 1) return 0;
  Rect r = ScreenRect();
  return std::max(0, design_.borderStyle != 0 ? r.w - 2 : r.w);
}

int Form::ScaleHeight() {
  EnsureLoaded();
  if (windowState_ == 1) return 0;
  Rect r = ScreenRect();
  return std::max(0, design_.borderStyle != 0 ? r.h - 2 : r.h);
}

Control* Form::ActiveControl() {
  EnsureLoaded();
  EnsureFocus();
  return focused_;
}

Rect Form::ScreenRect() const {
  if (windowState_ == 2) return {0, 0, app_.Width(), app_.Height()};
  if (windowState_ == 1) {
    // Minimized windows line up along the bottom row of the screen, in the order they were made.
    int x = 0;
    for (const Form* f : app_.Registered()) {
      if (f == this) break;
      if (f->loaded_ && f->visible_ && f->windowState_ == 1) x += 21;
    }
    return {x, app_.Height() - 1, 20, 1};
  }
  return {left_, top_, width_, height_};
}

void Form::Invalidate() { app_.Invalidate(); }

void Form::RaiseResize() {
  if (OnResize) OnResize();
}

// ---- Focus ----

bool Form::Focusable(Control& c) const {
  if (!c.visible_ || !c.enabled_ || !c.CanFocus()) return false;
  for (Control* p = c.container_; p; p = p->container_)
    if (!p->visible_) return false;
  return true;
}

void Form::SetFocused(Control* c) {
  if (focused_ == c) return;
  focused_ = c;
  Invalidate();
}

void Form::EnsureFocus() {
  if (focused_ && Focusable(*focused_)) return;
  focused_ = nullptr;
  Control* best = nullptr;
  for (auto& c : controls_) {
    if (!Focusable(*c) || !c->tabStop_) continue;
    if (!best || c->tabIndex_ < best->tabIndex_) best = c.get();
  }
  focused_ = best;
}

bool Form::FocusNext(bool backward) {
  EnsureFocus();
  std::vector<Control*> stops;
  for (auto& c : controls_)
    if (Focusable(*c) && c->tabStop_) stops.push_back(c.get());
  std::stable_sort(stops.begin(), stops.end(), [](Control* a, Control* b) { return a->tabIndex_ < b->tabIndex_; });
  if (stops.empty()) return false;
  if (stops.size() == 1 && stops[0] == focused_) return false;
  auto it = std::find(stops.begin(), stops.end(), focused_);
  size_t n = stops.size();
  size_t i;
  if (it == stops.end()) {
    i = backward ? n - 1 : 0;
  } else {
    size_t cur = static_cast<size_t>(it - stops.begin());
    i = backward ? (cur + n - 1) % n : (cur + 1) % n;
  }
  SetFocused(stops[i]);
  return true;
}

// ---- Geometry and drawing ----

Rect Form::ControlRect(Control& c) const {
  Rect r{c.left_, c.top_, c.width_, c.height_};
  for (Control* p = c.container_; p; p = p->container_) {
    r.x += p->left_ + p->InnerInset();
    r.y += p->top_ + p->InnerInset();
  }
  return r;
}

Control* Form::ControlAt(int x, int y) {
  // Topmost first: the reverse of the drawing order (windowed controls above labels).
  auto hit = [&](Control& c) {
    if (!c.visible_ || IsFrameBar(c)) return false;
    for (Control* p = c.container_; p; p = p->container_)
      if (!p->visible_) return false;
    return ControlRect(c).Contains(x, y);
  };
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (!IsLabel(**it) && hit(**it)) return it->get();
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (IsLabel(**it) && hit(**it)) return it->get();
  return nullptr;
}

}  // namespace ui
