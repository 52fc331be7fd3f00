// SPDX-License-Identifier: MIT
#pragma once
// The terminal backend on a terminal already open, for OpenTerminal and for tests on a pty.

#include <memory>
#include <string>

#include "ui/backend.h"

namespace ui::terminal {

// Runs the backend on `ttyFd` (taken over: closed by the backend, or here on failure) as a
// terminal of type `termType`. The caller has set the locale; UTF-8 glyphs are drawn when its
// character set is UTF-8.
std::unique_ptr<Backend> OpenTerminalOn(int ttyFd, const std::string& termType, std::string* error);

}  // namespace ui::terminal
