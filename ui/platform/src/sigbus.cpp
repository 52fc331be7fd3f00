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
volatile std::sig_atomic_t gInstalled = 0;  // the handler below is SIGBUS's action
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
    void* zeros =
        ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      gFaulted = 1;
      return;
    }
  }
  // Not a window's (or no memory for the zero pages): the action from before takes over, with
  // all its flags, and the crash action, when there is one, reports and raises the signal again.
  // Without one, a fault is raised again by the access it comes from once this returns, and a
  // signal that was sent is sent again.
  ::sigaction(SIGBUS, &gPrevious, nullptr);
  gInstalled = 0;
  if (CrashAction crash = gCrashAction.load(std::memory_order_relaxed)) {
    crash(sig);
  } else if (info->si_code <= 0) {
    ::raise(sig);
  }
}

bool Install() {
  if (gInstalled) return true;
  gPageMask = ~(static_cast<std::uintptr_t>(PageSize()) - 1);
  struct sigaction ours {};
  ours.sa_sigaction = OnSigbus;
  // SA_NODEFER: a signal raised again from the handler is delivered at once, to the action
  // from before.
  ours.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&ours.sa_mask);
  if (::sigaction(SIGBUS, &ours, &gPrevious) != 0) return false;
  gInstalled = 1;
  return true;
}

void Uninstall() {
  if (!gInstalled) return;
  ::sigaction(SIGBUS, &gPrevious, nullptr);
  gInstalled = 0;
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

bool SigbusGuard::Active() const { return owner_ && gInstalled; }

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
