// SPDX-License-Identifier: MIT
#include "ui/application.h"

#include <algorithm>
#include <limits>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/music.h"
#include "ui/text_layout.h"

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

// Screen settings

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
  for (Form* f : zorder_) f->SetScreenHidden(true);
  Invalidate();
  Render();
}

void Application::ShowAllForms() {
  formsHidden_ = false;
  for (Form* f : zorder_) f->SetScreenHidden(false);
  Invalidate();
  Render();
}

// Forms

void Application::Register(Form& f) { registered_.push_back(&f); }

void Application::Unregister(Form& f) {
  std::erase(registered_, &f);
  std::erase(zorder_, &f);
  std::erase(modalStack_, &f);
  Forget(f);
}

void Application::Forget(Form& f) {
  if (mouseOwner_ == &f) mouseOwner_ = nullptr;
  if (keyMover_ == &f) keyMover_ = nullptr;
}

void Application::FormLoaded(Form& f) {
  if (std::find(zorder_.begin(), zorder_.end(), &f) == zorder_.end()) zorder_.insert(zorder_.begin(), &f);
}

void Application::FormUnloaded(Form& f) {
  std::erase(zorder_, &f);
  Forget(f);
  Invalidate();
}

void Application::FormShown(Form& f) {
  std::erase(zorder_, &f);
  // A window shown while a modal window is open goes beneath it, unless it is the modal one.
  auto pos = zorder_.end();
  if (!f.IsModal()) {
    for (auto it = zorder_.begin(); it != zorder_.end(); ++it)
      if ((*it)->IsModal() && (*it)->Shown()) {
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
    if (f->Loaded()) ++n;
  return n;
}

Form* Application::TopModal() const {
  for (auto it = modalStack_.rbegin(); it != modalStack_.rend(); ++it)
    if ((*it)->Shown()) return *it;
  return nullptr;
}

Form* Application::ActiveForm() const {
  if (Form* m = TopModal()) return m;
  Form* minimized = nullptr;
  for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
    if (!(*it)->Shown()) continue;
    if ((*it)->WindowState() != WindowState::kMinimized) return *it;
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
    for (Form* f : std::vector<Form*>(registered_))
      if (f->Loaded()) f->UnloadNow();
  }
}

// The event loop

void Application::Execute(const std::function<void()>& startup) {
  try {
    if (startup) startup();
    RunUntil([] { return false; });
  } catch (const ProgramExit& end) {
    endSignal_ = end.signal;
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
  f.SetModal(true);
  modalStack_.push_back(&f);
  struct Pop {
    Application& app;
    Form& form;
    ~Pop() {
      std::erase(app.modalStack_, &form);
      form.SetModal(false);
      app.Invalidate();
    }
  } pop{*this, f};
  unsigned gen = f.LoadGeneration();
  RunUntil([&] { return !f.Shown() || f.LoadGeneration() != gen; });
}

void Application::Dispatch(const InputEvent& ev) {
  if (auto* k = std::get_if<KeyEvent>(&ev)) {
    HandleKey(*k);
  } else if (auto* m = std::get_if<MouseEvent>(&ev)) {
    HandleMouse(*m);
  } else if (auto* r = std::get_if<ResizeEvent>(&ev)) {
    HandleResize(r->width, r->height);
  } else if (auto* q = std::get_if<QuitEvent>(&ev)) {
    throw ProgramExit{q->signal};
  } else if (std::holds_alternative<RedrawEvent>(ev)) {
    Invalidate();
  } else if (auto* p = std::get_if<PasteEvent>(&ev)) {
    HandlePaste(p->text);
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
    if (!f->Shown() || f->ScreenHidden()) continue;
    f->Draw(screen_, f == active, settings_.data());
  }
  int cx = -1, cy = -1;
  if (active && active->Shown() && !active->ScreenHidden()) {
    if (auto caret = active->CaretCell(); caret && screen_.InBounds(caret->first, caret->second)) {
      cx = caret->first;
      cy = caret->second;
    }
  }
  backend_.Present(screen_, cx, cy);
  dirty_ = false;
}

void Application::HandleResize(int w, int h) {
  const int oldWidth = width_, oldHeight = height_;
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  screen_.Resize(width_, height_);
  Invalidate();
  // A maximized window follows the screen; a normal one that no longer fits is fitted to it.
  for (Form* f : std::vector<Form*>(zorder_)) f->ScreenResized(oldWidth, oldHeight);
}

// Services

void Application::SetClipboardText(std::string text, charset::Encoding encoding) {
  clipboard_ = encoding == charset::Encoding::kUtf8 ? TextAsUtf8(text, encoding) : std::move(text);
  clipboardEncoding_ = encoding;
  if (!backend_.ExportClipboard(clipboard_, encoding)) {
    MsgBox("The text is too large for the terminal's clipboard; it was copied to this program's clipboard only.",
           "Copy");
  }
}

int Application::RunCommandLine(const std::string& commandLine) {
  int status = backend_.RunCommand(commandLine);
  Invalidate();
  return status;
}

bool Application::PrintLine(std::string_view text, charset::Encoding encoding) {
  // A UTF-8 file's text goes as the clipboard gets it: its link markers as ◄ ►, as on paper from
  // a code page 437 file.
  PrintResult r = encoding == charset::Encoding::kUtf8 ? backend_.Print(TextAsUtf8(text, encoding), encoding)
                                                       : backend_.Print(text, encoding);
  if (r.quit) throw ProgramExit{r.quitSignal};
  // The user reads the complaint over the windows, not over an empty desktop.
  if (!r.ok && formsHidden_) ShowAllForms();
  if (!r.ok && r.cancelJob) {
    if (!MsgBoxOkCancel(r.error, "Print")) r.cancelJob();
  } else if (!r.ok) {
    MsgBox(r.error.empty() ? "The printer is not ready." : r.error, "Print");
  }
  return r.ok;
}

void Application::PlayTune(std::string_view music) {
  // What the handler drew before the tune is on the screen while it plays.
  Render();
  backend_.PlayTune(ParseMusic(music));
}

}  // namespace ui
