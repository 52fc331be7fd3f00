#include "ui/application.h"

#include <algorithm>
#include <limits>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/music.h"
#include "ui/scroll_bar.h"
#include "window_drag.h"

namespace ui {
namespace {

constexpr std::array<int, kScreenSettingCount> kDefaultSettings = {
    kRed,          // 0 access-key letter
    kWhite,        // 1 desktop fore
    kBlack,        // 2 frame, active window
    kGrey,         // 3 frame, inactive window
    kBrightWhite,  // 4 title text, active
    kBlue,         // 5 desktop background
    kBlack,        // 6 title text, inactive
    kWhite,        // 7 title background, inactive
    kBrightWhite,  // 8 focused button caption
    kBlue,         // 9 focused button background
    kGrey,         // 10 disabled text
    kBlue,         // 11 selection background
    kBrightWhite,  // 12 selection text
    kGrey,         // 13 scroll bar track
    kBlack,        // 14 scroll bar thumb and arrows
    0,             // 15 window shadow: none
    kBlue,         // 16 title background, active
    kWhite,        // 17 message box background
};

}  // namespace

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
      if ((*it)->modal_ && (*it)->visible_) {
        pos = it;
        break;
      }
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
