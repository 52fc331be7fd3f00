// SPDX-License-Identifier: MIT
#include "platform/thread_budget.h"

#include <cstdlib>

namespace platform {

unsigned AffordableThreads(unsigned wanted, std::size_t restBytes) {
  constexpr std::size_t kPerThread = std::size_t{80} << 20;
  for (unsigned n = wanted; n > 0; n /= 2) {
    // Reserved, never touched: only the address space is asked for.
    if (void* p = std::malloc(n * kPerThread + restBytes)) {
      std::free(p);
      return n;
    }
  }
  return 0;
}

}  // namespace platform
