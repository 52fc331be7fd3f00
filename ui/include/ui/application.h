// SPDX-License-Identifier: MIT
#pragma once
// The forms layer's one runtime object: the screen, its settings, the forms in their stacking
// order, the event loop, and the platform services (message box, clipboard, printer, child
// programs, speaker). The program creates one and hands it to everything that needs it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/backend.h"
#include "ui/cell_grid.h"
#include "ui/input.h"

namespace ui {

class Form;
class Control;

// Thrown through the event loops when the program must end now (Ctrl+C, a signal).
struct ProgramExit {
  int signal = 0;  // as QuitEvent::signal
};

// Meanings of the 18 screen settings.
enum ScreenSetting : int {
  kSetAccessKey = 0,  // colour of a caption's access-key letter
  kSetDesktopFore = 1,
  kSetFrameActive = 2,  // frame line colour of the active window
  kSetFrameInactive = 3,
  kSetTitleForeActive = 4,
  kSetDesktopBack = 5,  // desktop background
  kSetTitleForeInactive = 6,
  kSetTitleBackInactive = 7,
  kSetButtonFore = 8,  // caption of a focused button
  kSetButtonFocusBack = 9,
  kSetDisabledFore = 10,
  kSetSelectionBack = 11,  // selected list item and selected text
  kSetSelectionFore = 12,
  kSetScrollTrack = 13,
  kSetScrollThumb = 14,
  kSetShadow = 15,           // the shadow under windows (0 = none)
  kSetTitleBackActive = 16,  // title bar background of the active window
  kSetMessageBack = 17,      // message box background
  kScreenSettingCount = 18,
};

class Application {
 public:
  explicit Application(Backend& backend);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Backend& GetBackend() { return backend_; }

  // Running

  // Runs `startup`, then events until no form is loaded. Returns when the program should end;
  // a ProgramExit (Ctrl+C, SIGTERM, SIGHUP) unloads every form and returns too.
  void Execute(const std::function<void()>& startup);
  // The signal that ended the last Execute (QuitEvent::signal), 0 when none did.
  int EndSignal() const { return endSignal_; }
  // Processes events until `done()` is true (or no form is loaded).
  void RunUntil(const std::function<bool()>& done);
  // Safe from any thread: runs `fn` on the event loop's thread, between two events. A worker
  // thread hands its results to the windows this way.
  void Post(std::function<void()> fn) { backend_.Post(std::move(fn)); }

  // The screen
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Setting(int index) const;
  void SetSetting(int index, int value);
  const int* Settings() const { return settings_.data(); }
  // All forms leave the screen (only the desktop shows) or come back.
  void HideAllForms();
  void ShowAllForms();
  bool FormsHidden() const { return formsHidden_; }
  // The composed screen as it will be sent next.
  const CellGrid& Screen() const { return screen_; }
  void Invalidate() { dirty_ = true; }
  // Composes the screen and sends the changes to the backend now.
  void Render();

  // Services

  // A modal message box with `text`, `title` and one OK button. `encoding` is the text's: a
  // message quoting a name of a UTF-8 help file (or a path of a UTF-8 locale) is UTF-8, laid out
  // in cells; the title is code page 437.
  void MsgBox(std::string_view text, std::string_view title, charset::Encoding encoding = charset::Encoding::kCp437);
  // The same with OK and Cancel (Escape and closing the box are Cancel): true for OK.
  bool MsgBoxOkCancel(std::string_view text, std::string_view title);
  // Puts `text` on the clipboard and offers it to the terminal's; a text too large for that one
  // stays on ours alone, and a message box says so. The text of a UTF-8 file (`encoding`) is held
  // and offered as UTF-8 (ui::TextAsUtf8 of ui/text_layout.h); CP437 text is held as it is.
  void SetClipboardText(std::string text, charset::Encoding encoding = charset::Encoding::kCp437);
  const std::string& ClipboardText() const { return clipboard_; }
  charset::Encoding ClipboardEncoding() const { return clipboardEncoding_; }
  // Runs a command line with the terminal handed to it; the screen is restored afterwards.
  int RunCommandLine(const std::string& commandLine);
  // Prints `text` and a line end. A failure shows a message box; returns false then. A printer
  // that has not finished in time is asked about: OK leaves it to finish, Cancel stops it. A quit
  // asked for while printing ends the program (ProgramExit). The text of a UTF-8 file
  // (`encoding`) goes to the printer as UTF-8, as ui::TextAsUtf8 makes it.
  bool PrintLine(std::string_view text, charset::Encoding encoding = charset::Encoding::kCp437);
  // Plays a tune in the music macro notation; returns when it has ended.
  void PlayTune(std::string_view music);

  // Forms (for the layer)
  void Register(Form& f);
  void Unregister(Form& f);
  void FormLoaded(Form& f);
  void FormUnloaded(Form& f);
  void FormShown(Form& f);  // brought to the top
  void FormHidden(Form& f);
  int LoadedFormCount() const;
  Form* ActiveForm() const;
  void RunModal(Form& f);
  const std::vector<Form*>& ZOrder() const { return zorder_; }
  const std::vector<Form*>& Registered() const { return registered_; }

 private:
  void Dispatch(const InputEvent& ev);
  void HandleKey(const KeyEvent& k);
  void HandlePaste(std::string_view text);
  bool NextWindow(const Form& active);  // F6: the bottom window comes to the top
  void HandleMouse(const MouseEvent& m);
  void MousePress(const MouseEvent& m);
  Form* MouseOwner();  // the form that captured the mouse, if it still holds it
  void HandleResize(int w, int h);
  Form* FormAt(int x, int y) const;
  void Activate(Form& f);
  void UnloadAll();
  Form* TopModal() const;
  void Forget(Form& f);  // drops the input captures of a form that goes

  Backend& backend_;
  int width_ = 80, height_ = 25;
  std::array<int, kScreenSettingCount> settings_{};
  std::vector<Form*> registered_;
  std::vector<Form*> zorder_;  // loaded forms, bottom first
  std::vector<Form*> modalStack_;
  CellGrid screen_;
  bool dirty_ = true;
  bool formsHidden_ = false;
  std::string clipboard_;
  charset::Encoding clipboardEncoding_ = charset::Encoding::kCp437;
  Form* mouseOwner_ = nullptr;  // the form a press started a drag on
  Form* keyMover_ = nullptr;    // the form being moved or sized from the keyboard
  int depth_ = 0;
  int endSignal_ = 0;
  std::int64_t lastPressMs_ = -1000000;
  int lastPressX_ = -1, lastPressY_ = -1;
};

}  // namespace ui
