// SPDX-License-Identifier: MIT
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "services/services.h"

#if defined(__linux__)
#include <linux/kd.h>
#endif

namespace ui::services {
namespace {

// The PC's timer clock; the console's tone ioctl takes its divisor.
constexpr int kTimerHz = 1193180;

void WriteBell(int fd) {
  while (write(fd, "\a", 1) < 0 && errno == EINTR) {
  }
}

bool SleepMs(double ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
  return true;
}

bool IsVirtualConsole(int fd) {
#if defined(__linux__)
  int mode = 0;
  return fd >= 0 && ioctl(fd, KDGETMODE, &mode) == 0;
#else
  (void)fd;
  return false;
#endif
}

// Starts (hz > 0) or stops (hz 0) the console's tone; false when the console refuses it.
bool ConsoleTone(int fd, int hz) {
#if defined(__linux__)
  unsigned long divisor = hz > 0 ? static_cast<unsigned long>(kTimerHz / hz) : 0;
  if (hz > 0 && divisor == 0) divisor = 1;
  return ioctl(fd, KIOCSOUND, divisor) == 0;
#else
  (void)fd;
  (void)hz;
  return false;
#endif
}

}  // namespace

void PlayTones(int ttyFd, const std::vector<Tone>& tones) { PlayTones(ttyFd, tones, SleepMs); }

void PlayTones(int ttyFd, const std::vector<Tone>& tones, const Sleeper& sleep) {
  bool console = IsVirtualConsole(ttyFd);
  for (const Tone& tone : tones) {
    if (tone.hz > 0) {
      // The tone ioctl needs the console to be ours; when it says no, the bell still marks the note.
      if (console && ConsoleTone(ttyFd, tone.hz)) {
        const bool on = sleep(tone.soundMs);
        ConsoleTone(ttyFd, 0);
        if (!on || !sleep(tone.silentMs)) return;
        continue;
      }
      WriteBell(ttyFd);
    }
    if (!sleep(tone.soundMs + tone.silentMs)) return;
  }
}

}  // namespace ui::services
