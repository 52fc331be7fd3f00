// SPDX-License-Identifier: MIT
#pragma once
// The terminal backend's signal handling. Signals that end or stop the program become notes on
// a self-pipe, read by the event loop; a crash restores the terminal with async-signal-safe
// steps, reports, and dies of its signal. One backend at a time owns these.

#include <termios.h>

#include <string>
#include <string_view>

namespace ui::terminal::signals {

enum Note : char {
  kQuit = 'Q',      // SIGINT, SIGTERM and every other signal that would end the program
  kHangUp = 'H',    // SIGHUP: the program ends as for kQuit, and what it started is told too
  kStop = 'Z',      // SIGTSTP
  kContinue = 'C',  // SIGCONT
  kResize = 'W',    // SIGWINCH
};

// Installs the handlers. `ttyFd` and `saved` (its modes before we changed them) are what a
// crash restores. Returns false with a message when the self-pipe cannot be made.
bool Install(int ttyFd, const termios& saved, std::string* error);
// The name a crash's report begins with ("zavo" until set; at most 63 bytes are kept).
void SetReportName(std::string_view name);
// Puts the handlers back as they were before Install.
void Uninstall();

// The bytes a crash writes to the terminal before it restores the saved modes.
void SetRestoreBytes(std::string_view bytes);

// The first signal since Install that asked the program to end (a kQuit or kHangUp note), or 0.
int QuitSignal();

// The read end of the self-pipe (non-blocking), for poll.
int NoteFd();
// The next note, or 0 when none is waiting.
char ReadNote();

// Stops the process as the default action of SIGTSTP would, and returns once it is continued.
void StopProcess();

}  // namespace ui::terminal::signals
