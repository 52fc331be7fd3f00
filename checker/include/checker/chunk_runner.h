// SPDX-License-Identifier: MIT
#pragma once
// Work cut into numbered chunks, run by a few threads at once: the walk for unreached topics of a
// file of millions of topics, and their findings. Each thread takes the next chunk nobody has
// taken, so a slow chunk holds up only its own thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace checker {

// Threads started once for the check, which run rounds of chunks one after the other: a check
// runs a dozen rounds of a millisecond or two, and starting fifteen threads for each cost as
// much as the round.
class ChunkPool {
 public:
  // Up to `threads` threads, the caller's among them: as many helpers as can start.
  explicit ChunkPool(unsigned threads);
  ChunkPool(const ChunkPool&) = delete;
  ChunkPool& operator=(const ChunkPool&) = delete;
  ~ChunkPool();

  unsigned Threads() const { return static_cast<unsigned>(helpers_.size()) + 1; }
  // Runs job(i) once for every i in [0, count), on the caller's thread and the helpers; which
  // thread runs which chunk is not fixed. The first exception a job throws is thrown again
  // here, after every thread has left the round; the chunks not yet begun are not run. Not
  // called from a job.
  void Run(std::size_t count, const std::function<void(std::size_t)>& job);

 private:
  void Serve();
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;  // a round has begun, or the pool stops
  std::condition_variable done_;  // every helper has left the round
  std::vector<std::thread> helpers_;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::uint64_t round_ = 0;
  std::size_t busy_ = 0;  // helpers not yet done with the round
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace checker
