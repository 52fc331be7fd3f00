// SPDX-License-Identifier: MIT
#include "platform/sigbus.h"

#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <csignal>
#include <cstdint>

namespace platform {
namespace {

// State the handler reads: plain statics and lock-free atomics only. The process has one
// SIGBUS, so its owner's state is the process's.
std::atomic<bool> gGuardInUse{false};
std::atomic<std::uintptr_t> gWatchBegin{0};  // the watched window, its end rounded up to a page
std::atomic<std::uintptr_t> gWatchEnd{0};
std::uintptr_t gPageMask = 0;
volatile std::sig_atomic_t gFaulted = 0;
// What SIGBUS's action is: the one from before (gPrevious), the handler below, or the default,
// which a crash puts in place for the crash action to die of.
enum Owner : int { kNotInstalled = 0, kInstalled = 1, kResetForCrash = 2 };
volatile std::sig_atomic_t gInstalled = kNotInstalled;
std::atomic<CrashAction> gCrashAction{nullptr};
struct sigaction gPrevious {};

// Only async-signal-safe calls in here (mmap and sigaction are system calls on Linux).
void OnSigbus(int sig, siginfo_t* info, void*) {
  const std::uintptr_t begin = gWatchBegin.load(std::memory_order_relaxed);
  const std::uintptr_t end = gWatchEnd.load(std::memory_order_relaxed);
  const auto addr = reinterpret_cast<std::uintptr_t>(info->si_addr);
  // si_code > 0: raised by the kernel for this access, not sent by a process.
  if (info->si_code > 0 && begin != 0 && addr >= begin && addr < end) {
    // Zero pages over the rest of the window: the read that faulted is made again on return and
    // finds a zero, and so does every read after it, without another fault per page.
    const std::uintptr_t page = addr & gPageMask;
    void* zeros = ::mmap(reinterpret_cast<void*>(page),  // NOLINT(performance-no-int-to-ptr): the faulting page
                         end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      gFaulted = 1;
      return;
    }
  }
  // Not a window's (or no memory for the zero pages). The crash action, when there is one, gets
  // it with the default action in place, as a handler installed with SA_RESETHAND would, and
  // raises the signal again to die of it. Without one, the action from before takes over with
  // all its flags: a fault is raised again by the access it comes from once this returns, and a
  // signal that was sent is sent again.
  if (CrashAction crash = gCrashAction.load(std::memory_order_relaxed)) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGBUS, &dfl, nullptr);
    gInstalled = kResetForCrash;
    crash(sig);
    return;
  }
  ::sigaction(SIGBUS, &gPrevious, nullptr);
  gInstalled = kNotInstalled;
  if (info->si_code <= 0) ::raise(sig);
}

bool Install() {
  if (gInstalled == kInstalled) return true;
  gPageMask = ~(static_cast<std::uintptr_t>(PageSize()) - 1);
  struct sigaction ours {};
  ours.sa_sigaction = OnSigbus;
  // SA_NODEFER: a signal raised again from the handler is delivered at once.
  ours.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&ours.sa_mask);
  // After a crash reset it, the action from before is still the one in gPrevious.
  if (::sigaction(SIGBUS, &ours, gInstalled == kResetForCrash ? nullptr : &gPrevious) != 0) return false;
  gInstalled = kInstalled;
  return true;
}

void Uninstall() {
  if (gInstalled == kNotInstalled) return;
  ::sigaction(SIGBUS, &gPrevious, nullptr);
  gInstalled = kNotInstalled;
}

}  // namespace

void SetSigbusCrashAction(CrashAction action) {
  gCrashAction.store(action, std::memory_order_relaxed);
  if (action != nullptr) {
    Install();
  } else if (!gGuardInUse.load()) {
    Uninstall();
  }
}

SigbusGuard::SigbusGuard() {
  if (gGuardInUse.exchange(true)) return;
  gFaulted = 0;
  if (!Install()) {
    gGuardInUse.store(false);
    return;
  }
  owner_ = true;
}

SigbusGuard::~SigbusGuard() {
  if (!owner_) return;
  Unwatch();
  if (gCrashAction.load(std::memory_order_relaxed) == nullptr) Uninstall();
  gGuardInUse.store(false);
}

bool SigbusGuard::Active() const { return owner_ && gInstalled == kInstalled; }

void SigbusGuard::Watch(const MappedWindow& window) {
  if (!owner_ || window.data() == nullptr) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(window.data());
  const std::uintptr_t end = (begin + window.size() + ~gPageMask) & gPageMask;
  gWatchEnd.store(end, std::memory_order_relaxed);
  gWatchBegin.store(begin, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void SigbusGuard::Unwatch() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gWatchBegin.store(0, std::memory_order_relaxed);
  gWatchEnd.store(0, std::memory_order_relaxed);
}

bool SigbusGuard::Faulted() const {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  return owner_ && gFaulted != 0;
}

}  // namespace platform
