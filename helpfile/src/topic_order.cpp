// SPDX-License-Identifier: MIT
#include "topic_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#include "charset/cp437.h"
#include "name_folding.h"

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

// Puts entries [begin, end), whose names agree in their compared form before `depth`, in order.
// Each round keys the entries on their next bytes: a range whose keys are all alike
// (a prefix every name shares, "Topic " of "Topic 000001", ...) moves on at once; otherwise it is
// sorted by key and each run of equal keys is taken further, so most entries are placed by a
// few cheap passes instead of by comparisons of whole names. A short run, or one whose names all
// end before the bytes keyed (equal up to their zero padding), is finished by the full
// comparison. The runs still to take are kept one level of depth a frame, so the frames stay as
// few as the longest name has keys.
void SortRange(Entry* entries, std::size_t begin, std::size_t end, std::size_t depth, const KeyAt& keyAt) {
  constexpr std::size_t kFew = 16;
  auto byName = [&](Entry a, Entry b) {
    const int c = CompareTopicNames(keyAt.names[keyAt.TopicOf(a)], keyAt.names[keyAt.TopicOf(b)], keyAt.encoding);
    return c != 0 ? c < 0 : keyAt.TopicOf(a) < keyAt.TopicOf(b);
  };
  struct Frame {
    std::size_t Next, End, Depth;  // the runs of equal keys of [Next, End), keyed before Depth
  };
  std::vector<Frame> frames;
  // Keys [b, e) from byte d on until the keys differ, sorts it by them and leaves a frame for
  // its runs; or finishes it.
  auto take = [&](std::size_t b, std::size_t e, std::size_t d) {
    Entry* first = entries + b;
    Entry* last = entries + e;
    if (e - b <= kFew) {
      std::sort(first, last, byName);
      return;
    }
    for (;; d += keyAt.keyBytes) {
      bool anyContinues = false, allAlike = true;
      const Entry key0 = keyAt(keyAt.TopicOf(*first), d, anyContinues);
      for (Entry* x = first; x != last; ++x) {
        bool continues = false;
        const Entry key = keyAt(keyAt.TopicOf(*x), d, continues);
        anyContinues |= continues;
        allAlike &= key == key0;
        *x = keyAt.WithKey(*x, key);
      }
      if (!anyContinues) {
        std::sort(first, last, byName);
        return;
      }
      if (!allAlike) break;
    }
    std::sort(first, last);
    frames.push_back({b, e, d + keyAt.keyBytes});
  };
  take(begin, end, depth);
  while (!frames.empty()) {
    Frame& f = frames.back();
    if (f.Next == f.End) {
      frames.pop_back();
      continue;
    }
    const std::size_t i = f.Next;
    std::size_t j = i + 1;
    while (j != f.End && keyAt.KeyOf(entries[j]) == keyAt.KeyOf(entries[i])) ++j;
    f.Next = j;
    if (j - i > 1) take(i, j, f.Depth);  // may add a frame: f is not used after
  }
}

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
  SortRange(entries, 0, count, 0, keyAt);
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
