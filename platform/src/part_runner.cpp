// SPDX-License-Identifier: MIT
#include "platform/part_runner.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/thread_budget.h"

namespace platform {
namespace {

// A small file of /proc or /sys whole; empty when it cannot be read.
std::string SmallFile(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "re")) {
    char buffer[512];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < 4096) text.append(buffer, got);
    std::fclose(f);
  }
  return text;
}

// The CPUs the scheduler allows here, which can be fewer than the machine has. When the mask
// cannot be read the hardware count stands in, and its 0 for "unknown" becomes 1.
unsigned AffinityCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
  return std::max(std::thread::hardware_concurrency(), 1U);
}

// The least quota of the process's cgroup and those above it.
std::optional<unsigned> CgroupCpus() {
  const std::string cgroups = SmallFile("/proc/self/cgroup");
  const std::optional<std::string_view> found = CgroupV2Path(cgroups);
  if (!found) return std::nullopt;
  std::string path(*found);
  std::optional<unsigned> least;
  // Walks from the process's own group up to the root, since a group's quota also limits the
  // groups below it: "/a/b" reads cpu.max in /a/b, then in /a, then in the root, where the path is
  // empty. A group without a quota is passed over.
  for (;;) {
    if (std::optional<unsigned> cpus = CpusOfQuota(SmallFile("/sys/fs/cgroup" + path + "/cpu.max"))) {
      least = std::min(least.value_or(*cpus), *cpus);
    }
    if (path.empty() || path == "/") break;
    path.resize(path.rfind('/'));
  }
  return least;
}

}  // namespace

// Rounds quota over period up to whole CPUs: "150000 100000" gives (150000 + 99999) / 100000 = 2.
// A quota below one period still gives 1, and the result is capped at 65536.
std::optional<unsigned> CpusOfQuota(std::string_view cpuMax) {
  const std::size_t space = cpuMax.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view quotaText = cpuMax.substr(0, space);
  std::string_view periodText = cpuMax.substr(space + 1);
  while (!periodText.empty() && (periodText.back() == '\n' || periodText.back() == ' ')) periodText.remove_suffix(1);
  unsigned long long quota = 0, period = 0;
  const auto q = std::from_chars(quotaText.data(), quotaText.data() + quotaText.size(), quota);
  const auto p = std::from_chars(periodText.data(), periodText.data() + periodText.size(), period);
  if (q.ec != std::errc{} || q.ptr != quotaText.data() + quotaText.size() || p.ec != std::errc{} ||
      p.ptr != periodText.data() + periodText.size() || period == 0) {
    return std::nullopt;  // "max", or not a quota
  }
  const unsigned long long cpus = std::max((quota + period - 1) / period, 1ULL);
  return static_cast<unsigned>(std::min<unsigned long long>(cpus, 1U << 16));
}

// "0::/user.slice" yields "/user.slice", with its slash. The result points into the argument,
// whose text must outlive it.
std::optional<std::string_view> CgroupV2Path(std::string_view procSelfCgroup) {
  while (!procSelfCgroup.empty()) {
    const std::size_t end = std::min(procSelfCgroup.find('\n'), procSelfCgroup.size());
    const std::string_view line = procSelfCgroup.substr(0, end);
    if (line.starts_with("0::/")) return line.substr(3);
    // The last line may lack a newline; the min keeps the step within the text.
    procSelfCgroup.remove_prefix(std::min(end + 1, procSelfCgroup.size()));
  }
  return std::nullopt;
}

unsigned UsableCpus() {
  const unsigned cpus = AffinityCpus();
  const std::optional<unsigned> quota = CgroupCpus();
  return quota ? std::min(cpus, *quota) : cpus;
}

// The answer is at least 1, even for no parts, since the calling thread works too.
unsigned PartThreads(std::size_t parts, unsigned most, std::size_t restBytes) {
  const auto wanted = static_cast<unsigned>(std::min<std::size_t>({parts, most, UsableCpus()}));
  if (wanted <= 1) return 1;
  return std::max(AffordableThreads(wanted, restBytes), 1U);
}

// Workers draw part numbers from one shared counter, so a slow part does not hold up the rest. The
// caller is worker 0 and the helpers count up from 1, so work can index per-thread state by
// worker. With several threads work runs concurrently and must allow for it; with one, the parts
// run here in order and an exception passes straight through.
void RunParts(std::size_t parts, unsigned threads, const std::function<void(std::size_t part, unsigned worker)>& work) {
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, parts));
  if (threads <= 1) {
    for (std::size_t i = 0; i < parts; ++i) work(i, 0);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::exception_ptr failure;
  auto serve = [&](unsigned worker) {
    for (;;) {
      // Relaxed order is enough: the counter only hands out numbers, and the joins below make the
      // workers' results visible to the caller.
      const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= parts) return;
      try {
        work(i, worker);
      } catch (...) {
        next.store(parts, std::memory_order_relaxed);  // no more parts begin
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
        return;
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (unsigned w = 1; w < threads; ++w) {
    try {
      helpers.emplace_back(serve, w);
    } catch (const std::system_error&) {
      break;  // as many as could start
    }
  }
  serve(0);
  // Joined before anything is rethrown, since the helpers use this function's locals by reference.
  // Parts already under way finish first; of several failures the first one stored wins.
  for (std::thread& h : helpers) h.join();
  if (failure) std::rethrow_exception(failure);
}

namespace {

// The shared state of one RunPartsInOrder: which parts are begun, made and taken.
class OrderedRun {
 public:
  // ahead is raised to 1, as 0 would make p % ahead_ divide by zero. make is kept by reference and
  // must outlive the run.
  OrderedRun(std::size_t parts, std::size_t ahead, const std::function<void(const PartPlace&)>& make)
      : parts_(parts), ahead_(std::max<std::size_t>(ahead, 1)), make_(make), slots_(ahead_) {}
  OrderedRun(const OrderedRun&) = delete;
  OrderedRun& operator=(const OrderedRun&) = delete;
  // Every thread is stopped and joined, also when the caller leaves by an exception.
  ~OrderedRun() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& h : helpers_) h.join();
  }

  void Start(unsigned threads) {
    helpers_.reserve(threads);
    for (unsigned w = 1; w < threads; ++w) {
      try {
        helpers_.emplace_back([this, w] { Serve(w); });
      } catch (const std::system_error&) {
        break;  // as many as could start; the caller makes the rest
      }
    }
  }

  // Waits for part p (made here when nobody has begun it), running what its maker hands over.
  // False when the run stopped before it was begun.
  bool WaitFor(std::size_t p) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Parts are begun in order, so here p itself is unclaimed; moving next_ on before unlocking
    // keeps a helper from making it too.
    if (next_ <= p) {
      if (noMoreBegun_) return false;
      next_ = p + 1;
      lock.unlock();
      Make(p, 0, true);
      lock.lock();
    }
    Slot& slot = slots_[p % ahead_];
    for (;;) {
      changed_.wait(lock, [&] { return slot.done || handed_ != nullptr; });
      if (handed_ == nullptr) break;
      // Runs unlocked so that other makers can finish meanwhile. handed_ stays set until the call
      // is done, because its change is what the maker waits for; if the call throws, the
      // destructor's stop_ releases the maker.
      const std::function<void()>* handOver = handed_;
      lock.unlock();
      (*handOver)();
      lock.lock();
      handed_ = nullptr;
      changed_.notify_all();
    }
    // Cleared before Taken(p) lets part p + ahead_, which shares this slot, begin.
    slot.done = false;
    if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
    return true;
  }

  // Part p is taken: the parts up to p + ahead may begin.
  void Taken(std::size_t p) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      turn_ = p + 1;
    }
    changed_.notify_all();
  }

 private:
  struct Slot {
    bool done = false;
    std::exception_ptr failure;
  };

  class Place final : public PartPlace {
   public:
    Place(OrderedRun& run, std::size_t part, unsigned worker, bool caller)
        : run_(run), part_(part), worker_(worker), caller_(caller) {}
    std::size_t Part() const override { return part_; }
    unsigned Worker() const override { return worker_; }
    bool ToCaller(const std::function<void()>& handOver) const override {
      if (caller_) {
        handOver();
        return true;
      }
      return run_.HandOver(part_, handOver);
    }

   private:
    OrderedRun& run_;
    std::size_t part_;
    unsigned worker_;
    bool caller_;
  };

  void Serve(unsigned worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      // The bound on next_ keeps two untaken parts from sharing a slot: with ahead_ 4 and turn_ 3,
      // parts 3 to 6 may be begun and use slots 3, 0, 1 and 2.
      changed_.wait(lock, [&] { return stop_ || noMoreBegun_ || next_ >= parts_ || next_ < turn_ + ahead_; });
      if (stop_ || noMoreBegun_ || next_ >= parts_) return;
      const std::size_t p = next_++;
      lock.unlock();
      Make(p, worker, false);
      lock.lock();
    }
  }

  void Make(std::size_t p, unsigned worker, bool caller) {
    std::exception_ptr failure;
    // An exception leaving a helper thread would end the program, so it is stored in the slot and
    // WaitFor rethrows it on the caller's thread when the part's turn comes.
    try {
      make_(Place(*this, p, worker, caller));
    } catch (...) {
      failure = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      Slot& slot = slots_[p % ahead_];
      slot.done = true;
      slot.failure = failure;
      // Every part before a failed one is begun already; none after it is.
      if (failure) noMoreBegun_ = true;
    }
    changed_.notify_all();
  }

  // Blocks until it is part p's turn, then until the caller has run handOver, so the pointer to it
  // stays good. False means the run stopped and handOver did not run to its end.
  bool HandOver(std::size_t p, const std::function<void()>& handOver) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return stop_ || (turn_ == p && handed_ == nullptr); });
    if (stop_) return false;
    handed_ = &handOver;
    changed_.notify_all();
    changed_.wait(lock, [&] { return stop_ || handed_ != &handOver; });
    if (handed_ != &handOver) return true;
    handed_ = nullptr;
    return false;
  }

  const std::size_t parts_;
  const std::size_t ahead_;
  const std::function<void(const PartPlace&)>& make_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_;                        // part p's in p % ahead_
  std::size_t next_ = 0;                           // the next part nobody has begun
  std::size_t turn_ = 0;                           // the parts taken: the one the caller waits for
  const std::function<void()>* handed_ = nullptr;  // what part turn_'s maker hands over
  bool noMoreBegun_ = false;                       // a part failed
  bool stop_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace

// take runs on the calling thread for parts 0, 1, 2 and so on, while make may run on a helper
// ahead of its part's turn. When take returns false the run ends, and the destructor waits for
// parts already under way. An exception from make is rethrown at its part's place in the order,
// after the parts before it were taken.
void RunPartsInOrder(std::size_t parts, unsigned threads, std::size_t ahead,
                     const std::function<void(const PartPlace& place)>& make,
                     const std::function<bool(std::size_t part)>& take) {
  OrderedRun run(parts, ahead, make);
  run.Start(static_cast<unsigned>(std::min<std::size_t>(threads, parts)));
  for (std::size_t p = 0; p < parts; ++p) {
    if (!run.WaitFor(p) || !take(p)) return;
    run.Taken(p);
  }
}

}  // namespace platform
