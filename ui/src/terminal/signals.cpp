// SPDX-License-Identifier: MIT
#include "terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>

#include "platform/sigbus.h"

namespace ui::terminal::signals {
namespace {

// Every signal whose default action ends the process is ours: one that asks the program to end
// becomes a quit note, so the program ends through its event loop and leaves the terminal as it
// found it; one that reports a fault is a crash. SIGPIPE (a terminal gone) ends it cleanly too.
constexpr std::array<int, 17> kNoteSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGTSTP,   SIGCONT, SIGWINCH,
                                              SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,   SIGPIPE, SIGVTALRM,
                                              SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT, SIGXCPU};
// SIGBUS is a crash too, but its owner is the platform library, which tells a crash from a fault
// of a mapped window it recovers from: it calls OnCrash for the crashes.
constexpr std::array<int, 7> kCrashSignals = {SIGSEGV, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXFSZ};
// The real-time signals end the process by default too; they are quit notes. Their numbers are
// known only at run time (the C library keeps the first few for itself).
constexpr int kRealTimeMax = 64;

int gPipe[2] = {-1, -1};
int gTtyFd = -1;
termios gSaved{};
bool gInstalled = false;

// Two buffers, so that a crash during an update still finds a whole string.
constexpr size_t kRestoreMax = 512;
char gRestore[2][kRestoreMax];
size_t gRestoreLen[2] = {0, 0};
volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gRestored = 0;
volatile sig_atomic_t gQuitSignal = 0;

struct sigaction gOldNote[kNoteSignals.size()];
struct sigaction gOldRealTime[kRealTimeMax];
int gRealTimeCount = 0;
struct sigaction gOldCrash[kCrashSignals.size()];
std::terminate_handler gOldTerminate = nullptr;

// Filled before the handlers are installed, read only by them.
char gReportName[64] = "zavo";

alignas(16) char gAltStack[64 * 1024];
stack_t gOldAltStack{};

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void WriteStr(int fd, const char* s) { WriteAll(fd, s, strlen(s)); }

void OnNoteSignal(int sig) {
  int saved = errno;
  char note = kQuit;
  if (sig == SIGTSTP) note = kStop;
  if (sig == SIGCONT) note = kContinue;
  if (sig == SIGWINCH) note = kResize;
  if (sig == SIGHUP) note = kHangUp;
  if ((note == kQuit || note == kHangUp) && gQuitSignal == 0) gQuitSignal = sig;
  if (gPipe[1] >= 0) (void)!write(gPipe[1], &note, 1);
  errno = saved;
}

// Only async-signal-safe calls from here on: the program is in an unknown state.
void RestoreTerminal(const char* what) {
  if (gRestored) return;
  gRestored = 1;
  if (gTtyFd >= 0) {
    int a = gActive;
    WriteAll(gTtyFd, gRestore[a], gRestoreLen[a]);
    tcsetattr(gTtyFd, TCSANOW, &gSaved);
  }
  WriteStr(2, gReportName);
  WriteStr(2, ": internal error (");
  WriteStr(2, what);
  WriteStr(2, "); terminal restored\n");
}

void OnCrash(int sig) {
  char what[24] = "signal ";
  char digits[8];
  int n = 0;
  for (int v = sig; v > 0 && n < 7; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
  size_t len = strlen(what);
  while (n > 0) what[len++] = digits[--n];
  what[len] = '\0';
  RestoreTerminal(what);
  // The handler was reset to the default on entry (for SIGBUS, by its owner before it called
  // this); this delivers the signal again at once.
  raise(sig);
}

void OnTerminate() {
  RestoreTerminal("std::terminate");
  if (gOldTerminate != nullptr) gOldTerminate();
  abort();
}

}  // namespace

void SetReportName(std::string_view name) {
  std::size_t n = std::min(name.size(), sizeof gReportName - 1);
  std::memcpy(gReportName, name.data(), n);
  gReportName[n] = '\0';
}

bool Install(int ttyFd, const termios& saved, std::string* error) {
  if (gInstalled) Uninstall();
  if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    if (error) *error = std::string("zavo: cannot create a pipe: ") + strerror(errno);
    gPipe[0] = gPipe[1] = -1;
    return false;
  }
  gTtyFd = ttyFd;
  gSaved = saved;
  gRestored = 0;
  gQuitSignal = 0;

  stack_t ss{};
  ss.ss_sp = gAltStack;
  ss.ss_size = sizeof gAltStack;
  sigaltstack(&ss, &gOldAltStack);

  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnNoteSignal;
  sa.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kNoteSignals.size(); ++i) sigaction(kNoteSignals[i], &sa, &gOldNote[i]);
  gRealTimeCount = std::min(SIGRTMAX - SIGRTMIN + 1, kRealTimeMax);
  for (int i = 0; i < gRealTimeCount; ++i) sigaction(SIGRTMIN + i, &sa, &gOldRealTime[i]);

  struct sigaction crash {};
  sigemptyset(&crash.sa_mask);
  crash.sa_handler = OnCrash;
  crash.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  for (size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], &crash, &gOldCrash[i]);
  }
  platform::SetSigbusCrashAction(OnCrash);
  gOldTerminate = std::set_terminate(OnTerminate);
  gInstalled = true;
  return true;
}

void Uninstall() {
  if (!gInstalled) return;
  std::set_terminate(gOldTerminate);
  platform::SetSigbusCrashAction(nullptr);
  for (size_t i = 0; i < kCrashSignals.size(); ++i) sigaction(kCrashSignals[i], &gOldCrash[i], nullptr);
  for (size_t i = 0; i < kNoteSignals.size(); ++i) sigaction(kNoteSignals[i], &gOldNote[i], nullptr);
  for (int i = 0; i < gRealTimeCount; ++i) sigaction(SIGRTMIN + i, &gOldRealTime[i], nullptr);
  gRealTimeCount = 0;
  sigaltstack(&gOldAltStack, nullptr);
  close(gPipe[0]);
  close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
  gTtyFd = -1;
  gInstalled = false;
}

void SetRestoreBytes(std::string_view bytes) {
  int next = 1 - gActive;
  size_t n = bytes.size() < kRestoreMax ? bytes.size() : kRestoreMax;
  memcpy(gRestore[next], bytes.data(), n);
  gRestoreLen[next] = n;
  gActive = next;
}

int QuitSignal() { return gQuitSignal; }

int NoteFd() { return gPipe[0]; }

char ReadNote() {
  char c = 0;
  for (;;) {
    ssize_t r = read(gPipe[0], &c, 1);
    if (r == 1) return c;
    if (r < 0 && errno == EINTR) continue;
    return 0;
  }
}

void StopProcess() {
  struct sigaction dfl {
  }, ours{};
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace ui::terminal::signals
