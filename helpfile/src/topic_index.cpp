#include "helpfile/topic_index.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>

#include "helpfile/code_page.h"

namespace helpfile {
namespace {

const std::array<std::uint8_t, 256>& UpperTable() { return UpperCp850Table(); }

// FNV-1a over the upper-cased bytes, folded to 32 bits: equal names (ignoring case) hash alike.
std::uint32_t NameHash(std::string_view name, const std::array<std::uint8_t, 256>& upper) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : name) {
    h ^= upper[static_cast<std::uint8_t>(c)];
    h *= 0x100000001b3ULL;
  }
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace

void TopicNameTable::reserve(std::size_t names) { ends_.reserve(names); }

void TopicNameTable::clear() {
  bytes_.clear();
  ends_.clear();
  version_ = 0;
}

void TopicNameTable::shrink_to_fit() {
  bytes_.shrink_to_fit();
  ends_.shrink_to_fit();
}

std::size_t TopicNameTable::MemoryBytes() const { return bytes_.capacity() + ends_.capacity() * sizeof(std::uint32_t); }

std::uint32_t TopicNameHash(std::string_view name) { return NameHash(name, UpperTable()); }

bool TopicNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto& upper = UpperTable();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper[static_cast<std::uint8_t>(a[i])] != upper[static_cast<std::uint8_t>(b[i])]) return false;
  }
  return true;
}

std::int32_t TopicIndex::FindInOrder(std::string_view name) const {
  std::size_t n = TopicNames.size();
  for (std::size_t k = 1; k < n; ++k) {
    if (TopicNamesEqual(TopicNames[k], name)) return static_cast<std::int32_t>(k);
  }
  return 0;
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
  std::uint32_t hash = NameHash(name, UpperTable());
  auto it = std::lower_bound(lookup_.begin(), lookup_.end(), hash,
                             [](const LookupEntry& e, std::uint32_t h) { return e.Hash < h; });
  // Entries of one hash are in topic order, so the first equal name is the first in the file.
  for (; it != lookup_.end() && it->Hash == hash; ++it) {
    if (TopicNamesEqual(TopicNames[static_cast<std::size_t>(it->Topic)], name)) return it->Topic;
  }
  return 0;
}

void TopicIndex::BuildLookup() const {
  lookup_.clear();
  lookup_.shrink_to_fit();
  lookupBuilt_ = false;
  std::size_t n = TopicNames.size();
  if (n == 0 || n - 1 > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return;
  try {
    const auto& upper = UpperTable();
    std::vector<LookupEntry> entries(n - 1);
    for (std::size_t k = 1; k < n; ++k) {
      entries[k - 1] = {NameHash(TopicNames[k], upper), static_cast<std::int32_t>(k)};
    }
    // A stable radix sort on the hash, a byte a pass: it keeps topic order within one hash and
    // takes a few milliseconds for a million names where a comparison sort takes tens.
    std::vector<LookupEntry> spare(entries.size());
    std::array<std::array<std::size_t, 256>, 4> counts{};
    for (const LookupEntry& e : entries) {
      for (int pass = 0; pass < 4; ++pass) ++counts[pass][(e.Hash >> (8 * pass)) & 0xFF];
    }
    for (int pass = 0; pass < 4; ++pass) {
      std::size_t offset = 0;
      for (std::size_t& c : counts[pass]) {
        std::size_t here = c;
        c = offset;
        offset += here;
      }
      for (const LookupEntry& e : entries) spare[counts[pass][(e.Hash >> (8 * pass)) & 0xFF]++] = e;
      entries.swap(spare);
    }
    lookup_ = std::move(entries);
    lookupBuilt_ = true;
    lookupVersion_ = TopicNames.Version();
  } catch (const std::bad_alloc&) {
    lookup_.clear();
    lookup_.shrink_to_fit();
  }
}

std::size_t TopicIndex::MemoryBytes() const {
  return Topics.capacity() * sizeof(HelpTopicEntry) + TopicNames.MemoryBytes() +
         lookup_.capacity() * sizeof(LookupEntry);
}

void TopicIndex::clear() {
  Topics.clear();
  Topics.shrink_to_fit();
  TopicNames.clear();
  TopicNames.shrink_to_fit();
  lookup_.clear();
  lookup_.shrink_to_fit();
  lookupBuilt_ = false;
}

}  // namespace helpfile
