// SPDX-License-Identifier: MIT
#include "terminal/terminfo_check.h"

#include "platform/visible_text.h"
#include "terminal/curses_wide.h"
// term.h names every capability as a macro; it stays confined to this file.
#include <term.h>

namespace ui::terminal {
namespace {

bool HasString(const char* cap) {
  const char* s = tigetstr(cap);
  // tigetstr's "not a string capability" is the address -1.
  return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s != '\0';  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

std::string CheckTerminalType(const std::string& termType, int fd) {
  if (termType.empty()) return "zavo: the terminal type is not set (TERM)";
  // The value comes from the environment: its control bytes are shown, not sent to the terminal.
  const std::string shown = platform::VisibleControls(termType);
  int err = 0;
  if (setupterm(termType.c_str(), fd, &err) != OK) {
    if (err == 0) return "zavo: terminal type '" + shown + "' is not known";
    return "zavo: no terminal descriptions were found for '" + shown + "'";
  }
  std::string reason;
  if (!HasString("cup") || tigetflag("hc") > 0) {
    reason = "zavo: terminal type '" + shown + "' cannot position the cursor";
  }
  del_curterm(cur_term);
  return reason;
}

}  // namespace ui::terminal
