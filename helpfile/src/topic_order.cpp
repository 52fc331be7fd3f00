// SPDX-License-Identifier: MIT
#include "topic_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include "charset/cp437.h"
#include "name_folding.h"
#include "platform/part_runner.h"

namespace helpfile {

int CompareTopicNames(std::string_view a, std::string_view b, charset::Encoding encoding) {
  if (encoding == charset::Encoding::kUtf8) {
    if (int c = CompareFoldedUtf8(a, b); c != 0) return c;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  const auto& upper = charset::cp437::UpperCp850Table();
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int ua = upper[static_cast<std::uint8_t>(a[i])];
    int ub = upper[static_cast<std::uint8_t>(b[i])];
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// An entry of the sort: a topic number in the low bits, as few as the topics need, and in the
// bits above it as many bytes of the topic's name as fit, as it compares, from some depth on
// (five for up to 16M topics, four at most 2^31), big-endian. Comparing two entries compares
// those bytes, then the topics' file order, and reads no name; eight bytes a topic are all the
// sort holds besides the names.
using Entry = std::uint64_t;

constexpr std::size_t kShared = std::size_t{1} << 16;  // a range this long is shared by threads
constexpr unsigned kMaxSortThreads = 16;

// The compared form of a name's bytes from `depth` on, as the key of an entry; `continues` tells
// whether the form has any byte at `depth` or past it.
struct KeyAt {
  const TopicNameTable& names;
  charset::Encoding encoding;
  unsigned topicBits;
  std::size_t keyBytes;
  const std::array<std::uint8_t, 256>& upper = charset::cp437::UpperCp850Table();

  KeyAt(const TopicNameTable& n, charset::Encoding e)
      : names(n),
        encoding(e),
        topicBits(static_cast<unsigned>(std::bit_width(n.size() - 1))),
        keyBytes((64 - topicBits) / 8) {}

  std::uint32_t TopicOf(Entry e) const { return static_cast<std::uint32_t>(e & ((Entry{1} << topicBits) - 1)); }
  Entry KeyOf(Entry e) const { return e >> topicBits; }
  Entry WithKey(Entry e, Entry key) const { return (key << topicBits) | TopicOf(e); }

  Entry operator()(std::uint32_t topic, std::size_t depth, bool& continues) const {
    const std::string_view name = names[topic];
    Entry key = 0;
    if (encoding != charset::Encoding::kUtf8) {
      continues = name.size() > depth;
      for (std::size_t i = 0; i < keyBytes; ++i) {
        const std::size_t at = depth + i;
        key = (key << 8) | (at < name.size() ? upper[static_cast<std::uint8_t>(name[at])] : 0U);
      }
      return key;
    }
    // UTF-8 names compare by the bytes of their folded form, which are made as they are read.
    FoldedUtf8Bytes folded(name);
    std::uint8_t byte = 0;
    bool more = true;
    for (std::size_t i = 0; i < depth && more; ++i) more = folded.Next(byte);
    continues = more && folded.Next(byte);
    if (continues) key = byte;
    for (std::size_t i = 1; i < keyBytes; ++i) key = (key << 8) | (continues && folded.Next(byte) ? byte : 0U);
    return key;
  }
};

// Puts the entries in order. Each round keys a range's entries on their next bytes: a range
// whose keys are all alike (a prefix every name shares, "Topic " of "Topic 000001", ...) moves
// on at once; otherwise it is sorted by key and each run of equal keys is taken further, so most
// entries are placed by a few cheap passes instead of by comparisons of whole names. A short
// run, or one whose names all end before the bytes keyed (equal up to their zero padding), is
// finished by the full comparison.
//
// A large range is keyed, sorted and taken further on several threads: its entries are dealt
// into buckets between splitters sampled from them (the entries are distinct, so the buckets
// come out near even however the keys lie) and each bucket is sorted apart; then its runs are
// taken in slices of whole runs, each slice on one thread, a large run again on all of them.
// The first open of the topic list of 10M shuffled names takes 0.4 s so instead of 1.9 s on one
// thread (bench --only sorted, 15 processors).
class Sorter {
 public:
  Sorter(Entry* entries, const KeyAt& keyAt, unsigned threads) : entries_(entries), keyAt_(keyAt), threads_(threads) {}

  // Sorts entries [begin, end), whose names agree in their compared form before `depth`.
  void Sort(std::size_t begin, std::size_t end, std::size_t depth) const {
    if (threads_ <= 1 || end - begin < kShared) {
      SortAlone(begin, end, depth);
      return;
    }
    const std::optional<std::size_t> keyed = KeyApart(begin, end, depth, threads_);
    if (!keyed) return;
    // Names in the file's order as they sort, or all alike but one, leave the entries in order.
    if (!std::is_sorted(entries_ + begin, entries_ + end)) SortByEntry(begin, end);
    SortRuns(begin, end, *keyed + keyAt_.keyBytes);
  }

 private:
  static constexpr std::size_t kFew = 16;                // a run this short is sorted by name
  static constexpr std::size_t kKeyedAtOnce = 1U << 14;  // entries a thread keys at a time

  bool ByName(Entry a, Entry b) const {
    const int c = CompareTopicNames(keyAt_.names[keyAt_.TopicOf(a)], keyAt_.names[keyAt_.TopicOf(b)], keyAt_.encoding);
    return c != 0 ? c < 0 : keyAt_.TopicOf(a) < keyAt_.TopicOf(b);
  }
  void SortByName(std::size_t begin, std::size_t end) const {
    std::sort(entries_ + begin, entries_ + end, [this](Entry a, Entry b) { return ByName(a, b); });
  }

  struct Keyed {
    bool anyContinues = false;
    bool allAlike = true;
  };
  // Keys entries [begin, end) on their bytes from `depth`, telling whether they all match `key0`.
  Keyed Key(std::size_t begin, std::size_t end, std::size_t depth, Entry key0) const {
    Keyed k;
    for (Entry* x = entries_ + begin; x != entries_ + end; ++x) {
      bool continues = false;
      const Entry key = keyAt_(keyAt_.TopicOf(*x), depth, continues);
      k.anyContinues |= continues;
      k.allAlike &= key == key0;
      *x = keyAt_.WithKey(*x, key);
    }
    return k;
  }

  // Keys [begin, end) from `depth` on until the keys differ and returns the depth of those keys;
  // or, when every name ends first, sorts the range by name and returns nothing.
  std::optional<std::size_t> KeyApart(std::size_t begin, std::size_t end, std::size_t depth, unsigned threads) const {
    for (;; depth += keyAt_.keyBytes) {
      bool ignored = false;
      const Entry key0 = keyAt_(keyAt_.TopicOf(entries_[begin]), depth, ignored);
      Keyed all;
      if (threads <= 1) {
        all = Key(begin, end, depth, key0);
      } else {
        const std::size_t parts = (end - begin + kKeyedAtOnce - 1) / kKeyedAtOnce;
        std::vector<Keyed> keyed(parts);
        platform::RunParts(parts, threads, [&](std::size_t part, unsigned) {
          const std::size_t from = begin + part * kKeyedAtOnce;
          keyed[part] = Key(from, std::min(end, from + kKeyedAtOnce), depth, key0);
        });
        for (const Keyed& k : keyed) {
          all.anyContinues |= k.anyContinues;
          all.allAlike &= k.allAlike;
        }
      }
      if (!all.anyContinues) {
        SortByName(begin, end);
        return std::nullopt;
      }
      if (!all.allAlike) return depth;
    }
  }

  // Sorts [begin, end) by entry, bucket by bucket on the threads.
  void SortByEntry(std::size_t begin, std::size_t end) const {
    Entry* first = entries_ + begin;
    const std::size_t n = end - begin;
    const std::size_t buckets = std::bit_ceil(std::size_t{threads_} * 8);
    constexpr std::size_t kSamplesABucket = 32;
    std::vector<Entry> splitters;
    splitters.reserve(buckets * kSamplesABucket);
    for (std::size_t i = 0; i < buckets * kSamplesABucket; ++i)
      splitters.push_back(first[i * n / (buckets * kSamplesABucket)]);
    std::sort(splitters.begin(), splitters.end());
    for (std::size_t b = 1; b < buckets; ++b) splitters[b - 1] = splitters[b * kSamplesABucket];
    splitters.resize(buckets - 1);
    // The splitters at or below e, in steps of fixed sizes over a power of two of buckets: half the
    // time of std::upper_bound here.
    auto bucketOf = [&](Entry e) {
      std::size_t b = 0;
      for (std::size_t step = buckets / 2; step > 0; step /= 2)
        if (splitters[b + step - 1] <= e) b += step;
      return b;
    };
    // Counted on the threads, each into a row of its own.
    const std::size_t parts = (n + kKeyedAtOnce - 1) / kKeyedAtOnce;
    std::vector<std::size_t> counts(std::size_t{threads_} * buckets, 0);
    platform::RunParts(parts, threads_, [&](std::size_t part, unsigned worker) {
      std::size_t* row = counts.data() + std::size_t{worker} * buckets;
      for (std::size_t i = part * kKeyedAtOnce; i < std::min(n, (part + 1) * kKeyedAtOnce); ++i)
        ++row[bucketOf(first[i])];
    });
    std::vector<std::size_t> bounds(buckets + 1, 0);
    for (std::size_t b = 0; b < buckets; ++b) {
      bounds[b + 1] = bounds[b];
      for (unsigned w = 0; w < threads_; ++w) bounds[b + 1] += counts[std::size_t{w} * buckets + b];
    }
    // Each entry is moved once, straight to the next free place of its bucket.
    std::vector<std::size_t> next(bounds.begin(), bounds.end() - 1);
    for (std::size_t b = 0; b < buckets; ++b) {
      while (next[b] < bounds[b + 1]) {
        Entry e = first[next[b]];
        for (std::size_t to = bucketOf(e); to != b; to = bucketOf(e)) std::swap(e, first[next[to]++]);
        first[next[b]++] = e;
      }
    }
    platform::RunParts(buckets, threads_,
                       [&](std::size_t b, unsigned) { std::sort(first + bounds[b], first + bounds[b + 1]); });
  }

  // Takes further the runs of equal keys of [begin, end), sorted by entry: slices of whole short
  // runs on the threads, then each long run on all of them.
  void SortRuns(std::size_t begin, std::size_t end, std::size_t depth) const {
    struct Slice {
      std::size_t begin, end;
    };
    std::vector<Slice> slices, longRuns;
    const std::size_t sliceSize = std::max<std::size_t>((end - begin) / (std::size_t{threads_} * 16), kFew);
    std::size_t sliceBegin = begin;
    for (std::size_t i = begin; i < end;) {
      std::size_t j = i + 1;
      while (j != end && keyAt_.KeyOf(entries_[j]) == keyAt_.KeyOf(entries_[i])) ++j;
      if (j - i >= kShared) {
        if (sliceBegin < i) slices.push_back({sliceBegin, i});
        longRuns.push_back({i, j});
        sliceBegin = j;
      } else if (j - sliceBegin >= sliceSize) {
        slices.push_back({sliceBegin, j});
        sliceBegin = j;
      }
      i = j;
    }
    if (sliceBegin < end) slices.push_back({sliceBegin, end});
    platform::RunParts(slices.size(), threads_, [&](std::size_t s, unsigned) {
      for (std::size_t i = slices[s].begin; i < slices[s].end;) {
        std::size_t j = i + 1;
        while (j != slices[s].end && keyAt_.KeyOf(entries_[j]) == keyAt_.KeyOf(entries_[i])) ++j;
        if (j - i > 1) SortAlone(i, j, depth);
        i = j;
      }
    });
    for (const Slice& run : longRuns) Sort(run.begin, run.end, depth);
  }

  // Sorts [begin, end) as Sort does, on this thread alone. The runs still to take are kept one
  // level of depth a frame, so the frames stay as few as the longest name has keys.
  void SortAlone(std::size_t begin, std::size_t end, std::size_t depth) const {
    struct Frame {
      std::size_t next, end, depth;  // the runs of equal keys of [Next, End), keyed before Depth
    };
    std::vector<Frame> frames;
    // Keys [b, e) from byte d on until the keys differ, sorts it by them and leaves a frame for
    // its runs; or finishes it.
    auto take = [&](std::size_t b, std::size_t e, std::size_t d) {
      if (e - b <= kFew) {
        SortByName(b, e);
        return;
      }
      const std::optional<std::size_t> keyed = KeyApart(b, e, d, 1);
      if (!keyed) return;
      std::sort(entries_ + b, entries_ + e);
      frames.push_back({b, e, *keyed + keyAt_.keyBytes});
    };
    take(begin, end, depth);
    while (!frames.empty()) {
      Frame& f = frames.back();
      if (f.next == f.end) {
        frames.pop_back();
        continue;
      }
      const std::size_t i = f.next;
      std::size_t j = i + 1;
      while (j != f.end && keyAt_.KeyOf(entries_[j]) == keyAt_.KeyOf(entries_[i])) ++j;
      f.next = j;
      if (j - i > 1) take(i, j, f.depth);  // may add a frame: f is not used after
    }
  }

  Entry* entries_;
  const KeyAt& keyAt_;
  unsigned threads_;
};

}  // namespace

void SortTopicsByName(const TopicNameTable& names, PodArray<std::uint32_t>& order, charset::Encoding encoding) {
  order.clear();
  if (names.size() < 2) return;
  const std::size_t count = names.size() - 1;
  // The entries are made in the order's own block, two topic numbers' room each, and packed down
  // to topic numbers in place once sorted: the sort adds no block of its own to the order's.
  order.resize_for_overwrite(count * 2);
  auto* bytes = reinterpret_cast<unsigned char*>(order.data());
  for (std::size_t k = 1; k <= count; ++k) {
    const Entry e = k;
    std::memcpy(bytes + (k - 1) * sizeof e, &e, sizeof e);
  }
  auto* entries = reinterpret_cast<Entry*>(order.data());
  const KeyAt keyAt(names, encoding);
  Sorter(entries, keyAt, platform::PartThreads(count / kShared, kMaxSortThreads)).Sort(0, count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    Entry e = 0;
    std::memcpy(&e, bytes + i * sizeof e, sizeof e);
    const std::uint32_t topic = keyAt.TopicOf(e);
    std::memcpy(bytes + i * sizeof topic, &topic, sizeof topic);
  }
  order.truncate(count);
  order.shrink_to_fit();
}

}  // namespace helpfile
