// SPDX-License-Identifier: MIT
#pragma once
// The topics of an index (where each body starts and how many lines it has) in five bytes a
// topic, so that ten million of them take 48 MiB and not the 153 of plain entries.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <span>
#include <utility>

#include "helpfile/pod_array.h"

namespace helpfile {

// One topic of the index, as the table hands it out. Positions are 64-bit and counts 32-bit so
// that a help file of gigabytes indexes correctly.
struct HelpTopicEntry {
  // NOLINTBEGIN(readability-identifier-naming): the help system's own names for a topic entry
  std::int64_t FilePos = 0;    // byte offset of the topic's first body line
  std::int32_t LineCount = 0;  // number of body lines
  // NOLINTEND(readability-identifier-naming)
};

// The parts of a topic table that are the same whatever its storage.
struct TopicTableTypes {
  // A line count kept beside the bytes, and where the high halves of the positions change.
  struct LongCount {
    std::uint32_t topic;
    std::int32_t lineCount;
  };
  struct HighRun {
    std::uint32_t firstTopic;
    std::uint32_t high;
  };
  // Where a fill writes (BasicTopicTable::ResizeForFill).
  struct Fill {
    std::uint32_t* low;
    std::uint8_t* counts;
    LongCount* longCounts;
  };
};

// Topics 0..size()-1, kept as:
// - the low 32 bits of each position, and the high 32 bits in runs, one where they change: as
//   positions grow in file order, a file under 4 GiB has no run and a larger one one per 4 GiB;
// - each line count in a byte, and a count of 255 or more (or below 0) beside it, by topic.
// `Array` is the storage of each part (PodArray for an index, SmallPageArray for a worker's part).
template <template <typename> class Array>
class BasicTopicTable : public TopicTableTypes {
 public:
  BasicTopicTable() = default;
  BasicTopicTable(std::initializer_list<HelpTopicEntry> topics) {
    for (const HelpTopicEntry& t : topics) push_back(t);
  }

  std::size_t size() const { return low_.size(); }
  bool empty() const { return low_.size() == 0; }
  HelpTopicEntry operator[](std::size_t k) const { return {FilePosOf(k), LineCountOf(k)}; }
  HelpTopicEntry back() const { return (*this)[size() - 1]; }
  std::int64_t FilePosOf(std::size_t k) const {
    const std::uint64_t high = highs_.size() == 0 ? 0 : HighOf(k);
    return static_cast<std::int64_t>((high << 32) | low_[k]);
  }
  std::int32_t LineCountOf(std::size_t k) const {
    const std::uint8_t c = counts_[k];
    return c != kLongCount ? c : LongCountOf(k);
  }

  // May throw std::bad_alloc; the table is unchanged then.
  void push_back(const HelpTopicEntry& entry) {
    const Sizes before = SizesNow();
    try {
      const std::size_t k = size();
      const auto pos = static_cast<std::uint64_t>(entry.FilePos);
      const auto high = static_cast<std::uint32_t>(pos >> 32);
      if (high != LastHigh()) highs_.push_back({static_cast<std::uint32_t>(k), high});
      const bool fits = FitsByte(entry.LineCount);
      if (!fits) longCounts_.push_back({static_cast<std::uint32_t>(k), entry.LineCount});
      low_.push_back(static_cast<std::uint32_t>(pos));
      counts_.push_back(fits ? static_cast<std::uint8_t>(entry.LineCount) : kLongCount);
    } catch (...) {
      TruncateTo(before);
      throw;
    }
  }
  template <typename... Args>
  void emplace_back(Args&&... args) {
    push_back(HelpTopicEntry{std::forward<Args>(args)...});
  }
  // New topics start at 0 with no lines.
  void resize(std::size_t n) {
    if (n < size()) {
      low_.truncate(n);
      counts_.truncate(n);
      longCounts_.truncate(LongCountsBefore(n));
      while (highs_.size() != 0 && highs_[highs_.size() - 1].firstTopic >= n) highs_.truncate(highs_.size() - 1);
    }
    while (size() < n) push_back({});
  }

  // May throw std::bad_alloc when a count that fitted its byte no longer does; the table is
  // unchanged then.
  void SetLineCount(std::size_t k, std::int32_t count) {
    const std::size_t place = LongCountsBefore(k);  // where topic k's count is or would go beside
    const bool wasLong = counts_[k] == kLongCount;
    if (FitsByte(count)) {
      if (wasLong) {
        LongCount* longs = longCounts_.data();
        std::rotate(longs + place, longs + place + 1, longs + longCounts_.size());
        longCounts_.truncate(longCounts_.size() - 1);
      }
      counts_[k] = static_cast<std::uint8_t>(count);
    } else if (wasLong) {
      longCounts_[place].lineCount = count;
    } else {
      longCounts_.push_back({static_cast<std::uint32_t>(k), count});
      LongCount* longs = longCounts_.data();
      std::rotate(longs + place, longs + longCounts_.size() - 1, longs + longCounts_.size());
      counts_[k] = kLongCount;
    }
  }

  // Lets the topics be written in place, by several threads at once: `topics` positions' low
  // halves and counts, and `longCounts` counts beside them in topic order. The high halves are
  // added after, in order, with AppendHighsOf. May throw std::bad_alloc; the table is then empty.
  Fill ResizeForFill(std::size_t topics, std::size_t longCounts) {
    clear();
    try {
      low_.resize_for_overwrite(topics);
      counts_.resize_for_overwrite(topics);
      longCounts_.resize_for_overwrite(longCounts);
    } catch (...) {
      clear();
      throw;
    }
    return {low_.data(), counts_.data(), longCounts_.data()};
  }
  // The counts kept beside the bytes of topics `from` on.
  std::size_t LongCountsFrom(std::size_t from) const { return longCounts_.size() - LongCountsBefore(from); }
  // Writes topics `from` on into `fill` as its topics `at` on, and their counts kept beside
  // from its `longAt`-th on.
  void CopyInto(const Fill& fill, std::size_t from, std::size_t at, std::size_t longAt) const {
    const std::size_t n = size() - from;
    if (n == 0) return;
    std::memcpy(fill.low + at, low_.data() + from, n * sizeof(std::uint32_t));
    std::memcpy(fill.counts + at, counts_.data() + from, n);
    const std::size_t longs = LongCountsFrom(from);
    const LongCount* first = longCounts_.data() + longCounts_.size() - longs;
    for (std::size_t i = 0; i < longs; ++i) {
      fill.longCounts[longAt + i] = {static_cast<std::uint32_t>(first[i].topic - from + at), first[i].lineCount};
    }
  }
  // After a fill: the high halves of the positions from topic `at` on are those of `part`'s
  // topics from `from` on. Parts are added in order. May throw std::bad_alloc.
  template <template <typename> class Other>
  void AppendHighsOf(const BasicTopicTable<Other>& part, std::size_t from, std::size_t at) {
    if (from >= part.size()) return;
    auto add = [this](std::size_t topic, std::uint32_t high) {
      if (high != LastHigh()) highs_.push_back({static_cast<std::uint32_t>(topic), high});
    };
    add(at, static_cast<std::uint32_t>(static_cast<std::uint64_t>(part.FilePosOf(from)) >> 32));
    for (const HighRun& run : part.HighRuns()) {
      if (run.firstTopic > from) add(run.firstTopic - from + at, run.high);
    }
  }
  std::span<const HighRun> HighRuns() const { return {highs_.data(), highs_.size()}; }

  void reserve(std::size_t topics) {
    low_.reserve(topics);
    counts_.reserve(topics);
  }
  void clear() {
    low_.truncate(0);
    counts_.truncate(0);
    longCounts_.truncate(0);
    highs_.truncate(0);
  }
  // Empties the table and gives its memory back (MappedArray storage): see MappedArray::Discard.
  void Discard() {
    low_.Discard();
    counts_.Discard();
    longCounts_.Discard();
    highs_.Discard();
  }
  // For an index's table (PodArray storage).
  void shrink_to_fit() {
    low_.shrink_to_fit();
    counts_.shrink_to_fit();
    longCounts_.shrink_to_fit();
    highs_.shrink_to_fit();
  }
  std::size_t capacity() const { return low_.capacity(); }
  // Heap bytes held (capacities, not sizes).
  std::size_t MemoryBytes() const {
    return low_.capacity() * sizeof(std::uint32_t) + counts_.capacity() + longCounts_.capacity() * sizeof(LongCount) +
           highs_.capacity() * sizeof(HighRun);
  }

 private:
  static constexpr std::uint8_t kLongCount = 0xFF;
  static bool FitsByte(std::int32_t count) { return count >= 0 && count < kLongCount; }

  std::size_t LongCountsBefore(std::size_t topic) const {
    const LongCount* longs = longCounts_.data();
    return static_cast<std::size_t>(std::lower_bound(longs, longs + longCounts_.size(), topic,
                                                     [](const LongCount& c, std::size_t t) { return c.topic < t; }) -
                                    longs);
  }
  std::uint32_t LastHigh() const { return highs_.size() == 0 ? 0 : highs_[highs_.size() - 1].high; }
  std::uint64_t HighOf(std::size_t k) const {
    const HighRun* runs = highs_.data();
    const HighRun* after = std::upper_bound(runs, runs + highs_.size(), k,
                                            [](std::size_t topic, const HighRun& r) { return topic < r.firstTopic; });
    return after == runs ? 0 : after[-1].high;
  }
  std::int32_t LongCountOf(std::size_t k) const { return longCounts_[LongCountsBefore(k)].lineCount; }

  struct Sizes {
    std::size_t low, counts, longs, highs;
  };
  Sizes SizesNow() const { return {low_.size(), counts_.size(), longCounts_.size(), highs_.size()}; }
  void TruncateTo(const Sizes& s) {
    low_.truncate(s.low);
    counts_.truncate(s.counts);
    longCounts_.truncate(s.longs);
    highs_.truncate(s.highs);
  }

  Array<std::uint32_t> low_;
  Array<std::uint8_t> counts_;
  Array<LongCount> longCounts_;
  Array<HighRun> highs_;
};

using TopicTable = BasicTopicTable<PodArray>;

}  // namespace helpfile
