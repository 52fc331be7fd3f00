// SPDX-License-Identifier: MIT
#include "checker/name_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "charset/cp437.h"
#include "charset/unicode.h"
#include "helpfile/topic_index.h"
#include "platform/part_runner.h"

namespace checker {
namespace {

const std::array<std::uint8_t, 256>& UpperTable() { return charset::cp437::UpperCp850Table(); }

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0x7fb5d329728ea185ULL;
  h ^= h >> 27;
  return h;
}

}  // namespace

std::uint64_t NameTable::ByteMark(std::string_view upperCased) {
  std::uint64_t mark = 0;
  for (char c : upperCased) mark |= std::uint64_t{1} << (static_cast<std::uint8_t>(c) & 63);
  return mark;
}

const std::vector<std::uint64_t>& NameTable::ByteMarks() const {
  std::call_once(marks_->Built, [&] {
    const auto& upper = UpperTable();
    std::vector<std::uint64_t> marks(static_cast<std::size_t>(count_) + 1);
    for (std::int32_t k = 1; k <= count_; ++k) {
      std::uint64_t mark = 0;
      for (char c : Name(k)) mark |= std::uint64_t{1} << (upper[static_cast<std::uint8_t>(c)] & 63);
      marks[static_cast<std::size_t>(k)] = mark;
    }
    marks_->Of = std::move(marks);
  });
  return marks_->Of;
}

std::string NameTable::Folded(std::string_view name) const {
  if (utf8_) return charset::unicode::FoldUtf8(name);
  const std::array<std::uint8_t, 256>& upper = UpperTable();
  std::string out(name);
  for (char& c : out) c = static_cast<char>(upper[static_cast<std::uint8_t>(c)]);
  return out;
}

std::uint64_t NameTable::Hash(std::string_view name) const {
  if (utf8_) return HashBytes(charset::unicode::FoldUtf8(name), nullptr);
  return HashBytes(name, UpperTable().data());
}

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Eight ASCII bytes with a to z made capitals, side by side in a word: a byte of a letter gets
// its top bit from adding 128 - 'a' and loses it again from adding 128 - ('z' + 1); no sum of
// a byte below 128 carries into the next.
std::uint64_t AsciiUpper(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  const std::uint64_t fromA = w + kOnes * (0x80 - 'a');
  const std::uint64_t pastZ = w + kOnes * (0x80 - ('z' + 1));
  return w - ((fromA & ~pastZ & kHighBits) >> 2);
}

// Whether `upper` upper-cases ASCII as AsciiUpper does.
bool UpperIsAsciiUpper(const std::uint8_t* upper) {
  for (unsigned c = 0; c < 0x80; ++c) {
    auto want = static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (upper[c] != want || static_cast<std::uint8_t>(AsciiUpper(c)) != want) return false;
  }
  return true;
}

}  // namespace

// The hash of `name` with every byte mapped by `upper` (none: as it is). A word of ASCII is
// upper-cased in one step when `upper` does to ASCII what AsciiUpper does.
std::uint64_t NameTable::HashBytes(std::string_view name, const std::uint8_t* upper) {
  static constexpr std::array<std::uint8_t, 256> kSame = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint8_t>(i);
    return t;
  }();
  static const bool kCp850Ascii = UpperIsAsciiUpper(UpperTable().data());
  const bool same = upper == nullptr;
  if (same) upper = kSame.data();
  const bool ascii = same || (upper == UpperTable().data() && kCp850Ascii);
  const auto* p = reinterpret_cast<const std::uint8_t*>(name.data());
  std::size_t n = name.size();
  auto word = [&](std::uint64_t w, std::size_t at, std::size_t bytes) {
    if (ascii && (w & kHighBits) == 0) return same ? w : AsciiUpper(w);
    std::uint64_t mapped = 0;
    for (std::size_t j = 0; j < bytes; ++j) mapped |= std::uint64_t{upper[p[at + j]]} << (8 * j);
    return mapped;
  };
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ word(w, i, 8)) * 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 29;
  }
  std::uint64_t w = 0;
  if (const std::size_t rest = n - i; rest > 0) {
    if (n >= 8) {
      // The last eight bytes, those hashed already shifted out.
      std::memcpy(&w, p + n - 8, 8);
      w >>= 8 * (8 - rest);
    } else {
      for (std::size_t j = 0; j < rest; ++j) w |= std::uint64_t{p[i + j]} << (8 * j);
    }
    w = word(w, i, rest);
  }
  return Mix((h ^ w) * 0x94d049bb133111ebULL);
}

namespace {

// Whether n bytes at a and b are the same: a name of 8 to 16 bytes (most are) by two words
// each, which may overlap, rather than by a call.
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, std::size_t n) {
  if (n >= 8 && n <= 16) {
    std::uint64_t a0, b0, a1, b1;
    std::memcpy(&a0, a, 8);
    std::memcpy(&b0, b, 8);
    std::memcpy(&a1, a + n - 8, 8);
    std::memcpy(&b1, b + n - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  return n == 0 || std::memcmp(a, b, n) == 0;
}

// Folding may change a character's length (K and the Kelvin sign): the folded forms compared.
bool EqualFoldedUtf8(std::string_view a, std::string_view b) {
  return a == b || charset::unicode::FoldUtf8(a) == charset::unicode::FoldUtf8(b);
}

}  // namespace

// Most links spell the name as the name line does: those bytes compared without a call, as
// every lookup compares at least one name.
[[gnu::always_inline]] inline bool NameTable::Equal(std::string_view a, std::string_view b) const {
  if (utf8_) return EqualFoldedUtf8(a, b);
  if (a.size() != b.size()) return false;
  return SameBytes(a.data(), b.data(), a.size()) || helpfile::TopicNamesEqual(a, b);
}

namespace {

constexpr std::size_t kUnit = 4;    // entries start on 4-byte units
constexpr std::size_t kHeader = 8;  // topic, length
std::size_t Units(std::size_t length) { return (kHeader + length + kUnit - 1) / kUnit; }

// Topics are copied and hashed this many at a time, a chunk a thread.
constexpr std::size_t kChunkTopics = std::size_t{1} << 16;
// Slot ranges: as many as give each at least this many slots, at most kMostRanges. A range
// whose names would fill more than seven eighths of it (names chosen to hash alike) makes the
// whole table one range, filled by one thread.
constexpr std::size_t kLeastRangeSlots = 4096;
constexpr std::size_t kMostRanges = 256;

}  // namespace

NameTable::NameTable(const helpfile::TopicNameTable& names, bool utf8, unsigned threads) : utf8_(utf8) {
  Build(names, threads);
}

void NameTable::Build(const helpfile::TopicNameTable& names, unsigned threads) {
  std::size_t n = names.empty() ? 0 : names.size() - 1;
  count_ = static_cast<std::int32_t>(n);
  const std::size_t chunks = (n + kChunkTopics - 1) / kChunkTopics;
  auto chunkBegin = [](std::size_t c) { return 1 + c * kChunkTopics; };
  auto chunkEnd = [n](std::size_t c) { return std::min(n + 1, 1 + (c + 1) * kChunkTopics); };

  // Where each chunk's entries begin: entry 0 (topic 0, "") first.
  std::vector<std::size_t> firstUnit(chunks + 1, 0);
  platform::RunParts(chunks, threads, [&](std::size_t c, unsigned) {
    std::size_t units = 0;
    for (std::size_t k = chunkBegin(c); k < chunkEnd(c); ++k) units += Units(names[k].size());
    firstUnit[c + 1] = units;
  });
  firstUnit[0] = Units(0);
  for (std::size_t c = 0; c < chunks; ++c) firstUnit[c + 1] += firstUnit[c];
  if (firstUnit[chunks] > std::size_t{0xFFFFFFFF}) throw std::bad_alloc();
  entries_.Assign(firstUnit[chunks] * kUnit);
  entryAt_.Assign(n + 1);

  std::size_t size = 16;
  // At most two thirds full: ten million names fill 128 MiB of slots, not 256, and every page
  // of them is zeroed by the kernel before it is used.
  while (size < n + n / 2) size <<= 1;
  slots_.Assign(size);
  mask_ = size - 1;
  // One thread fills the slots in one range, and keeps no hashes: the least memory.
  std::size_t ranges = 1;
  while (threads > 1 && ranges < kMostRanges && size / (ranges * 2) >= kLeastRangeSlots) ranges *= 2;
  int rangeShift = 0;
  while ((std::size_t{1} << rangeShift) < size / ranges) ++rangeShift;

  // The entries, each name's hash, and how many names of each chunk fall in each range.
  helpfile::MappedArray<std::uint64_t> hashes;
  if (ranges > 1) hashes.Assign(n + 1);
  std::vector<std::uint32_t> inRange(chunks * ranges, 0);
  std::vector<std::size_t> longest(chunks, 0);
  platform::RunParts(chunks, threads, [&](std::size_t c, unsigned) {
    std::size_t unit = firstUnit[c];
    std::size_t most = 0;  // kept here: the chunks' longest lie side by side, in one cache line
    std::uint32_t* counts = inRange.data() + c * ranges;
    for (std::size_t k = chunkBegin(c); k < chunkEnd(c); ++k) {
      std::string_view name = names[k];
      char* at = entries_.data() + unit * kUnit;
      auto topic = static_cast<std::int32_t>(k);
      auto length = static_cast<std::uint32_t>(name.size());
      std::memcpy(at, &topic, 4);
      std::memcpy(at + 4, &length, 4);
      if (!name.empty()) std::memcpy(at + kHeader, name.data(), name.size());  // an empty name may have no data
      entryAt_[k] = static_cast<std::uint32_t>(unit);
      unit += Units(name.size());
      most = std::max(most, name.size());
      if (ranges > 1) {
        hashes[k] = Hash(name);
        ++counts[Home(hashes[k]) >> rangeShift];
      }
    }
    longest[c] = most;
  });
  for (std::size_t most : longest) longest_ = std::max(longest_, most);

  // Each range's topics in file order, one after the other: counts become where each chunk's
  // topics of a range go.
  std::vector<std::size_t> rangeFirst(ranges + 1, 0);
  bool even = true;
  std::size_t placed = 0;
  for (std::size_t r = 0; r < ranges; ++r) {
    rangeFirst[r] = placed;
    for (std::size_t c = 0; c < chunks; ++c) {
      std::uint32_t here = inRange[c * ranges + r];
      inRange[c * ranges + r] = static_cast<std::uint32_t>(placed);
      placed += here;
    }
    if (placed - rangeFirst[r] > size / ranges / 8 * 7) even = false;
  }
  rangeFirst[ranges] = placed;
  if (!even || ranges == 1) {
    rangeMask_ = mask_;
    Insert(nullptr, 1, n, ranges > 1 ? hashes.data() + 1 : nullptr, duplicates_);
    return;
  }
  rangeMask_ = (size / ranges) - 1;
  // The topics and their hashes in range order.
  helpfile::MappedArray<std::uint32_t> order;
  helpfile::MappedArray<std::uint64_t> orderHashes;
  order.Assign(n);
  orderHashes.Assign(n);
  platform::RunParts(chunks, threads, [&](std::size_t c, unsigned) {
    std::uint32_t* next = inRange.data() + c * ranges;
    for (std::size_t k = chunkBegin(c); k < chunkEnd(c); ++k) {
      std::uint32_t at = next[Home(hashes[k]) >> rangeShift]++;
      order[at] = static_cast<std::uint32_t>(k);
      orderHashes[at] = hashes[k];
    }
  });
  hashes = {};
  std::vector<std::vector<Duplicate>> rangeDuplicates(ranges);
  const std::size_t rangeSlots = size / ranges;
  platform::RunParts(ranges, threads, [&](std::size_t r, unsigned) {
    // The range's topics by home slot, those of one home in file order, so that the slots are
    // filled front to back rather than in random order: the same table, as a name's chain
    // still passes every earlier topic of its name.
    const std::uint32_t* topics = order.data() + rangeFirst[r];
    const std::uint64_t* topicHashes = orderHashes.data() + rangeFirst[r];
    const std::size_t count = rangeFirst[r + 1] - rangeFirst[r];
    std::vector<std::uint32_t> atHome(rangeSlots + 1, 0);
    for (std::size_t i = 0; i < count; ++i) ++atHome[(Home(topicHashes[i]) & rangeMask_) + 1];
    for (std::size_t h = 0; h < rangeSlots; ++h) atHome[h + 1] += atHome[h];
    std::vector<std::uint32_t> sorted(count);
    std::vector<std::uint64_t> sortedHashes(count);
    for (std::size_t i = 0; i < count; ++i) {
      std::uint32_t at = atHome[Home(topicHashes[i]) & rangeMask_]++;
      sorted[at] = topics[i];
      sortedHashes[at] = topicHashes[i];
    }
    Insert(sorted.data(), 0, count, sortedHashes.data(), rangeDuplicates[r]);
  });
  for (const std::vector<Duplicate>& d : rangeDuplicates) duplicates_.insert(duplicates_.end(), d.begin(), d.end());
  std::sort(duplicates_.begin(), duplicates_.end(),
            [](const Duplicate& a, const Duplicate& b) { return a.Topic < b.Topic; });
}

void NameTable::Insert(const std::uint32_t* topics, std::size_t first, std::size_t count, const std::uint64_t* hashes,
                       std::vector<Duplicate>& duplicates) {
  auto topicAt = [&](std::size_t i) { return topics != nullptr ? std::size_t{topics[i]} : first + i; };
  std::uint64_t batchHashes[kBatch];
  for (std::size_t begin = 0; begin < count; begin += kBatch) {
    std::size_t batch = std::min(kBatch, count - begin);
    // The hashes first, then the home slots and the entries, fetched from memory a batch at a time.
    for (std::size_t i = 0; i < batch; ++i) {
      batchHashes[i] =
          hashes != nullptr ? hashes[begin + i] : Hash(Name(static_cast<std::int64_t>(topicAt(begin + i))));
    }
    for (std::size_t i = 0; i < batch; ++i) {
      __builtin_prefetch(&slots_[Home(batchHashes[i])]);
      if (topics != nullptr) __builtin_prefetch(&entryAt_[topicAt(begin + i)]);
    }
    for (std::size_t i = 0; i < batch; ++i) {
      std::size_t k = topicAt(begin + i);
      std::uint64_t hash = batchHashes[i];
      std::size_t s = Home(hash);
      std::int32_t taken = 0;  // by an earlier topic of the same name, which links find
      for (; slots_[s].Entry != 0; s = Next(s)) {
        const Slot& slot = slots_[s];
        // The name is read only for a slot of its check: most names meet none.
        if (slot.Check == CheckOf(hash) && Equal(EntryName(slot.Entry), Name(static_cast<std::int64_t>(k)))) {
          taken = EntryTopic(slot.Entry);
          break;
        }
      }
      if (taken != 0) {
        duplicates.push_back({static_cast<std::int32_t>(k), taken});
      } else {
        slots_[s] = Slot{CheckOf(hash), entryAt_[k]};
      }
    }
  }
}

std::int32_t NameTable::Probe(std::string_view name, std::uint64_t hash, std::size_t s) const {
  for (;; s = Next(s)) {
    const Slot& slot = slots_[s];
    if (slot.Entry == 0) return 0;
    if (slot.Check == CheckOf(hash) && Equal(EntryName(slot.Entry), name)) return EntryTopic(slot.Entry);
  }
}

std::int32_t NameTable::Find(std::string_view name) const {
  std::uint64_t hash = Hash(name);
  return Probe(name, hash, Home(hash));
}

// In stages, each over the whole batch, so that the loads of one stage do not wait for each
// other: the home slots, then the first slot of the chain with the name's check, then that
// entry's name and the comparison.
void NameTable::FindMany(const std::string_view* names, std::size_t count, std::int32_t* out) const {
  std::uint64_t hashes[kBatch];
  std::size_t at[kBatch];
  std::uint32_t entries[kBatch];
  count = std::min(count, kBatch);
  for (std::size_t i = 0; i < count; ++i) {
    hashes[i] = Hash(names[i]);
    at[i] = Home(hashes[i]);
    __builtin_prefetch(&slots_[at[i]]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t s = at[i];
    while (slots_[s].Entry != 0 && slots_[s].Check != CheckOf(hashes[i])) s = Next(s);
    at[i] = s;
    entries[i] = slots_[s].Entry;
    if (entries[i] != 0) __builtin_prefetch(EntryAt(entries[i]));
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i] == 0) {
      out[i] = 0;
    } else if (Equal(EntryName(entries[i]), names[i])) {
      out[i] = EntryTopic(entries[i]);
    } else {
      out[i] = Probe(names[i], hashes[i], Next(at[i]));
    }
  }
}

}  // namespace checker
