// SPDX-License-Identifier: MIT
#pragma once
// What the forms layer needs of a screen and of the machine: the one narrow seam between the
// layer and the outside world. The terminal backend and the headless backend implement it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charset/encoding.h"
#include "ui/cell_grid.h"
#include "ui/input.h"
#include "ui/music.h"

namespace ui {

struct PrintResult {
  bool ok = true;
  std::string error;  // shown to the user when !ok
  // Set when the spooler was still running when the wait for it ended: `error` says so and asks
  // whether to leave it to finish (OK) or to stop it (Cancel), which this does.
  std::function<void()> cancelJob;
  // The program was asked to end while it printed (a signal, Ctrl+C): it ends now.
  bool quit = false;
  int quitSignal = 0;  // as QuitEvent::signal
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The screen's size in cells.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Brings the screen in line with `grid` (the size of the screen), sending only what changed
  // since the last call. The caret is shown at (cursorX, cursorY) when cursorX >= 0.
  virtual void Present(const CellGrid& grid, int cursorX, int cursorY) = 0;

  // The next input event. With `wait`, blocks until there is one; without, returns nothing when
  // no event is pending.
  virtual std::optional<InputEvent> NextEvent(bool wait) = 0;

  // Runs `commandLine` through /bin/sh -c with the terminal handed to it, and waits. Returns the
  // exit status (127 and the shell's complaint when the program is not found; -1 when no shell
  // could be started). The screen is sent again in full by the next Present.
  virtual int RunCommand(const std::string& commandLine) = 0;

  // Sends text (CP437, or UTF-8 text of a UTF-8 file; CR as line separator) to the printer.
  virtual PrintResult Print(std::string_view text, charset::Encoding encoding = charset::Encoding::kCp437) = 0;

  // Plays a tune and returns when it has ended.
  virtual void PlayTune(const std::vector<Tone>& tones) = 0;

  // Offers the clipboard's new text (CP437, or UTF-8 text of a UTF-8 file) to the terminal's
  // clipboard, if it has one. False (and nothing is sent) when the text is larger than that
  // clipboard takes (kClipboardPayloadMax of ui/clipboard_export.h for a terminal's).
  virtual bool ExportClipboard(std::string_view text, charset::Encoding encoding = charset::Encoding::kCp437) = 0;

  // A short warning sound (a click outside a modal window, an illegal key).
  virtual void Beep() = 0;

  // Safe from any thread: queues `fn` as an InvokeEvent for the thread that reads events, and
  // wakes it if it waits in NextEvent.
  virtual void Post(std::function<void()> fn) = 0;
};

}  // namespace ui
