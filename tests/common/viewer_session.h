// SPDX-License-Identifier: MIT
#pragma once
// A whole viewer (zavo1 or zavo2) run over the headless screen in a scratch directory of its own,
// on help-file bytes given by the caller, with the checks a session must pass after every step:
// the page shows exactly the current topic from TopLine and LeftCol (the selected link in the
// link colour, nothing else in it), the scroll bars mirror the page position, the history names
// topics of the index, a window is on the screen while the program waits, the clipboard was set
// only from the Copy dialog, and the help file was not written. The fuzz targets, the hostile-input
// tests and the fixtures of the viewer and dialog tests share it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/temp_dir.h"
#include "engine/help_state.h"
#include "forms/help_forms.h"
#include "ui/headless.h"

namespace testutil {

class ViewerSession {
 public:
  // Writes `fileBytes` as the viewer's help file (ZAVO1.TXT or ZAVO2.TXT) in a fresh scratch
  // directory, makes that the current directory and starts the viewer at width x height, with
  // what the command line would ask for in `start` (its watch, its topic).
  ViewerSession(int viewer, std::string_view fileBytes, int width = 80, int height = 25,
                engine::StartOptions start = {});
  // Starts the viewer in `dir`, the current directory, which the caller has filled with what the
  // test needs (a help file, another spelling of its name, or none); the caller keeps the
  // directory and may change its files.
  static std::unique_ptr<ViewerSession> InDirectory(int viewer, const std::filesystem::path& dir, int width = 80,
                                                    int height = 25);
  // Ends a program still running (as Ctrl+C would), restores the current directory and removes
  // the scratch directory (one of its own).
  ~ViewerSession();
  ViewerSession(const ViewerSession&) = delete;
  ViewerSession& operator=(const ViewerSession&) = delete;

  ui::HeadlessDriver& Driver() { return *driver_; }
  engine::HelpState& State() { return *state_; }
  forms::HelpForms& Forms() { return *forms_; }
  int Viewer() const { return viewer_; }
  const std::string& Directory() const { return dir_; }
  std::string FilePath() const;
  bool Running() { return !driver_->Finished(); }

  // The main window is loaded and on the screen with its help file open.
  bool MainShown();
  // The window that takes the keys is a message box (none of the viewer's own windows).
  bool MessageBoxActive();
  // The text of the message box on top, or "" when there is none.
  std::string MessageText();
  // Presses Enter on message boxes until none is active (at most `limit` of them).
  int DismissMessages(int limit = 8);
  // The Copy dialog is the active window.
  bool CopyDialogActive();

  // Any input, as the driver sends it; the checks of Check() on the clipboard watch each one.
  void Send(ui::InputEvent ev);
  void Key(ui::Key k, std::uint8_t mods = ui::kModNone) { Send(ui::KeyEvent{k, 0, mods}); }
  void Char(char c, std::uint8_t mods = ui::kModNone) {
    Send(ui::KeyEvent{ui::Key::kChar, static_cast<std::uint8_t>(c), mods});
  }
  void Click(int x, int y, int button = 1);
  // The session's clock for mouse events: advances by `ms` and returns the new time.
  std::int64_t Tick(int ms = 700) { return clockMs_ += ms; }
  // Runs `fn` on the program's thread, as program code would.
  void Call(std::function<void()> fn) { driver_->Call(std::move(fn)); }

  // The help file may change from now on (a test or the fuzzer rewrites it on purpose).
  void AllowFileChanges() { fileMayChange_ = true; }

  // All the checks; "" when the session is sound, else what is wrong.
  std::string Check();
  // The page's cells against the current topic, position and selection; "" when they agree.
  std::string CheckPage();

  // Row `row` of the page as the engine painted it (CP437 bytes), whether or not it is covered.
  std::string PageRow(int row);
  // Clicks the page's cell (col, row) where it is on the screen.
  void ClickPage(int col, int row);
  // The page's size in cells (ScaleWidth, ScaleHeight).
  std::pair<int, int> PageSize();

  // The text the Copy dialog starts with: every line of the topic followed by a CR.
  std::string TopicText();

 private:
  struct InDirectoryTag {};
  ViewerSession(InDirectoryTag, int viewer, const std::filesystem::path& dir, int width, int height);
  void Start(int width, int height);

  int viewer_;
  std::unique_ptr<TempDir> scratch_;  // null when the caller keeps the directory
  std::string dir_, oldDir_;
  std::string fileBytes_;
  engine::StartOptions start_;  // what the command line asked for
  bool fileMayChange_ = false;
  bool copyWasActive_ = false;
  std::size_t exportedSeen_ = 0;
  std::int64_t clockMs_ = 0;
  std::string clipboardProblem_;
  std::unique_ptr<ui::HeadlessDriver> driver_;
  engine::HelpState* state_ = nullptr;
  forms::HelpForms* forms_ = nullptr;
};

}  // namespace testutil
