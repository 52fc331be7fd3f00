// SPDX-License-Identifier: MIT
#pragma once
// The one owner of SIGBUS in the process. A SIGBUS has two sources here: a read of a mapped
// window of a file that another program cut short, which the reader recovers from; and anything
// else, a crash, which goes to the crash action the terminal registers (it restores the terminal
// and reports), or without one to the action that was in place before.
//
// A window's fault becomes a flag the reader checks: the handler puts zero pages over the rest of
// the watched window and lets the reader run on to the window's end, so no code is left half-way
// (no jump out of a scan, no string or table caught in mid-copy) and the reader just reports a
// read error.

#include "platform/mapped_window.h"

namespace platform {

// Runs inside the signal handler (async-signal-safe steps only), with SIGBUS's default action in
// place, as for a handler installed with SA_RESETHAND: it ends by raising `sig` again to die of it.
using CrashAction = void (*)(int sig);

// Registers the action for a SIGBUS that no watched window explains; nullptr takes it away. The
// owner's handler is in place while a crash action is registered or a SigbusGuard lives, and the
// action from before it is back once neither is.
void SetSigbusCrashAction(CrashAction action);

// While it lives, and while a window is watched, a SIGBUS from a read of that window sets
// Faulted() instead of ending the program. One guard in the process at a time: a second one is
// not Active(), and its reader reads the file instead.
class SigbusGuard {
 public:
  SigbusGuard();
  ~SigbusGuard();
  SigbusGuard(const SigbusGuard&) = delete;
  SigbusGuard& operator=(const SigbusGuard&) = delete;

  // The handler is in place. It steps aside for good when a SIGBUS that is not a window's
  // comes, so a reader must check this before it maps its next window.
  bool Active() const;
  void Watch(const MappedWindow& window);
  void Unwatch();
  // A read of a watched window faulted since the guard was made; what was read from the rest
  // of that window is zeros, not the file.
  bool Faulted() const;

 private:
  bool owner_ = false;
};

}  // namespace platform
