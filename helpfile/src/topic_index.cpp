// SPDX-License-Identifier: MIT
#include "helpfile/topic_index.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "charset/cp437.h"
#include "name_folding.h"
#include "platform/part_runner.h"
#include "topic_order.h"

namespace helpfile {
namespace {

const std::array<std::uint8_t, 256>& UpperTable() { return charset::cp437::UpperCp850Table(); }

// FNV-1a over the upper-cased bytes, folded to 32 bits: equal names (ignoring case) hash alike.
std::uint32_t NameHash(std::string_view name, const std::array<std::uint8_t, 256>& upper) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : name) {
    h ^= upper[static_cast<std::uint8_t>(c)];
    h *= 0x100000001b3ULL;
  }
  // Mixes the high half into the low one, so the upper 32 bits still count after the cast.
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// The same over the folded bytes of a UTF-8 name.
std::uint32_t FoldedUtf8Hash(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  FoldedUtf8Bytes bytes(name);
  for (std::uint8_t b = 0; bytes.Next(b);) {
    h ^= b;
    h *= 0x100000001b3ULL;
  }
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace

// Must fold exactly as TopicNamesEqual does, or equal names could get different hashes.
std::uint32_t TopicNameHash(std::string_view name, charset::Encoding encoding) {
  return encoding == charset::Encoding::kUtf8 ? FoldedUtf8Hash(name) : NameHash(name, UpperTable());
}

bool TopicNamesEqual(std::string_view a, std::string_view b, charset::Encoding encoding) {
  // Folding may change a character's length in bytes (K and the Kelvin sign K fold alike).
  if (encoding == charset::Encoding::kUtf8) return a == b || CompareFoldedUtf8(a, b) == 0;
  // Code page folding maps one byte to one byte, so names of different lengths cannot match.
  if (a.size() != b.size()) return false;
  const auto& upper = UpperTable();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper[static_cast<std::uint8_t>(a[i])] != upper[static_cast<std::uint8_t>(b[i])]) return false;
  }
  return true;
}

std::int32_t TopicIndex::FindInOrder(std::string_view name) const {
  const std::size_t n = TopicNames.size();
  const std::size_t k =
      TopicNames.FindIf(1, n, [&](std::string_view candidate) { return TopicNamesEqual(candidate, name, encoding); });
  return k < n ? static_cast<std::int32_t>(k) : 0;
}

std::int32_t TopicIndex::Find(std::string_view name) const {
  if (!HasLookup()) {
    if (scannedVersion_ != TopicNames.Version()) {
      scannedVersion_ = TopicNames.Version();
      return FindInOrder(name);
    }
    BuildLookup();
    if (!HasLookup()) return FindInOrder(name);
  }
  return FindInTable(name);
}

std::int32_t TopicIndex::Probe(std::string_view name, std::uint32_t hash, std::size_t s) const {
  const std::size_t mask = slots_.size() - 1;
  for (;; s = (s + 1) & mask) {
    const std::uint64_t slot = slots_[s];
    const auto topic = static_cast<std::uint32_t>(slot);
    if (topic == 0) return 0;
    if (slot >> 32 == hash && TopicNamesEqual(TopicNames[topic], name, encoding))
      return static_cast<std::int32_t>(topic);
  }
}

std::int32_t TopicIndex::FindInTable(std::string_view name) const {
  const std::uint32_t hash = TopicNameHash(name, encoding);
  return Probe(name, hash, hash & (slots_.size() - 1));
}

void TopicIndex::FindMany(const std::string_view* names, std::size_t count, std::int32_t* out) const {
  std::uint32_t hashes[kFindBatch];
  std::uint64_t first[kFindBatch];
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    hashes[i] = TopicNameHash(names[i], encoding);
    first[i] = slots_[hashes[i] & mask];
  }
  for (std::size_t i = 0; i < count; ++i) {
    const auto topic = static_cast<std::uint32_t>(first[i]);
    if (topic == 0) {
      out[i] = 0;
    } else if (first[i] >> 32 == hashes[i] && TopicNamesEqual(TopicNames[topic], names[i], encoding)) {
      out[i] = static_cast<std::int32_t>(topic);
    } else {
      out[i] = Probe(names[i], hashes[i], ((hashes[i] & mask) + 1) & mask);
    }
  }
}

// Fewer names than this are hashed and filled in by one thread; more, a part of them a thread.
constexpr std::size_t kLookupPart = std::size_t{1} << 16;

void TopicIndex::BuildLookup() const {
  if (HasLookup()) return;
  slots_ = MappedArray<std::uint64_t>();
  repeated_.clear();
  lookupBuilt_ = false;
  const std::size_t n = TopicNames.size();
  if (n == 0 || n - 1 > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return;
  try {
    slots_.Assign(std::bit_ceil(n + n / 2));
    const std::size_t parts = (n - 1 + kLookupPart - 1) / kLookupPart;
    std::vector<std::vector<std::uint32_t>> repeats(parts);
    // Each part hashes its names in order, then fills in their slots: a loop of nothing but
    // inserts keeps many of its trips to memory under way at once. The parts fill in at once,
    // a slot taken by compare-and-swap; of two topics of one name the earlier keeps the slot,
    // as Find gives the first, and the later is a repeat.
    platform::RunParts(parts, parts > 1 ? platform::PartThreads(parts, 16) : 1, [&](std::size_t part, unsigned) {
      const std::size_t first = 1 + part * kLookupPart;
      const std::size_t last = std::min(n, first + kLookupPart);
      std::vector<std::uint32_t> hashes;
      hashes.reserve(last - first);
      TopicNames.FindIf(first, last, [&](std::string_view name) {
        hashes.push_back(TopicNameHash(name, encoding));
        return false;
      });
      for (std::size_t k = first; k < last; ++k) {
        if (auto later = Insert(static_cast<std::uint32_t>(k), hashes[k - first])) repeats[part].push_back(*later);
      }
    });
    for (const std::vector<std::uint32_t>& r : repeats) repeated_.insert(repeated_.end(), r.begin(), r.end());
    std::sort(repeated_.begin(), repeated_.end());
    lookupBuilt_ = true;
    lookupVersion_ = TopicNames.Version();
  } catch (const std::bad_alloc&) {
    slots_ = MappedArray<std::uint64_t>();
    repeated_.clear();
  }
}

std::optional<std::uint32_t> TopicIndex::Insert(std::uint32_t topic, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t mine = std::uint64_t{hash} << 32 | topic;
  for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
    std::atomic_ref<std::uint64_t> slot(slots_[s]);
    std::uint64_t held = slot.load(std::memory_order_acquire);
    for (;;) {
      if (held == 0) {
        if (slot.compare_exchange_weak(held, mine, std::memory_order_acq_rel)) return std::nullopt;
        continue;  // taken meanwhile: look at what took it
      }
      const auto other = static_cast<std::uint32_t>(held);
      // Equal names share a hash and so a run of slots: the first slot of the run that is empty
      // or holds the name is the name's, whoever comes first.
      if (held >> 32 != hash || !TopicNamesEqual(TopicNames[other], TopicNames[topic], encoding)) break;
      if (other < topic) return topic;
      if (slot.compare_exchange_weak(held, mine, std::memory_order_acq_rel)) return other;
    }
  }
}

std::span<const std::uint32_t> TopicIndex::RepeatedNames() const {
  BuildLookup();
  return {repeated_.data(), repeated_.size()};
}

std::span<const std::uint32_t> TopicIndex::SortedOrder() const {
  if (orderBuilt_ && orderVersion_ == TopicNames.Version()) return {order_.data(), order_.size()};
  order_.clear();
  order_.shrink_to_fit();
  orderBuilt_ = false;
  const std::size_t n = TopicNames.size();
  if (n == 0 || n - 1 > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return {};
  try {
    SortTopicsByName(TopicNames, order_, encoding);
    orderBuilt_ = true;
    orderVersion_ = TopicNames.Version();
  } catch (const std::bad_alloc&) {
    order_.clear();
    order_.shrink_to_fit();
    return {};
  }
  return {order_.data(), order_.size()};
}

std::size_t TopicIndex::MemoryBytes() const {
  return Topics.MemoryBytes() + TopicNames.MemoryBytes() + order_.capacity() * sizeof(std::uint32_t) +
         slots_.size() * sizeof(std::uint64_t) + repeated_.capacity() * sizeof(std::uint32_t);
}

void TopicIndex::clear() {
  Topics.clear();
  Topics.shrink_to_fit();
  TopicNames.clear();
  TopicNames.shrink_to_fit();
  order_.clear();
  order_.shrink_to_fit();
  orderBuilt_ = false;
  slots_ = MappedArray<std::uint64_t>();
  repeated_.clear();
  lookupBuilt_ = false;
}

}  // namespace helpfile
