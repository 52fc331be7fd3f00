// SPDX-License-Identifier: MIT
#include "link_graph.h"

#include <algorithm>
#include <atomic>

#include "line_checker.h"
#include "platform/part_runner.h"

namespace checker {
namespace {

// A sweep cuts the topics into chunks of this many, a thread a chunk.
constexpr std::size_t kSweepChunk = std::size_t{1} << 14;
// A sweep that follows fewer topics than one in this many of the file leaves the rest to the
// queue: a chain of links that leads backwards through the file would take a sweep a link.
constexpr std::int64_t kFewFollowed = 256;
// A level of the walk this wide (or as wide as a share of the topics) is followed by sweeps.
constexpr std::size_t kWideLevel = std::size_t{1} << 12;
constexpr std::size_t kWideShare = 256;

}  // namespace

LinkGraph::LinkGraph(std::int32_t topics, std::int64_t fileSize) : topicCount_(topics) {
  firstTarget_.Assign(static_cast<std::size_t>(topics) + 2);
  // A link of its own takes at least three bytes of the file: ◄, a letter, ►, which bounds
  // the list; but real files hold far fewer links than that, and address space reserved for
  // the bound (930 MB for a 700 MB file) makes the checker fail under a memory limit the
  // viewer runs in. So the list starts at a step of the bound and doubles as it fills.
  constexpr std::size_t kFirstTargets = std::size_t{1} << 20;
  targets_.Reserve(std::min(static_cast<std::size_t>(fileSize / 3) + 1, kFirstTargets));
}

void LinkGraph::Reach(const std::vector<std::int32_t>& starts, helpfile::MappedArray<std::uint8_t>& flags,
                      unsigned threads) const {
  const auto topics = static_cast<std::size_t>(topicCount_);
  std::vector<std::int32_t> queue;
  queue.reserve(topics + 1);
  for (std::int32_t t : starts) {
    if (flags[static_cast<std::size_t>(t)] & kReached) continue;
    flags[static_cast<std::size_t>(t)] |= kReached;
    queue.push_back(t);
  }
  // From the start a level at a time, while the levels are narrow.
  std::size_t begin = Levels(queue, 0, flags, threads, std::max(kWideLevel, topics / kWideShare));
  if (begin == queue.size()) return;
  std::int64_t reached = static_cast<std::int64_t>(queue.size());
  std::int64_t followed = static_cast<std::int64_t>(begin);
  const std::size_t chunks = (topics + kSweepChunk - 1) / kSweepChunk;
  std::int64_t last = 0;  // followed by the sweep before
  while (followed < reached) {
    std::atomic<std::int64_t> sweepFollowed{0};
    std::atomic<std::int64_t> sweepMarked{0};
    auto sweep = [&](std::size_t c, unsigned) {
      std::int64_t f = 0;
      std::int64_t m = 0;
      Sweep(1 + c * kSweepChunk, std::min(topics, (c + 1) * kSweepChunk) + 1, flags, f, m);
      sweepFollowed.fetch_add(f, std::memory_order_relaxed);
      sweepMarked.fetch_add(m, std::memory_order_relaxed);
    };
    if (threads <= 1 || chunks < 2) {
      for (std::size_t c = 0; c < chunks; ++c) sweep(c, 0);
    } else {
      platform::RunParts(chunks, threads, sweep);
    }
    followed += sweepFollowed.load();
    reached += sweepMarked.load();
    const std::int64_t now = sweepFollowed.load();
    if (now <= last && now * kFewFollowed < static_cast<std::int64_t>(topics)) break;
    last = now;
  }
  // The counts of the sweeps are only a guide (a topic may be counted twice): whatever is
  // reached and not followed is looked for.
  queue.clear();
  std::vector<std::vector<std::int32_t>> left(chunks);
  auto collect = [&](std::size_t c, unsigned) {
    for (std::size_t k = 1 + c * kSweepChunk; k <= std::min(topics, (c + 1) * kSweepChunk); ++k) {
      if ((flags[k] & (kReached | kWalked)) == kReached) left[c].push_back(static_cast<std::int32_t>(k));
    }
  };
  if (threads <= 1 || chunks < 2) {
    for (std::size_t c = 0; c < chunks; ++c) collect(c, 0);
  } else {
    platform::RunParts(chunks, threads, collect);
  }
  for (const std::vector<std::int32_t>& l : left) queue.insert(queue.end(), l.begin(), l.end());
  Levels(queue, 0, flags, threads, topics + 1);
}

void LinkGraph::Sweep(std::size_t first, std::size_t last, helpfile::MappedArray<std::uint8_t>& flags,
                      std::int64_t& followed, std::int64_t& marked) const {
  // Plain stores, not read-modify-writes that lock their cache line: other threads only ever
  // add kReached to a topic's flags, so a store of its flags as read plus kReached loses at
  // most a kWalked another thread set at the same moment, and that topic is followed again.
  for (std::size_t k = first; k < last; ++k) {
    std::atomic_ref<std::uint8_t> flag(flags[k]);
    const std::uint8_t f = flag.load(std::memory_order_relaxed);
    if ((f & (kReached | kWalked)) != kReached) continue;
    flag.store(f | kWalked, std::memory_order_relaxed);
    ++followed;
    for (std::uint64_t j = firstTarget_[k]; j < firstTarget_[k + 1]; ++j) {
      std::atomic_ref<std::uint8_t> to(flags[static_cast<std::size_t>(targets_[j])]);
      const std::uint8_t t = to.load(std::memory_order_relaxed);
      if (t & kReached) continue;
      to.store(t | kReached, std::memory_order_relaxed);
      ++marked;
    }
  }
}

// The levels follow each other in one queue that holds each topic at most once, room for all
// reserved: a level is read from it while the next is added. A wide level is cut into chunks
// walked by up to `threads` threads, each topic marked by the one that marks it first.
std::size_t LinkGraph::Levels(std::vector<std::int32_t>& queue, std::size_t begin,
                              helpfile::MappedArray<std::uint8_t>& flags, unsigned threads, std::size_t widest) const {
  constexpr std::size_t kChunk = 4096;
  std::vector<std::vector<std::int32_t>> found;
  while (begin < queue.size()) {
    const std::size_t end = queue.size();
    if (end - begin >= widest) return begin;
    if (threads <= 1 || end - begin < 2 * kChunk) {
      Walk(queue.data() + begin, end - begin, flags, queue, false);
    } else {
      std::size_t chunks = (end - begin + kChunk - 1) / kChunk;
      found.resize(chunks);
      platform::RunParts(chunks, threads, [&](std::size_t c, unsigned) {
        found[c].clear();
        std::size_t first = begin + c * kChunk;
        Walk(queue.data() + first, std::min(kChunk, end - first), flags, found[c], true);
      });
      for (std::size_t c = 0; c < chunks; ++c) queue.insert(queue.end(), found[c].begin(), found[c].end());
    }
    begin = end;
  }
  return begin;
}

void LinkGraph::Walk(const std::int32_t* from, std::size_t count, helpfile::MappedArray<std::uint8_t>& flags,
                     std::vector<std::int32_t>& marked, bool shared) const {
  for (std::size_t i = 0; i < count; ++i) {
    auto k = static_cast<std::size_t>(from[i]);
    if (shared) {
      std::atomic_ref<std::uint8_t>(flags[k]).fetch_or(kWalked, std::memory_order_relaxed);
    } else {
      flags[k] |= kWalked;
    }
    for (std::uint64_t j = firstTarget_[k]; j < firstTarget_[k + 1]; ++j) {
      auto t = static_cast<std::size_t>(targets_[j]);
      if (shared) {
        std::atomic_ref<std::uint8_t> flag(flags[t]);
        if (flag.load(std::memory_order_relaxed) & kReached) continue;
        if (flag.fetch_or(kReached, std::memory_order_relaxed) & kReached) continue;
      } else {
        if (flags[t] & kReached) continue;
        flags[t] |= kReached;
      }
      marked.push_back(targets_[j]);
    }
  }
}

void LinkGraph::DedupeTargets() {
  std::int32_t* first = targets_.data() + firstTarget_[static_cast<std::size_t>(recorded_)];
  std::int32_t* last = targets_.data() + targets_.size();
  std::sort(first, last);
  std::int32_t* kept = std::unique(first, last);
  targets_.truncate(static_cast<std::size_t>(kept - targets_.data()));
  dedupedSize_ = static_cast<std::size_t>(kept - first);
}

}  // namespace checker
