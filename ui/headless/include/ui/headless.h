// SPDX-License-Identifier: MIT
#pragma once
// The headless backend: a screen in memory and a scripted input queue, plus recorders for the
// clipboard, the printer, the commands run and the tunes played. Tests drive whole programs
// through HeadlessDriver, which runs the program on its own thread and lets the test act only
// while the program waits for input, so the two never run at the same time.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/backend.h"
#include "ui/cell_grid.h"
#include "ui/clipboard_export.h"
#include "ui/input.h"

namespace ui {

class Application;

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(int width = 80, int height = 25);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Present(const CellGrid& grid, int cursorX, int cursorY) override;
  std::optional<InputEvent> NextEvent(bool wait) override;
  int RunCommand(const std::string& commandLine) override;
  PrintResult Print(std::string_view text, charset::Encoding encoding = charset::Encoding::kCp437) override;
  void PlayTune(const std::vector<Tone>& tones) override;
  bool ExportClipboard(std::string_view text, charset::Encoding encoding = charset::Encoding::kCp437) override;
  void Beep() override;
  void Post(std::function<void()> fn) override { Push(InvokeEvent{std::move(fn)}); }

  // Scripting
  void Push(InputEvent ev);
  // A resize changes Width/Height when the program reads it, as a terminal's would.
  // Blocks (on the test's thread) until the program waits for input with an empty queue, or ends.
  // Returns false after `timeoutMs` without that.
  bool WaitIdle(int timeoutMs);
  void MarkFinished();
  bool Finished();

  // What the program did (read while it is idle)
  const CellGrid& Grid() const { return grid_; }
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }
  int PresentCount() const { return presents_; }
  std::vector<std::string> commands;                // command lines run
  std::vector<std::string> printed;                 // texts printed (one entry per print)
  std::vector<charset::Encoding> printedEncodings;  // the encoding each was printed in
  std::vector<std::vector<Tone>> tunes;             // tunes played
  std::vector<std::string> exported;                // texts offered to the terminal's clipboard
  // The largest payload the stand-in terminal's clipboard takes, as a terminal's does.
  std::size_t clipboardPayloadMax = kClipboardPayloadMax;
  int beeps = 0;
  // What RunCommand does: by default it records the line and returns 0.
  std::function<int(const std::string&)> commandHandler;
  // What Print answers: by default success.
  std::function<PrintResult(std::string_view)> printHandler;

 private:
  int width_, height_;
  CellGrid grid_;
  int cursorX_ = -1, cursorY_ = -1;
  int presents_ = 0;
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<InputEvent> queue_;
  bool idle_ = false;
  bool finished_ = false;
};

// Runs a program (a function of the Application) on a thread over a HeadlessBackend and gives the
// test a keyboard, a mouse and eyes. Every input call is followed by a wait until the program is
// idle again, so each assertion sees the screen of a program waiting for the user.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(int width = 80, int height = 25);
  ~HeadlessDriver();  // ends a program still running (as Ctrl+C would) and joins it

  // Starts `program` (for instance a viewer's main body) and waits until it is idle or done.
  void Start(std::function<void(Application&)> program);
  bool Finished() { return backend_.Finished(); }
  // Waits for the program to end on its own; false when it is still running after `timeoutMs`.
  bool WaitFinished(int timeoutMs = 5000);

  // Input (each waits until the program is idle)
  void PressKey(ui::Key k, std::uint8_t mods = kModNone);
  void Char(char c, std::uint8_t mods = kModNone);
  void Type(std::string_view text);                                        // one Char per byte
  void Alt(char letter);                                                   // Alt + letter
  void Click(int x, int y, int button = 1, std::uint8_t mods = kModNone);  // press and release
  void DoubleClick(int x, int y);
  void Press(int x, int y, int button = 1);
  void Release(int x, int y, int button = 1);
  void Drag(int fromX, int fromY, int toX, int toY);  // press, drag steps, release
  void Wheel(int x, int y, bool down, std::uint8_t mods = kModNone);
  void Resize(int width, int height);
  void Paste(std::string_view utf8);  // text pasted into the terminal (bracketed paste)
  void Quit();                        // Ctrl+C
  // Runs `fn` on the program's thread as a piece of program code, then waits until idle.
  void Call(std::function<void()> fn);
  void Send(InputEvent ev);  // any event, then wait

  // Eyes
  std::string Row(int y);       // UTF-8, each CP437 byte as its glyph
  std::string RowBytes(int y);  // raw CP437 bytes
  // Text of a rectangle, rows joined with '\n' (UTF-8).
  std::string Text(int x, int y, int w, int h);
  std::string Screen();  // every row, joined with '\n'
  Cell At(int x, int y);
  // Finds `utf8` on the screen; returns (x, y) of its first cell, or (-1, -1).
  std::pair<int, int> Find(std::string_view utf8);
  bool Contains(std::string_view utf8) { return Find(utf8).first >= 0; }

  HeadlessBackend& Backend() { return backend_; }
  Application& App();
  const std::string& Clipboard();

 private:
  void Settle();
  HeadlessBackend backend_;
  std::unique_ptr<Application> app_;
  std::thread thread_;
  std::exception_ptr failure_;  // an exception that ended the program, rethrown on the test's thread
  std::int64_t clockMs_ = 0;
};

}  // namespace ui
