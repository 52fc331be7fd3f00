// SPDX-License-Identifier: MIT
#pragma once
// Whether a terminal type can run a full-screen program, asked of terminfo before curses starts
// (newterm would print its own complaint and exit).

#include <string>

namespace ui::terminal {

// An empty string when `termType` is usable on `fd`; otherwise the one-line reason.
std::string CheckTerminalType(const std::string& termType, int fd);

}  // namespace ui::terminal
