// SPDX-License-Identifier: MIT
#pragma once
// The terminal backend: ncursesw on /dev/tty.

#include <memory>
#include <string>
#include <string_view>

#include "ui/backend.h"

namespace ui {

// Opens the controlling terminal. On failure (no terminal, an unknown or unusable TERM) returns
// nullptr and a one-line explanation in `error`; the terminal is left untouched then.
// The backend restores the terminal when destroyed, and on every exit path: a normal exit,
// SIGINT/SIGTERM/SIGHUP (delivered as QuitEvent), and a crash (a report, then the signal).
// `programName` begins every message: the explanation and a crash's report on standard error.
std::unique_ptr<Backend> OpenTerminal(std::string* error, std::string_view programName = "zavo");

}  // namespace ui
