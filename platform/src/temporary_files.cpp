// SPDX-License-Identifier: MIT
#include "platform/temporary_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

namespace platform {
namespace {

// A slot of the table the handlers read: its state says who may touch the rest. A writer fills
// a slot it took (kFree -> kFilling) and then shows it (kRegistered); the handler claims a shown
// slot (kRegistered -> kRemoving) before it reads the path, so the path never changes under it.
enum SlotState : int { kFree = 0, kFilling = 1, kRegistered = 2, kRemoving = 3 };
struct Slot {
  std::atomic<int> state{kFree};
  int dirFd = AT_FDCWD;
  std::array<char, PATH_MAX> path{};
};
// More than the exporter's threads write at once.
constexpr std::size_t kSlots = 64;
std::array<Slot, kSlots> gSlots;

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Async-signal-safe steps only: unlinkat, sigaction, raise.
void OnEndingSignal(int sig) {
  for (Slot& slot : gSlots) {
    int registered = kRegistered;
    if (slot.state.compare_exchange_strong(registered, kRemoving)) ::unlinkat(slot.dirFd, slot.path.data(), 0);
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  // Delivered once the handler returns (the signal is blocked while it runs): the program dies
  // of it as it would have without the handler.
  ::raise(sig);
}

}  // namespace

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&action.sa_mask, sig);
  for (int sig : kEndingSignals) {
    struct sigaction before {};
    // A signal ignored by whoever started the program (nohup) stays ignored.
    if (::sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

int RegisterTemporaryFile(int dirFd, const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (std::size_t i = 0; i < kSlots; ++i) {
    Slot& slot = gSlots[i];
    int free = kFree;
    if (!slot.state.compare_exchange_strong(free, kFilling)) continue;
    slot.dirFd = dirFd;
    std::memcpy(slot.path.data(), path, length + 1);
    slot.state.store(kRegistered);
    return static_cast<int>(i);
  }
  return -1;
}

void UnregisterTemporaryFile(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= kSlots) return;
  // A slot the handler has claimed stays claimed: the program is ending.
  int registered = kRegistered;
  gSlots[static_cast<std::size_t>(slot)].state.compare_exchange_strong(registered, kFree);
}

}  // namespace platform
