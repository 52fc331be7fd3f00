// SPDX-License-Identifier: MIT
#include "checker/chunk_runner.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace checker {

// Runs numbered jobs on the calling thread and on helpers that live as long as the pool. Run
// publishes a round under the mutex and wakes the helpers, then all take indices from one atomic
// counter until it reaches the count. The round's state is shared, so rounds must not overlap.
ChunkPool::ChunkPool(unsigned threads) {
  for (unsigned t = 1; t < threads; ++t) {
    try {
      helpers_.emplace_back([this] { Serve(); });
    } catch (const std::system_error&) {
      break;  // as many as could start
    }
  }
}

ChunkPool::~ChunkPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& h : helpers_) h.join();
}

void ChunkPool::Run(std::size_t count, const std::function<void(std::size_t)>& job) {
  if (helpers_.empty() || count < 2) {
    for (std::size_t i = 0; i < count; ++i) job(i);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    failure_ = nullptr;
    busy_ = helpers_.size();
    ++round_;
  }
  wake_.notify_all();
  Work();
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits even for helpers that got no index: `job` is held by pointer and must outlive their use
  // of it.
  done_.wait(lock, [&] { return busy_ == 0; });
  job_ = nullptr;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void ChunkPool::Work() {
  for (;;) {
    std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
    // The counter may run past the count, as each thread takes one index too many before it stops.
    if (i >= count_) return;
    try {
      (*job_)(i);
    } catch (...) {
      next_.store(count_, std::memory_order_relaxed);  // no more chunks begin
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      return;
    }
  }
}

void ChunkPool::Serve() {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Comparing round numbers lets a helper that was not yet waiting at the notification still see
    // the new round.
    wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
    if (stopping_) return;
    seen = round_;
    lock.unlock();
    Work();
    lock.lock();
    if (--busy_ == 0) done_.notify_one();
  }
}

}  // namespace checker
