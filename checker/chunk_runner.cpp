// SPDX-License-Identifier: MIT
#include "chunk_runner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace checker {

// Hands out chunk numbers from one atomic counter that the caller and its helpers share; a
// throwing job moves the counter to count, and the first exception waits under the mutex until the
// joins.
void RunChunks(unsigned threads, std::size_t count, const std::function<void(std::size_t)>& job) {
  std::atomic<std::size_t> next{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  auto work = [&] {
    for (;;) {
      std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count) return;
      try {
        job(i);
      } catch (...) {
        next.store(count, std::memory_order_relaxed);  // no more chunks begin
        std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        return;
      }
    }
  };
  std::vector<std::thread> helpers;
  // The caller works too: 8 threads and 3 chunks make min(7, 2) = 2 helpers.
  std::size_t wanted = std::min<std::size_t>(threads > 0 ? threads - 1 : 0, count > 0 ? count - 1 : 0);
  try {
    // Growing the vector later could throw while threads run, and destroying a joinable
    // std::thread terminates the program.
    helpers.reserve(wanted);
  } catch (const std::bad_alloc&) {
    wanted = 0;  // the caller alone
  }
  for (std::size_t t = 0; t < wanted; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // as many as could start
    }
  }
  work();
  for (std::thread& h : helpers) h.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace checker
