// SPDX-License-Identifier: MIT
#include "helpfile/topic_index.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>

#include "charset/cp437.h"
#include "name_folding.h"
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

std::uint32_t TopicNameHash(std::string_view name, charset::Encoding encoding) {
  return encoding == charset::Encoding::kUtf8 ? FoldedUtf8Hash(name) : NameHash(name, UpperTable());
}

bool TopicNamesEqual(std::string_view a, std::string_view b, charset::Encoding encoding) {
  // Folding may change a character's length in bytes (K and the Kelvin sign K fold alike).
  if (encoding == charset::Encoding::kUtf8) return a == b || CompareFoldedUtf8(a, b) == 0;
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
      TopicNames.FindIf(1, n, [&](std::string_view candidate) { return TopicNamesEqual(candidate, name, Encoding); });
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
  return FindInSortedOrder(name);
}

std::int32_t TopicIndex::FindInSortedOrder(std::string_view name) const {
  // Names equal but for letter case lie together in the sorted order, ordered by their bytes and
  // then by topic number: the first in the file is the smallest number among them.
  const auto& upper = UpperTable();
  const bool utf8 = Encoding == charset::Encoding::kUtf8;
  auto foldedLess = [&upper, utf8](std::string_view a, std::string_view b) {
    if (utf8) return CompareFoldedUtf8(a, b) < 0;
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      std::uint8_t ua = upper[static_cast<std::uint8_t>(a[i])];
      std::uint8_t ub = upper[static_cast<std::uint8_t>(b[i])];
      if (ua != ub) return ua < ub;
    }
    return a.size() < b.size();
  };
  const std::uint32_t* it = std::lower_bound(
      order_.begin(), order_.end(), name,
      [&](std::uint32_t topic, std::string_view wanted) { return foldedLess(TopicNames[topic], wanted); });
  std::int32_t first = 0;
  for (; it != order_.end() && TopicNamesEqual(TopicNames[*it], name, Encoding); ++it) {
    if (first == 0 || static_cast<std::int32_t>(*it) < first) first = static_cast<std::int32_t>(*it);
  }
  return first;
}

void TopicIndex::BuildLookup() const {
  if (HasLookup()) return;
  order_.clear();
  order_.shrink_to_fit();
  orderBuilt_ = false;
  std::size_t n = TopicNames.size();
  if (n == 0 || n - 1 > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return;
  try {
    SortTopicsByName(TopicNames, order_, Encoding);
    orderBuilt_ = true;
    orderVersion_ = TopicNames.Version();
  } catch (const std::bad_alloc&) {
    order_.clear();
    order_.shrink_to_fit();
  }
}

std::span<const std::uint32_t> TopicIndex::SortedOrder() const {
  BuildLookup();
  if (!HasLookup()) return {};
  return {order_.data(), order_.size()};
}

std::size_t TopicIndex::MemoryBytes() const {
  return Topics.MemoryBytes() + TopicNames.MemoryBytes() + order_.capacity() * sizeof(std::uint32_t);
}

void TopicIndex::clear() {
  Topics.clear();
  Topics.shrink_to_fit();
  TopicNames.clear();
  TopicNames.shrink_to_fit();
  order_.clear();
  order_.shrink_to_fit();
  orderBuilt_ = false;
}

}  // namespace helpfile
