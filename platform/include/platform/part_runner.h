// SPDX-License-Identifier: MIT
#pragma once
// Work cut into numbered parts, run on a few threads at once: the one way the program spreads a
// pass over a large file across threads, and the one rule for how many it starts. The threads
// live for one call.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// The CPUs this process may run on: those of its affinity mask (sched_getaffinity, taskset),
// fewer under the CPU quota of its cgroup or one above it (cgroup v2 `cpu.max`, rounded up);
// at least 1.
unsigned UsableCpus();

// The CPUs a cgroup's `cpu.max` ("QUOTA PERIOD", or "max PERIOD") allows, rounded up; nothing
// for no quota or a text that is not one.
std::optional<unsigned> CpusOfQuota(std::string_view cpuMax);
// The cgroup v2 path of /proc/self/cgroup's text (its "0::/PATH" line); nothing without one.
std::optional<std::string_view> CgroupV2Path(std::string_view procSelfCgroup);

// The threads a pass of `parts` parts may use, the caller's among them: no more than `most`,
// the parts, the CPUs this process may use, and those that leave `restBytes` of address space
// for the rest of the work (AffordableThreads); at least 1, the caller alone.
unsigned PartThreads(std::size_t parts, unsigned most, std::size_t restBytes = std::size_t{64} << 20);

// Runs work(part, worker) once for every part in [0, parts) on up to `threads` threads, the
// caller's among them (worker 0), each thread taking the next part nobody has taken; `worker`
// (< threads) tells the threads apart, for state kept per thread. Returns when every part is
// done. The first exception a part throws is thrown again here once every thread has stopped;
// the parts not begun by then are not run. Threads that cannot start leave their parts to those
// that did.
void RunParts(std::size_t parts, unsigned threads, const std::function<void(std::size_t part, unsigned worker)>& work);

// Where a part of RunPartsInOrder is made.
class PartPlace {
 public:
  virtual std::size_t Part() const = 0;
  virtual unsigned Worker() const = 0;
  // Runs `handOver` on the caller's thread once every part before this one is taken, and
  // returns after it; false (not run) when the run stops first. A part that piles up results
  // hands them over this way instead of holding them all.
  virtual bool ToCaller(const std::function<void()>& handOver) const = 0;

 protected:
  ~PartPlace() = default;
};

// Makes the parts [0, parts) on up to `threads` threads, the caller's among them, and hands each
// made part to take(part) on the caller's thread, in part order. Part p is begun only once part
// p - ahead is taken (ahead >= 1), so that a caller may keep the parts' results in `ahead` slots
// (p % ahead). The caller makes a part itself when no other thread has begun it. take returns
// false to stop: no more parts are begun, none more is taken. An exception of make(p) is thrown
// again here when part p's turn comes, that of take at once, each after every thread stopped.
void RunPartsInOrder(std::size_t parts, unsigned threads, std::size_t ahead,
                     const std::function<void(const PartPlace& place)>& make,
                     const std::function<bool(std::size_t part)>& take);

}  // namespace platform
