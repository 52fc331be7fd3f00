#include "help_file_map.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace engine::file_map {
namespace {

// The guard's state, read by its handler: plain statics and lock-free atomics only.
std::atomic<bool> gInUse{false};
std::atomic<std::uintptr_t> gWatchBegin{0};  // the watched window, its end rounded up to a page
std::atomic<std::uintptr_t> gWatchEnd{0};
std::uintptr_t gPageMask = 0;
volatile std::sig_atomic_t gFaulted = 0;
volatile std::sig_atomic_t gSteppedAside = 0;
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
  // Not ours (or no memory for the zero pages): the action from before takes over, with all its
  // flags. A fault is raised again by the access it comes from once this returns; a signal that
  // was sent is sent again, and arrives when this handler has returned and unblocked it.
  ::sigaction(SIGBUS, &gPrevious, nullptr);
  gSteppedAside = 1;
  if (info->si_code <= 0) ::raise(sig);
}

}  // namespace

std::size_t PageSize() {
  static const std::size_t size = [] {
    long n = ::sysconf(_SC_PAGESIZE);
    return n > 0 ? static_cast<std::size_t>(n) : std::size_t{4096};
  }();
  return size;
}

bool Window::Map(int fd, std::int64_t offset, std::size_t size) {
  Unmap();
  if (size == 0) return false;
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(offset));
  if (p == MAP_FAILED) return false;
  ::madvise(p, size, MADV_SEQUENTIAL);
  data_ = static_cast<char*>(p);
  size_ = size;
  return true;
}

void Window::Unmap() {
  if (data_ != nullptr) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

SigbusGuard::SigbusGuard() {
  if (gInUse.exchange(true)) return;
  gPageMask = ~(static_cast<std::uintptr_t>(PageSize()) - 1);
  gFaulted = 0;
  gSteppedAside = 0;
  struct sigaction ours {};
  ours.sa_sigaction = OnSigbus;
  ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&ours.sa_mask);
  if (::sigaction(SIGBUS, &ours, &gPrevious) != 0) {
    gInUse.store(false);
    return;
  }
  owner_ = true;
}

SigbusGuard::~SigbusGuard() {
  if (!owner_) return;
  Unwatch();
  if (!gSteppedAside) ::sigaction(SIGBUS, &gPrevious, nullptr);
  gInUse.store(false);
}

bool SigbusGuard::Active() const { return owner_ && !gSteppedAside; }

void SigbusGuard::Watch(const Window& window) {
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

TestHooks& Hooks() {
  static TestHooks hooks;
  return hooks;
}

}  // namespace engine::file_map
