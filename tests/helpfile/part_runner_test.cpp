// SPDX-License-Identifier: MIT
// The part runner (platform/part_runner.h): every part run once, on no more threads than asked,
// made parts taken in order on the caller's thread, exceptions thrown again to the caller, and
// the rule that gives as many threads as the CPUs this process may use.

#include "platform/part_runner.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// How many parts run at once, at most.
class Overlap {
 public:
  // Counts the caller in, then raises the peak to that count if it is higher. A failed exchange,
  // spurious or not, loads the current peak into `seen`, so the loop ends once the peak is at
  // least `now` and a larger value from another thread is never overwritten.
  void Enter() {
    const int now = ++running_;
    int seen = most_.load();
    while (now > seen && !most_.compare_exchange_weak(seen, now)) {
    }
  }
  // Lowers the running count alone; the peak stays for Most() to report after the run.
  void Leave() { --running_; }
  int Most() const { return most_.load(); }

 private:
  std::atomic<int> running_{0};
  std::atomic<int> most_{0};
};

// A part's work takes a little and uneven time, so that parts finish out of order.
void Busy(std::size_t part) { std::this_thread::sleep_for(std::chrono::microseconds(50 * ((part * 7) % 5))); }

TEST(PartRunner, RunsEveryPartOnceOnNoMoreThreadsThanAsked) {
  for (const unsigned threads : {1U, 2U, 4U, 8U}) {
    for (const std::size_t parts : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{200}}) {
      SCOPED_TRACE("threads " + std::to_string(threads) + ", parts " + std::to_string(parts));
      // Sized once here because atomics can be neither copied nor moved, so the vector could not
      // grow later.
      std::vector<std::atomic<int>> runs(parts);
      Overlap overlap;
      std::atomic<bool> workerInRange{true};
      std::atomic<bool> otherThread{false};
      const std::thread::id caller = std::this_thread::get_id();
      platform::RunParts(parts, threads, [&](std::size_t part, unsigned worker) {
        overlap.Enter();
        ++runs[part];
        // Worker numbers run from 0 to threads - 1. The callback only sets flags, and they are
        // checked after the run.
        if (worker >= threads) workerInRange = false;
        if (std::this_thread::get_id() != caller) otherThread = true;
        Busy(part);
        overlap.Leave();
      });
      for (std::size_t p = 0; p < parts; ++p) EXPECT_EQ(runs[p].load(), 1) << "part " << p;
      EXPECT_LE(overlap.Most(), static_cast<int>(threads));
      EXPECT_TRUE(workerInRange);
      if (threads == 1) {
        EXPECT_FALSE(otherThread) << "one thread is the caller's alone";
      }
      // Asked only of the 200-part run: with 1 or 3 short parts, one thread may finish them all
      // before another gets going.
      if (threads > 1 && parts == 200) {
        EXPECT_GT(overlap.Most(), 1) << "the parts never ran side by side";
      }
    }
  }
}

// `running` is counted down by hand on both ways out of the callback, the throw included, so a
// value above 0 after the catch can only mean a part still at work.
TEST(PartRunner, ThrowsAPartsExceptionAgainAfterEveryThreadStopped) {
  std::atomic<int> running{0};
  std::atomic<int> runAfterThrow{0};
  std::atomic<bool> thrown{false};
  try {
    platform::RunParts(1000, 4, [&](std::size_t part, unsigned) {
      ++running;
      if (thrown) ++runAfterThrow;
      // Keeps the whole run long, about 250 ms for 1000 parts on 4 threads, so that parts handed
      // out after the throw would show up in the count.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (part == 10) {
        thrown = true;
        --running;
        throw std::runtime_error("part 10");
      }
      --running;
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "part 10");
  }
  EXPECT_EQ(running.load(), 0) << "a part still ran after the call returned";
  // The three other threads may each be inside a part when it is thrown, and begin a few more
  // before the throwing thread stops the handing out; most of the 1000 are never begun.
  EXPECT_LT(runAfterThrow.load(), 100);
}

// One run in order, with what each part saw recorded.
struct OrderedLog {
  // Held for each access during the run, since making threads read `taken` while the caller's
  // thread appends to it.
  std::mutex mutex;
  std::vector<std::size_t> taken;
  std::vector<std::size_t> takenWhenBegun;  // per part: the parts taken when its making began
  // Packed bits: neighbouring parts share a byte, so even writes to different parts need the
  // mutex.
  std::vector<bool> made;
  bool takenOffCaller = false;
  bool takenBeforeMade = false;
};

TEST(PartRunner, HandsMadePartsOverInOrderWithinTheWindow) {
  for (const unsigned threads : {1U, 2U, 3U, 8U}) {
    for (const std::size_t ahead : {std::size_t{1}, std::size_t{3}, std::size_t{10}}) {
      SCOPED_TRACE("threads " + std::to_string(threads) + ", ahead " + std::to_string(ahead));
      constexpr std::size_t kParts = 120;
      OrderedLog log;
      log.takenWhenBegun.assign(kParts, 0);
      log.made.assign(kParts, false);
      Overlap overlap;
      const std::thread::id caller = std::this_thread::get_id();
      platform::RunPartsInOrder(
          kParts, threads, ahead,
          [&](const platform::PartPlace& place) {
            overlap.Enter();
            {
              // The lock is let go before Busy, otherwise the parts would be made one at a time
              // and the window would hardly be tried.
              std::lock_guard lock(log.mutex);
              log.takenWhenBegun[place.Part()] = log.taken.size();
            }
            Busy(place.Part());
            {
              std::lock_guard lock(log.mutex);
              log.made[place.Part()] = true;
            }
            overlap.Leave();
          },
          [&](std::size_t part) {
            std::lock_guard lock(log.mutex);
            if (std::this_thread::get_id() != caller) log.takenOffCaller = true;
            if (!log.made[part]) log.takenBeforeMade = true;
            log.taken.push_back(part);
            return true;
          });
      // Fatal on a wrong count, because the loop below indexes `taken` up to kParts.
      ASSERT_EQ(log.taken.size(), kParts);
      for (std::size_t p = 0; p < kParts; ++p) {
        EXPECT_EQ(log.taken[p], p);
        // With ahead 3 and 5 parts taken (0 to 4), parts 5, 6 and 7 may begin, as 7 < 5 + 3, but
        // part 8 may not. With ahead 1, a part begins only after the one before it was taken.
        EXPECT_LT(p, log.takenWhenBegun[p] + ahead) << "part " << p << " begun too far ahead";
      }
      EXPECT_FALSE(log.takenOffCaller);
      EXPECT_FALSE(log.takenBeforeMade);
      EXPECT_LE(overlap.Most(), static_cast<int>(threads));
    }
  }
}

// Parts after 17 may already be made when it fails, as the window is 6 wide, yet none of them may
// be taken. `taken` needs no lock, since only the take callback touches it and that runs on the
// caller's thread.
TEST(PartRunner, InOrderStopsAtAFailedPartAfterTakingThoseBefore) {
  std::vector<std::size_t> taken;
  try {
    platform::RunPartsInOrder(
        50, 4, 6,
        [&](const platform::PartPlace& place) {
          Busy(place.Part());
          if (place.Part() == 17) throw std::runtime_error("part 17");
        },
        [&](std::size_t part) {
          taken.push_back(part);
          return true;
        });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "part 17");
  }
  // Parts 0 to 16 make 17.
  ASSERT_EQ(taken.size(), 17U);
  for (std::size_t p = 0; p < taken.size(); ++p) EXPECT_EQ(taken[p], p);
}

TEST(PartRunner, InOrderStopsWhenTheCallerSaysSoOrThrows) {
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "take throws" : "take returns false");
    std::atomic<std::size_t> begun{0};
    std::vector<std::size_t> taken;
    auto run = [&] {
      platform::RunPartsInOrder(
          10000, 4, 4, [&](const platform::PartPlace&) { ++begun; },
          [&](std::size_t part) {
            taken.push_back(part);
            if (part == 5 && throws) throw std::runtime_error("take");
            // False for part 5 stops the run, and that part is already recorded, so both ways of
            // stopping leave parts 0 to 5, six in all.
            return part < 5;
          });
    };
    if (throws) {
      EXPECT_THROW(run(), std::runtime_error);
    } else {
      run();
    }
    EXPECT_EQ(taken.size(), 6U);
    // Six taken plus a window of 4 lets parts 0 to 9 begin at most, out of 10000.
    EXPECT_LE(begun.load(), 6U + 4U) << "parts went on being made after the caller stopped";
  }
}

TEST(PartRunner, HandsOverToTheCallerInTheTurnOfItsPart) {
  for (const unsigned threads : {1U, 4U}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> told;  // touched on the caller's thread alone
    bool offCaller = false;
    platform::RunPartsInOrder(
        40, threads, 8,
        [&](const platform::PartPlace& place) {
          Busy(place.Part());
          for (int piece = 0; piece < 3; ++piece) {
            const std::string what = std::to_string(place.Part()) + "." + std::to_string(piece);
            // The function holds `what` by reference, and `what` dies at the end of this turn of
            // the loop, so ToCaller has to have run it before returning. True tells that it ran.
            EXPECT_TRUE(place.ToCaller([&] {
              if (std::this_thread::get_id() != caller) offCaller = true;
              told.push_back(what);
            }));
          }
        },
        [&](std::size_t part) {
          told.push_back(std::to_string(part));
          return true;
        });
    // Each part's three pieces come straight before its own taking, with no other part's between:
    // 0.0, 0.1, 0.2, 0, 1.0 and so on, even where part 1 was made first.
    std::vector<std::string> wanted;
    for (int p = 0; p < 40; ++p) {
      for (int piece = 0; piece < 3; ++piece) wanted.push_back(std::to_string(p) + "." + std::to_string(piece));
      wanted.push_back(std::to_string(p));
    }
    EXPECT_EQ(told, wanted);
    EXPECT_FALSE(offCaller);
  }
}

TEST(PartRunner, ZeroPartsRunNothing) {
  bool called = false;
  platform::RunParts(0, 4, [&](std::size_t, unsigned) { called = true; });
  platform::RunPartsInOrder(
      0, 4, 2, [&](const platform::PartPlace&) { called = true; },
      [&](std::size_t) {
        called = true;
        return true;
      });
  EXPECT_FALSE(called);
  // No parts still gives one thread, never zero.
  EXPECT_EQ(platform::PartThreads(0, 16), 1U);
}

TEST(PartRunner, QuotaOfCgroupInCpusRoundedUp) {
  const struct {
    const char* cpuMax;
    std::optional<unsigned> cpus;
  } cases[] = {
      {"max 100000\n", std::nullopt}, {"100000 100000\n", 1U},   {"150000 100000\n", 2U},
      {"50000 100000", 1U},           {"400000 100000\n", 4U},   {"", std::nullopt},
      {"abc 100\n", std::nullopt},    {"100 0\n", std::nullopt}, {"100000", std::nullopt},
  };
  // The text is a quota and a period, and the CPUs are their quotient rounded up: 150000 / 100000
  // is 1.5, so 2, and 50000 / 100000 gives 1. "max", a period of 0, a missing period or text that
  // is no number gives no limit.
  for (const auto& c : cases) EXPECT_EQ(platform::CpusOfQuota(c.cpuMax), c.cpus) << "'" << c.cpuMax << "'";
}

TEST(PartRunner, CgroupV2PathOfProcSelfCgroup) {
  const struct {
    const char* text;
    std::optional<std::string_view> path;
  } cases[] = {
      {"0::/user.slice/session-2.scope\n", "/user.slice/session-2.scope"},
      {"12:cpu,cpuacct:/a\n0::/b/c\n", "/b/c"},
      {"0::/\n", "/"},
      {"1:cpu:/a\n", std::nullopt},
      {"", std::nullopt},
  };
  // Only the line that starts with "0::" counts, wherever it stands, and its path comes without
  // the line end.
  for (const auto& c : cases) EXPECT_EQ(platform::CgroupV2Path(c.text), c.path) << "'" << c.text << "'";
}

// In a child process pinned to `cpus` CPUs: the threads a pass may use, at most those CPUs.
unsigned ThreadsPinnedTo(unsigned cpus) {
  // The mask is narrowed in a child so that the test process keeps its own CPUs for the tests that
  // follow.
  const pid_t child = fork();
  if (child == 0) {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    sched_getaffinity(0, sizeof mine, &mine);
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    unsigned given = 0;
    // Picks from the CPUs already allowed, which need not start at 0: with 2 and 3 allowed and one
    // asked for, the child is pinned to 2.
    for (int c = 0; c < CPU_SETSIZE && given < cpus; ++c) {
      if (CPU_ISSET(c, &mine)) {
        CPU_SET(c, &pinned);
        ++given;
      }
    }
    if (given < cpus || sched_setaffinity(0, sizeof pinned, &pinned) != 0) _exit(100);
    const unsigned usable = platform::UsableCpus();
    const unsigned threads = platform::PartThreads(1000, 16);
    // The result travels as the exit status. At most 16 threads are asked for, so a count cannot
    // be mistaken for 100 (not pinned), 101 (rule broken) or 102 (no normal exit). _exit keeps the
    // child from running the parent's exit handlers.
    _exit(usable == threads && usable <= cpus ? static_cast<int>(threads) : 101);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? static_cast<unsigned>(WEXITSTATUS(status)) : 102;
}

TEST(PartRunner, ThreadsAreNoMoreThanTheCpusOfTheAffinityMask) {
  EXPECT_EQ(ThreadsPinnedTo(1), 1U);
  cpu_set_t mine;
  CPU_ZERO(&mine);
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  if (CPU_COUNT(&mine) < 2) GTEST_SKIP() << "this process may use one CPU only";
  const unsigned two = ThreadsPinnedTo(2);
  EXPECT_TRUE(two == 1 || two == 2) << two;  // 1 under a cgroup quota of one CPU
  // At most, not equal: a cgroup quota may allow fewer CPUs than the mask.
  EXPECT_LE(platform::PartThreads(1000, 16), static_cast<unsigned>(CPU_COUNT(&mine)));
  EXPECT_EQ(platform::PartThreads(1000, 1), 1U);
  // Two parts have no use for a third thread, so the count is the smaller of 2 and the usable
  // CPUs.
  EXPECT_EQ(platform::PartThreads(2, 16), std::min(2U, platform::UsableCpus()));
}

}  // namespace
