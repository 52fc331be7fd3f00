#include "ui/form.h"

#include <algorithm>
#include <cctype>

#include "ui/application.h"
#include "ui/command_button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"
#include "ui/text_box.h"

namespace ui {
namespace {

// The smallest frame a user can drag a window to: the title bar's boxes and two rows.
constexpr int kMinWidth = 12;
constexpr int kMinHeight = 2;

bool IsLabel(const Control& c) { return c.Kind() == ControlKind::kLabel; }

bool IsFrameBar(const Control& c) {
  return (c.Kind() == ControlKind::kHScrollBar || c.Kind() == ControlKind::kVScrollBar) &&
         static_cast<const ScrollBar&>(c).OnFrame();
}

}  // namespace

Form::Form(Application& app, FormDesign design) : app_(app), design_(std::move(design)) {
  app_.Register(*this);
}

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

int Form::Left() { EnsureLoaded(); return left_; }
int Form::Top() { EnsureLoaded(); return top_; }
int Form::Width() { EnsureLoaded(); return width_; }
int Form::Height() { EnsureLoaded(); return height_; }

void Form::SetLeft(int v) { EnsureLoaded(); left_ = v; Invalidate(); }
void Form::SetTop(int v) { EnsureLoaded(); top_ = v; Invalidate(); }
void Form::SetWidth(int v) { EnsureLoaded(); Move(left_, top_, v, height_); }
void Form::SetHeight(int v) { EnsureLoaded(); Move(left_, top_, width_, v); }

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
  width = std::max(width, kMinWidth);
  height = std::max(height, kMinHeight);
  bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  if (resized) RaiseResize();
}

std::string Form::Caption() { EnsureLoaded(); return caption_; }
void Form::SetCaption(std::string c) { EnsureLoaded(); caption_ = std::move(c); Invalidate(); }

bool Form::Visible() { EnsureLoaded(); return visible_; }
void Form::SetVisible(bool v) {
  if (v) Show(); else Hide();
}

int Form::BackColor() { EnsureLoaded(); return backColor_; }
void Form::SetBackColor(int c) {
  EnsureLoaded();
  if (!IsColor(c)) return;
  backColor_ = c;
  Invalidate();
}
int Form::ForeColor() { EnsureLoaded(); return foreColor_; }
void Form::SetForeColor(int c) {
  EnsureLoaded();
  if (!IsColor(c)) return;
  foreColor_ = c;
  Invalidate();
}

std::string Form::Tag() { EnsureLoaded(); return tag_; }
void Form::SetTag(std::string t) { EnsureLoaded(); tag_ = std::move(t); }

int Form::WindowState() { EnsureLoaded(); return windowState_; }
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
  std::stable_sort(stops.begin(), stops.end(),
                   [](Control* a, Control* b) { return a->tabIndex_ < b->tabIndex_; });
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

void Form::DrawFrame(CellGrid& grid, const Rect& r, bool active, const int* settings) {
  Canvas c(grid, Rect{0, 0, grid.Width(), grid.Height()}, r.x, r.y);
  int frameFg = settings[active ? kSetFrameActive : kSetFrameInactive];
  c.Box(0, 0, r.w, r.h, 2, frameFg, backColor_);
  // The title bar is the top frame line between the corners.
  int titleFg = settings[active ? kSetTitleForeActive : kSetTitleForeInactive];
  int titleBg = settings[active ? kSetTitleBackActive : kSetTitleBackInactive];
  int inner = r.w - 2;
  if (inner <= 0) return;
  c.Fill(1, 0, inner, 1, ' ', titleFg, titleBg);
  int left = 1, right = r.w - 1;  // free span [left, right)
  if (design_.controlBox && inner >= 3) {
    c.Text(1, 0, "[\xFE]", titleFg, titleBg);
    left = 4;
  }
  if (design_.maxButton && right - left >= 3) {
    c.Text(right - 3, 0, windowState_ == 2 ? "[\x12]" : "[\x18]", titleFg, titleBg);
    right -= 3;
  }
  if (design_.minButton && right - left >= 3) {
    c.Text(right - 3, 0, "[\x19]", titleFg, titleBg);
    right -= 3;
  }
  int span = right - left - 2;
  if (span <= 0 || caption_.empty()) return;
  std::string cap = caption_.size() > static_cast<size_t>(span) ? caption_.substr(0, static_cast<size_t>(span)) : caption_;
  int x = left + 1 + (span - static_cast<int>(cap.size())) / 2;
  c.Text(x, 0, cap, titleFg, titleBg);
}

void Form::DrawMinimized(CellGrid& grid, const Rect& r, bool active, const int* settings) {
  Canvas c(grid, Rect{0, 0, grid.Width(), grid.Height()}, r.x, r.y);
  int fg = settings[active ? kSetTitleForeActive : kSetTitleForeInactive];
  int bg = settings[active ? kSetTitleBackActive : kSetTitleBackInactive];
  c.Fill(0, 0, r.w, 1, ' ', fg, bg);
  c.Put(0, 0, '[', fg, bg);
  c.Put(r.w - 1, 0, ']', fg, bg);
  c.Text(1, 0, caption_.substr(0, static_cast<size_t>(std::max(0, r.w - 2))), fg, bg);
}

void Form::Draw(CellGrid& grid, bool active, const int* settings) {
  Rect r = ScreenRect();
  if (windowState_ == 1) {
    DrawMinimized(grid, r, active, settings);
    return;
  }
  Rect screen{0, 0, grid.Width(), grid.Height()};
  Canvas whole(grid, screen, r.x, r.y);
  whole.Fill(0, 0, r.w, r.h, ' ', foreColor_, backColor_);
  bool framed = design_.borderStyle != 0;
  if (framed) DrawFrame(grid, r, active, settings);
  int inset = framed ? 1 : 0;
  Rect innerRect{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
  Canvas inner(grid, screen.Intersect(innerRect), innerRect.x, innerRect.y);

  DrawContext ctx;
  ctx.formActive = active;
  ctx.accessKeyColor = settings[kSetAccessKey];
  ctx.settings = settings;
  Control* focus = active ? focused_ : nullptr;

  auto drawOne = [&](Control& c) {
    if (!c.visible_ || IsFrameBar(c)) return;
    Rect clip = innerRect;
    for (Control* p = c.container_; p; p = p->container_) {
      if (!p->visible_) return;
      Rect pr = ControlRect(*p);
      int in = p->InnerInset();
      clip = clip.Intersect(Rect{innerRect.x + pr.x + in, innerRect.y + pr.y + in, pr.w - 2 * in, pr.h - 2 * in});
    }
    Rect cr = ControlRect(c);
    Rect area{innerRect.x + cr.x, innerRect.y + cr.y, cr.w, cr.h};
    Canvas cc(grid, screen.Intersect(clip).Intersect(area), area.x, area.y);
    ctx.focused = (&c == focus);
    c.Draw(cc, ctx);
  };
  // Labels lie beneath the windowed controls; a container's children are drawn after it.
  for (auto& c : controls_)
    if (IsLabel(*c) && !c->container_) drawOne(*c);
  for (auto& c : controls_)
    if (!IsLabel(*c) && !c->container_) drawOne(*c);
  for (auto& c : controls_)
    if (c->container_) drawOne(*c);

  if (!framed) return;
  for (auto& c : controls_) {
    if (!IsFrameBar(*c) || !c->visible_) continue;
    auto& bar = static_cast<ScrollBar&>(*c);
    ctx.focused = (&bar == focus);
    if (bar.Horizontal()) {
      bar.frameLength_ = std::max(0, r.w - 2);
      Canvas bc(grid, screen.Intersect(Rect{r.x + 1, r.y + r.h - 1, bar.frameLength_, 1}), r.x + 1, r.y + r.h - 1);
      bar.Draw(bc, ctx);
    } else {
      bar.frameLength_ = std::max(0, r.h - 2);
      Canvas bc(grid, screen.Intersect(Rect{r.x + r.w - 1, r.y + 1, 1, bar.frameLength_}), r.x + r.w - 1, r.y + 1);
      bar.Draw(bc, ctx);
    }
  }
}

// ---- Keys ----

int KeyCodeOf(const KeyEvent& k) {
  switch (k.key) {
    case Key::kTab: return 9;
    case Key::kEnter: return 13;
    case Key::kEscape: return 27;
    case Key::kBackspace: return 8;
    case Key::kPageUp: return 33;
    case Key::kPageDown: return 34;
    case Key::kEnd: return 35;
    case Key::kHome: return 36;
    case Key::kLeft: return 37;
    case Key::kUp: return 38;
    case Key::kRight: return 39;
    case Key::kDown: return 40;
    case Key::kInsert: return 45;
    case Key::kDelete: return 46;
    case Key::kChar: {
      int ch = k.ch;
      if (ch == ' ') return 32;
      if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
      if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
      return 0;
    }
    default:
      if (k.key >= Key::kF1 && k.key <= Key::kF12)
        return 112 + (static_cast<int>(k.key) - static_cast<int>(Key::kF1));
      return 0;
  }
}

int KeyAsciiOf(const KeyEvent& k) {
  switch (k.key) {
    case Key::kTab: return 9;
    case Key::kEnter: return 13;
    case Key::kEscape: return 27;
    case Key::kBackspace: return 8;
    case Key::kChar:
      if (k.Has(kAlt)) return -1;
      if (k.Has(kCtrl)) {
        int ch = std::tolower(k.ch);
        return ch >= 'a' && ch <= 'z' ? ch - 'a' + 1 : -1;
      }
      return k.ch;
    default: return -1;
  }
}

void Form::PressButton(Control& c) {
  if (!c.visible_ || !c.enabled_) return;
  if (c.OnClick) c.OnClick();
}

void Form::RaiseKeyEvents(Control& target, const KeyEvent& k) {
  unsigned gen = loadGeneration_;
  auto gone = [&] { return !loaded_ || gen != loadGeneration_; };
  int ascii = KeyAsciiOf(k);
  if (ascii >= 0 && target.OnKeyPress) {
    target.OnKeyPress(ascii);
    if (gone()) return;
  }
  target.HandleKey(k);
  if (gone()) return;
  int code = KeyCodeOf(k);
  if (code > 0 && target.OnKeyUp) {
    int shift = (k.Has(kShift) ? 1 : 0) | (k.Has(kCtrl) ? 2 : 0) | (k.Has(kAlt) ? 4 : 0);
    target.OnKeyUp(code, shift);
  }
}

void Form::HandleKey(const KeyEvent& k) {
  EnsureFocus();
  // Access keys: Alt + the letter after "&".
  if (k.key == Key::kChar && k.Has(kAlt) && !k.Has(kCtrl)) {
    char letter = static_cast<char>(std::toupper(k.ch));
    for (auto& c : controls_) {
      if (!Focusable(*c) && !(IsLabel(*c) && c->visible_)) continue;
      if (c->AccessKey() != letter || letter == 0) continue;
      if (c->Kind() == ControlKind::kCommandButton) {
        SetFocused(c.get());
        PressButton(*c);
      } else if (IsLabel(*c)) {
        // A label's access key moves to the control that follows it in the tab order.
        Control* next = nullptr;
        for (auto& o : controls_)
          if (Focusable(*o) && o->tabIndex_ > c->tabIndex_ && (!next || o->tabIndex_ < next->tabIndex_))
            next = o.get();
        if (next) SetFocused(next);
      } else {
        SetFocused(c.get());
      }
      return;
    }
    return;
  }
  if (k.key == Key::kTab && !k.Has(kCtrl) && !k.Has(kAlt)) {
    if (FocusNext(k.Has(kShift))) return;
  }
  if (k.key == Key::kEnter && !k.Has(kCtrl)) {
    if (focused_ && focused_->Kind() == ControlKind::kCommandButton) {
      PressButton(*focused_);
      return;
    }
    for (auto& c : controls_) {
      if (c->Kind() == ControlKind::kCommandButton && static_cast<CommandButton&>(*c).Default() &&
          Focusable(*c)) {
        PressButton(*c);
        return;
      }
    }
  }
  if (k.key == Key::kEscape) {
    for (auto& c : controls_) {
      if (c->Kind() == ControlKind::kCommandButton && static_cast<CommandButton&>(*c).Cancel() &&
          Focusable(*c)) {
        PressButton(*c);
        return;
      }
    }
  }
  if (focused_) RaiseKeyEvents(*focused_, k);
}

}  // namespace ui
