#include "ui/application.h"

#include <algorithm>
#include <limits>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/music.h"
#include "ui/scroll_bar.h"

namespace ui {
namespace {

// Two presses on the same cell within this time make a double click.
constexpr std::int64_t kDoubleClickMs = 500;

constexpr std::array<int, kScreenSettingCount> kDefaultSettings = {
    kRed,    // 0 access-key letter
    kWhite,  // 1 desktop fore
    kBlack,  // 2 frame, active window
    kGrey,   // 3 frame, inactive window
    kBrightWhite,  // 4 title text, active
    kBlue,   // 5 desktop background
    kBlack,  // 6 title text, inactive
    kWhite,  // 7 title background, inactive
    kBrightWhite,  // 8 focused button caption
    kBlue,   // 9 focused button background
    kGrey,   // 10 disabled text
    kBlue,   // 11 selection background
    kBrightWhite,  // 12 selection text
    kGrey,   // 13 scroll bar track
    kBlack,  // 14 scroll bar thumb and arrows
    0,       // 15 window shadow: none
    kBlue,   // 16 title background, active
    kWhite,  // 17 message box background
};

}  // namespace

// What a mouse press started and the following drags and the release continue.
struct Application::Drag {
  enum Kind { kMove, kResize, kControl, kTitleButton } kind = kControl;
  Form* form = nullptr;
  unsigned gen = 0;
  Control* control = nullptr;
  int button = 1;
  int startX = 0, startY = 0;
  Rect startRect;
  bool left = false, right = false, top = false, bottom = false;  // edges being dragged
  char titleButton = 0;  // 'x' close, 'n' minimize, 'm' maximize
  bool doubleClick = false;  // the press was the second of a double click
};

// Moving or sizing the active window from the keyboard (Ctrl+F7, Ctrl+F8).
struct Application::SizeMode {
  Form* form = nullptr;
  bool sizing = false;
};

Application::Application(Backend& backend) : backend_(backend), settings_(kDefaultSettings) {
  width_ = backend_.Width();
  height_ = backend_.Height();
  screen_.Resize(width_, height_);
}

Application::~Application() = default;

// ---- Screen settings ----

int Application::Setting(int index) const {
  if (index < 0 || index >= kScreenSettingCount) return 0;
  return settings_[static_cast<size_t>(index)];
}

void Application::SetSetting(int index, int value) {
  if (index < 0 || index >= kScreenSettingCount) return;
  settings_[static_cast<size_t>(index)] = value;
  Invalidate();
}

void Application::HideAllForms() {
  formsHidden_ = true;
  for (Form* f : zorder_) f->screenHidden_ = f->visible_;
  Invalidate();
  Render();
}

void Application::ShowAllForms() {
  formsHidden_ = false;
  for (Form* f : zorder_) f->screenHidden_ = false;
  Invalidate();
  Render();
}

// ---- Forms ----

void Application::Register(Form& f) { registered_.push_back(&f); }

void Application::Unregister(Form& f) {
  std::erase(registered_, &f);
  std::erase(zorder_, &f);
  std::erase(modalStack_, &f);
  if (drag_ && drag_->form == &f) drag_.reset();
  if (sizeMode_ && sizeMode_->form == &f) sizeMode_.reset();
}

void Application::FormLoaded(Form& f) {
  if (std::find(zorder_.begin(), zorder_.end(), &f) == zorder_.end()) zorder_.insert(zorder_.begin(), &f);
}

void Application::FormUnloaded(Form& f) {
  std::erase(zorder_, &f);
  if (drag_ && drag_->form == &f) drag_.reset();
  if (sizeMode_ && sizeMode_->form == &f) sizeMode_.reset();
  Invalidate();
}

void Application::FormShown(Form& f) {
  std::erase(zorder_, &f);
  // A window shown while a modal window is open goes beneath it, unless it is the modal one.
  auto pos = zorder_.end();
  if (!f.modal_) {
    for (auto it = zorder_.begin(); it != zorder_.end(); ++it)
      if ((*it)->modal_ && (*it)->visible_) { pos = it; break; }
  }
  zorder_.insert(pos, &f);
  Invalidate();
}

void Application::FormHidden(Form&) { Invalidate(); }

int Application::LoadedFormCount() const {
  int n = 0;
  for (Form* f : registered_)
    if (f->loaded_) ++n;
  return n;
}

Form* Application::TopModal() const {
  for (auto it = modalStack_.rbegin(); it != modalStack_.rend(); ++it)
    if ((*it)->loaded_ && (*it)->visible_) return *it;
  return nullptr;
}

Form* Application::ActiveForm() const {
  if (Form* m = TopModal()) return m;
  Form* minimized = nullptr;
  for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
    if (!(*it)->Shown()) continue;
    if ((*it)->windowState_ != 1) return *it;
    if (!minimized) minimized = *it;
  }
  return minimized;
}

void Application::Activate(Form& f) {
  if (TopModal() && TopModal() != &f) return;
  if (!zorder_.empty() && zorder_.back() == &f) return;
  FormShown(f);
}

void Application::UnloadAll() {
  // The end of the program: every form goes, whatever its handlers would prefer.
  for (int guard = 0; guard < 1000 && LoadedFormCount() > 0; ++guard) {
    for (Form* f : std::vector<Form*>(registered_)) {
      if (!f->loaded_) continue;
      int cancel = 0;
      if (f->OnUnload) f->OnUnload(cancel);
      f->loaded_ = false;
      f->visible_ = false;
      f->focused_ = nullptr;
      FormUnloaded(*f);
    }
  }
}

// ---- The event loop ----

void Application::Execute(const std::function<void()>& startup) {
  try {
    if (startup) startup();
    RunUntil([] { return false; });
  } catch (const ProgramExit&) {
    try {
      UnloadAll();
    } catch (const ProgramExit&) {
    }
  }
}

void Application::RunUntil(const std::function<bool()>& done) {
  ++depth_;
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depthGuard{depth_};
  while (LoadedFormCount() > 0 && !done()) {
    auto ev = backend_.NextEvent(false);
    if (!ev) {
      if (dirty_) Render();
      ev = backend_.NextEvent(true);
    }
    if (ev) Dispatch(*ev);
  }
}

void Application::DoEvents() {
  while (auto ev = backend_.NextEvent(false)) Dispatch(*ev);
  if (dirty_) Render();
}

void Application::RunModal(Form& f) {
  f.modal_ = true;
  modalStack_.push_back(&f);
  struct Pop {
    Application& app;
    Form& form;
    ~Pop() {
      std::erase(app.modalStack_, &form);
      form.modal_ = false;
      app.Invalidate();
    }
  } pop{*this, f};
  unsigned gen = f.loadGeneration_;
  RunUntil([&] { return !f.loaded_ || !f.visible_ || f.loadGeneration_ != gen; });
}

void Application::Dispatch(const InputEvent& ev) {
  if (auto* k = std::get_if<KeyEvent>(&ev)) {
    HandleKey(*k);
  } else if (auto* m = std::get_if<MouseEvent>(&ev)) {
    HandleMouse(*m);
  } else if (auto* r = std::get_if<ResizeEvent>(&ev)) {
    HandleResize(r->width, r->height);
  } else if (std::holds_alternative<QuitEvent>(ev)) {
    throw ProgramExit{};
  } else if (std::holds_alternative<RedrawEvent>(ev)) {
    Invalidate();
  } else if (auto* i = std::get_if<InvokeEvent>(&ev)) {
    if (i->fn) i->fn();
  }
}

void Application::Render() {
  screen_.Resize(width_, height_);
  screen_.Fill(Cell{' ', static_cast<std::uint8_t>(settings_[kSetDesktopFore] & 15),
                    static_cast<std::uint8_t>(settings_[kSetDesktopBack] & 15)});
  Form* active = ActiveForm();
  for (Form* f : zorder_) {
    if (!f->Shown() || f->screenHidden_) continue;
    f->Draw(screen_, f == active, settings_.data());
  }
  int cx = -1, cy = -1;
  if (active && active->Shown() && !active->screenHidden_ && active->windowState_ != 1) {
    Control* c = active->focused_;
    if (c && c->visible_) {
      if (auto caret = c->Caret()) {
        Rect fr = active->ScreenRect();
        Rect cr = active->ControlRect(*c);
        int inset = active->design_.borderStyle != 0 ? 1 : 0;
        cx = fr.x + inset + cr.x + caret->first;
        cy = fr.y + inset + cr.y + caret->second;
        if (!screen_.InBounds(cx, cy)) cx = cy = -1;
      }
    }
  }
  backend_.Present(screen_, cx, cy);
  dirty_ = false;
}

void Application::HandleResize(int w, int h) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  screen_.Resize(width_, height_);
  Invalidate();
  // A maximized window follows the screen.
  for (Form* f : std::vector<Form*>(zorder_))
    if (f->loaded_ && f->windowState_ == 2) f->RaiseResize();
}

// ---- Keys ----

bool Application::HandleWindowKey(Form& f, const KeyEvent& k) {
  bool alt = k.Has(kAlt), ctrl = k.Has(kCtrl);
  if (!(alt || ctrl)) {
    if (k.key == Key::kF6 && !TopModal()) {
      // Next window: the bottom one comes to the top.
      for (Form* o : zorder_)
        if (o != &f && o->Shown()) { Activate(*o); return true; }
    }
    return false;
  }
  switch (k.key) {
    case Key::kF4:
      if (alt && f.design_.controlBox) f.RequestClose();
      return alt;
    case Key::kF5:
      if (f.windowState_ != 0) f.SetWindowState(0);
      return true;
    case Key::kF7:
    case Key::kF8:
      if (f.windowState_ != 0 || f.design_.borderStyle == 0) return true;
      if (k.key == Key::kF8 && f.design_.borderStyle != 2) return true;
      sizeMode_ = std::make_unique<SizeMode>(SizeMode{&f, k.key == Key::kF8});
      return true;
    case Key::kF9:
      if (f.design_.minButton) f.SetWindowState(1);
      return true;
    case Key::kF10:
      if (f.design_.maxButton) f.SetWindowState(f.windowState_ == 2 ? 0 : 2);
      return true;
    default:
      return false;
  }
}

void Application::HandleKey(const KeyEvent& k) {
  if (sizeMode_) {
    Form& f = *sizeMode_->form;
    int dx = 0, dy = 0;
    switch (k.key) {
      case Key::kLeft: dx = -1; break;
      case Key::kRight: dx = 1; break;
      case Key::kUp: dy = -1; break;
      case Key::kDown: dy = 1; break;
      case Key::kEnter:
      case Key::kEscape: sizeMode_.reset(); return;
      default: return;
    }
    if (sizeMode_->sizing)
      f.UserMoveResize(f.left_, f.top_, f.width_ + dx, f.height_ + dy);
    else
      f.UserMoveResize(f.left_ + dx, f.top_ + dy, f.width_, f.height_);
    return;
  }
  Form* target = ActiveForm();
  if (!target) return;
  if (HandleWindowKey(*target, k)) return;
  if (target->windowState_ == 1) {
    if (k.key == Key::kEnter) target->SetWindowState(0);
    return;
  }
  target->HandleKey(k);
}

// ---- Mouse ----

Form* Application::FormAt(int x, int y) const {
  for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
    Form* f = *it;
    if (!f->Shown() || f->screenHidden_) continue;
    if (f->ScreenRect().Contains(x, y)) return f;
  }
  return nullptr;
}

void Application::HandleMouse(const MouseEvent& event) {
  MouseEvent m = event;
  if (formsHidden_) return;

  if (m.action == MouseAction::kWheelUp || m.action == MouseAction::kWheelDown) {
    Form* f = FormAt(m.x, m.y);
    if (!f || (TopModal() && f != TopModal()) || f->windowState_ == 1) return;
    int steps = m.action == MouseAction::kWheelUp ? -3 : 3;
    bool horizontal = m.Has(kShift);
    Rect r = f->ScreenRect();
    int inset = f->design_.borderStyle != 0 ? 1 : 0;
    if (Control* c = f->ControlAt(m.x - r.x - inset, m.y - r.y - inset)) {
      if (c->enabled_ && c->HandleWheel(steps, horizontal)) return;
    }
    // Otherwise the window's own frame scroll bar moves.
    for (auto& c : f->controls_) {
      if (c->Kind() != (horizontal ? ControlKind::kHScrollBar : ControlKind::kVScrollBar)) continue;
      auto& bar = static_cast<ScrollBar&>(*c);
      if (!bar.OnFrame() || !bar.visible_ || !bar.enabled_) continue;
      bar.HandleWheel(steps, horizontal);
      return;
    }
    return;
  }

  if (drag_) {
    Drag& d = *drag_;
    if (!d.form->loaded_ || d.form->loadGeneration_ != d.gen) {
      drag_.reset();
      return;
    }
    Form& f = *d.form;
    if (m.action == MouseAction::kDrag || m.action == MouseAction::kMove) {
      int dx = m.x - d.startX, dy = m.y - d.startY;
      if (d.kind == Drag::kMove) {
        f.UserMoveResize(d.startRect.x + dx, d.startRect.y + dy, d.startRect.w, d.startRect.h);
      } else if (d.kind == Drag::kResize) {
        Rect r = d.startRect;
        if (d.right) r.w += dx;
        if (d.bottom) r.h += dy;
        if (d.left) { r.x += dx; r.w -= dx; }
        if (d.top) { r.y += dy; r.h -= dy; }
        f.UserMoveResize(r.x, r.y, r.w, r.h);
      } else if (d.kind == Drag::kControl && d.control) {
        Rect fr = f.ScreenRect();
        Rect cr = f.ControlRect(*d.control);
        int inset = f.design_.borderStyle != 0 ? 1 : 0;
        MouseEvent local = m;
        if (auto* bar = dynamic_cast<ScrollBar*>(d.control); bar && bar->OnFrame()) {
          local.x = bar->Horizontal() ? m.x - fr.x - 1 : 0;
          local.y = bar->Horizontal() ? 0 : m.y - fr.y - 1;
        } else {
          local.x = m.x - fr.x - inset - cr.x;
          local.y = m.y - fr.y - inset - cr.y;
        }
        local.action = MouseAction::kDrag;
        d.control->HandleMouse(local);
      }
      return;
    }
    if (m.action != MouseAction::kRelease) return;
    std::unique_ptr<Drag> done = std::move(drag_);
    if (done->kind == Drag::kTitleButton) {
      Rect r = f.ScreenRect();
      if (m.y != r.y) return;
      int lx = m.x - r.x;
      char hit = 0;
      int right = r.w - 1;
      if (f.design_.controlBox && lx >= 1 && lx <= 3) hit = 'x';
      if (f.design_.maxButton) {
        if (lx >= right - 3 && lx < right) hit = 'm';
        right -= 3;
      }
      if (f.design_.minButton && lx >= right - 3 && lx < right) hit = 'n';
      if (hit != done->titleButton) return;
      if (hit == 'x') f.RequestClose();
      if (hit == 'm') f.SetWindowState(f.windowState_ == 2 ? 0 : 2);
      if (hit == 'n') f.SetWindowState(1);
      return;
    }
    if (done->kind != Drag::kControl || !done->control) return;
    Control& c = *done->control;
    Rect fr = f.ScreenRect();
    Rect cr = f.ControlRect(c);
    int inset = f.design_.borderStyle != 0 ? 1 : 0;
    MouseEvent local = m;
    bool inside;
    auto* bar = dynamic_cast<ScrollBar*>(&c);
    if (bar && bar->OnFrame()) {
      local.x = bar->Horizontal() ? m.x - fr.x - 1 : 0;
      local.y = bar->Horizontal() ? 0 : m.y - fr.y - 1;
      inside = true;
    } else {
      local.x = m.x - fr.x - inset - cr.x;
      local.y = m.y - fr.y - inset - cr.y;
      inside = local.x >= 0 && local.y >= 0 && local.x < cr.w && local.y < cr.h;
    }
    unsigned gen = f.loadGeneration_;
    auto gone = [&] { return !f.loaded_ || f.loadGeneration_ != gen; };
    c.HandleMouse(local);
    if (gone()) return;
    if (c.OnMouseUp) {
      int shift = (m.Has(kShift) ? 1 : 0) | (m.Has(kCtrl) ? 2 : 0) | (m.Has(kAlt) ? 4 : 0);
      int in = c.InnerInset();
      c.OnMouseUp(done->button, shift, static_cast<float>(local.x - in), static_cast<float>(local.y - in));
      if (gone()) return;
    }
    if (inside && c.ClicksOnRelease() && c.enabled_) {
      if (done->doubleClick && c.OnDblClick) {
        c.OnDblClick();
      } else if (c.OnClick) {
        c.OnClick();
      }
    }
    return;
  }

  if (m.action != MouseAction::kPress) return;

  // Double clicks: a second press on the same cell soon after the first.
  bool second = (m.x == lastPressX_ && m.y == lastPressY_ && m.timeMs - lastPressMs_ <= kDoubleClickMs);
  m.clicks = second ? 2 : 1;
  // A third press starts a new pair.
  lastPressMs_ = second ? std::numeric_limits<std::int64_t>::min() / 2 : m.timeMs;
  lastPressX_ = m.x;
  lastPressY_ = m.y;

  Form* f = FormAt(m.x, m.y);
  Form* modal = TopModal();
  if (modal && f != modal) {
    backend_.Beep();
    return;
  }
  if (!f) return;
  Activate(*f);
  if (f->windowState_ == 1) {
    f->SetWindowState(0);
    return;
  }
  Rect r = f->ScreenRect();
  int lx = m.x - r.x, ly = m.y - r.y;
  auto startDrag = [&](Drag::Kind kind) {
    drag_ = std::make_unique<Drag>();
    drag_->kind = kind;
    drag_->form = f;
    drag_->gen = f->loadGeneration_;
    drag_->button = m.button;
    drag_->startX = m.x;
    drag_->startY = m.y;
    drag_->startRect = r;
    return drag_.get();
  };
  bool framed = f->design_.borderStyle != 0;
  bool sizable = f->design_.borderStyle == 2 && f->windowState_ == 0;
  if (framed) {
    bool onTop = ly == 0, onBottom = ly == r.h - 1, onLeft = lx == 0, onRight = lx == r.w - 1;
    if (onTop && !onLeft && !onRight) {
      int right = r.w - 1;
      char hit = 0;
      if (f->design_.controlBox && lx >= 1 && lx <= 3) hit = 'x';
      if (f->design_.maxButton) {
        if (lx >= right - 3 && lx < right) hit = 'm';
        right -= 3;
      }
      if (f->design_.minButton && lx >= right - 3 && lx < right) hit = 'n';
      if (hit) {
        startDrag(Drag::kTitleButton)->titleButton = hit;
      } else if (f->windowState_ == 0) {
        startDrag(Drag::kMove);
      }
      return;
    }
    if (onTop || onBottom || onLeft || onRight) {
      // The frame scroll bars own their stretch of the frame lines; the rest of the frame sizes.
      bool corner = (onTop || onBottom) && (onLeft || onRight);
      if (!corner) {
        for (auto& c : f->controls_) {
          auto* bar = dynamic_cast<ScrollBar*>(c.get());
          if (!bar || !bar->OnFrame() || !bar->visible_) continue;
          bool hit = bar->Horizontal() ? onBottom : onRight;
          if (!hit) continue;
          Drag* d = startDrag(Drag::kControl);
          d->control = bar;
          MouseEvent local = m;
          local.x = bar->Horizontal() ? lx - 1 : 0;
          local.y = bar->Horizontal() ? 0 : ly - 1;
          if (bar->enabled_) bar->HandleMouse(local);
          else drag_.reset();
          return;
        }
      }
      if (sizable) {
        Drag* d = startDrag(Drag::kResize);
        d->left = onLeft;
        d->right = onRight;
        d->top = onTop;
        d->bottom = onBottom;
      }
      return;
    }
  }
  int inset = framed ? 1 : 0;
  Control* c = f->ControlAt(lx - inset, ly - inset);
  if (!c || !c->enabled_) return;
  if (c->CanFocus()) f->SetFocused(c);
  Drag* d = startDrag(Drag::kControl);
  d->control = c;
  d->doubleClick = second;
  Rect cr = f->ControlRect(*c);
  MouseEvent local = m;
  local.x = lx - inset - cr.x;
  local.y = ly - inset - cr.y;
  unsigned gen = f->loadGeneration_;
  c->HandleMouse(local);
  if (!f->loaded_ || f->loadGeneration_ != gen) drag_.reset();
}

// ---- Services ----

void Application::SetClipboardText(std::string text) {
  clipboard_ = std::move(text);
  backend_.ExportClipboard(clipboard_);
}

int Application::RunCommandLine(const std::string& commandLine) {
  int status = backend_.RunCommand(commandLine);
  Invalidate();
  return status;
}

bool Application::PrintLine(std::string_view text) {
  PrintResult r = backend_.Print(text);
  // The user reads the complaint over the windows, not over an empty desktop.
  if (!r.ok && formsHidden_) ShowAllForms();
  if (!r.ok) MsgBox(r.error.empty() ? "The printer is not ready." : r.error, "Print");
  return r.ok;
}

void Application::PlayTune(std::string_view music) {
  // What the handler drew before the tune is on the screen while it plays.
  Render();
  backend_.PlayTune(ParseMusic(music));
}

}  // namespace ui
