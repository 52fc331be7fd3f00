// SPDX-License-Identifier: MIT
#include "name_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "charset/unicode.h"
#include "helpfile/code_page.h"
#include "helpfile/topic_index.h"

namespace checker {
namespace {

// Copies the topic names into one block of entries and finds topic numbers by name through an
// open-addressing hash table. The constructor lays out the entries, then enters the topics in file
// order, so the first of several equal names gets the slot and later ones go to the duplicates
// list. Find and FindMany start at the home slot of a name's hash and step forward, testing a
// slot's check before the name itself. Hash and Equal must agree on letter case, by folding in
// UTF-8 and by the upper-case table otherwise, or equal names would miss each other.
const std::array<std::uint8_t, 256>& UpperTable() { return helpfile::UpperCp850Table(); }

// Brings the high bits down into the low ones, since the home slot is taken from the low bits and
// the check from the upper half.
std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0x7fb5d329728ea185ULL;
  h ^= h >> 27;
  return h;
}

}  // namespace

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

// The hash of `name` with every byte mapped by `upper` (none: as it is).
std::uint64_t NameTable::HashBytes(std::string_view name, const std::uint8_t* upper) {
  static constexpr std::array<std::uint8_t, 256> kSame = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint8_t>(i);
    return t;
  }();
  if (upper == nullptr) upper = kSame.data();
  const auto* p = reinterpret_cast<const std::uint8_t*>(name.data());
  std::size_t n = name.size();
  // The length is part of the start value because the tail word below is padded with zeros: a name
  // and the same name with a zero byte added could otherwise hash alike.
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w = 0;
    for (int j = 0; j < 8; ++j) w |= std::uint64_t{upper[p[i + j]]} << (8 * j);
    h = (h ^ w) * 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 29;
  }
  // The 0 to 7 bytes left over: a name of 11 bytes takes one turn of the loop above and leaves 3
  // here.
  std::uint64_t w = 0;
  for (int j = 0; i < n; ++i, ++j) w |= std::uint64_t{upper[p[i]]} << (8 * j);
  return Mix((h ^ w) * 0x94d049bb133111ebULL);
}

// Most links spell the name as the name line does.
bool NameTable::Equal(std::string_view a, std::string_view b) const {
  if (utf8_) {
    // Folding may change a character's length (K and the Kelvin sign): compare the folded forms.
    return a == b || charset::unicode::FoldUtf8(a) == charset::unicode::FoldUtf8(b);
  }
  // Upper-casing by the table maps one byte to one byte, so names of different lengths cannot be
  // equal.
  if (a.size() != b.size()) return false;
  return std::memcmp(a.data(), b.data(), a.size()) == 0 || helpfile::TopicNamesEqual(a, b);
}

NameTable::NameTable(const helpfile::TopicNameTable& names, bool utf8) : utf8_(utf8) {
  // Index 0 is no topic, so five names make four topics; the test for empty keeps 0 - 1 from
  // wrapping around.
  std::size_t n = names.empty() ? 0 : names.size() - 1;
  count_ = static_cast<std::int32_t>(n);
  constexpr std::size_t kUnit = 4;
  constexpr std::size_t kHeader = 8;
  // An entry is topic number, length and name, rounded up to 4-byte units: 5 name bytes take (8 +
  // 5 + 3) / 4 = 4 units.
  auto units = [](std::size_t length) { return (kHeader + length + kUnit - 1) / kUnit; };
  std::size_t total = units(0);
  for (std::size_t k = 1; k <= n; ++k) total += units(names[k].size());
  // Slots refer to entries by a 32-bit unit number, so the total has to fit in one.
  if (total > std::size_t{0xFFFFFFFF}) throw std::bad_alloc();
  entries_.Assign(total * kUnit);
  entryAt_.Assign(n + 1);
  // Topic 0 takes the first 2 units, so no real entry starts at 0 and an Entry of 0 can mark an
  // empty slot.
  std::size_t unit = units(0);  // entry 0: topic 0, ""
  for (std::size_t k = 1; k <= n; ++k) {
    std::string_view name = names[k];
    char* at = entries_.data() + unit * kUnit;
    auto topic = static_cast<std::int32_t>(k);
    auto length = static_cast<std::uint32_t>(name.size());
    std::memcpy(at, &topic, 4);
    std::memcpy(at + 4, &length, 4);
    if (!name.empty()) std::memcpy(at + kHeader, name.data(), name.size());  // an empty name may have no data
    entryAt_[k] = static_cast<std::uint32_t>(unit);
    unit += units(name.size());
    longest_ = std::max(longest_, name.size());
  }

  // A power of two for the mask, and at least twice the topics, so a chain always reaches an empty
  // slot: 8 topics get 16 slots, 9 get 32.
  std::size_t size = 16;
  while (size < 2 * n) size <<= 1;
  slots_.Assign(size);
  mask_ = size - 1;
  std::uint64_t hashes[kBatch];
  for (std::size_t first = 1; first <= n; first += kBatch) {
    std::size_t count = std::min(kBatch, n + 1 - first);
    for (std::size_t i = 0; i < count; ++i) {
      hashes[i] = Hash(Name(static_cast<std::int64_t>(first + i)));
      __builtin_prefetch(&slots_[Home(hashes[i])]);
    }
    for (std::size_t i = 0; i < count; ++i) {
      auto k = static_cast<std::int32_t>(first + i);
      std::string_view name = Name(k);
      std::size_t s = Home(hashes[i]);
      std::int32_t taken = 0;  // by an earlier topic of the same name, which links find
      for (; slots_[s].Entry != 0; s = (s + 1) & mask_) {
        const Slot& slot = slots_[s];
        if (slot.Check == CheckOf(hashes[i]) && Equal(EntryName(slot.Entry), name)) {
          taken = EntryTopic(slot.Entry);
          break;
        }
      }
      if (taken != 0) {
        duplicates_.push_back({k, taken});
      } else {
        slots_[s] = Slot{CheckOf(hashes[i]), entryAt_[static_cast<std::size_t>(k)]};
      }
    }
  }
}

std::int32_t NameTable::Probe(std::string_view name, std::uint64_t hash, std::size_t s) const {
  for (;; s = (s + 1) & mask_) {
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
    while (slots_[s].Entry != 0 && slots_[s].Check != CheckOf(hashes[i])) s = (s + 1) & mask_;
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
      // The check matched but the name differs, so the search goes on one slot further; a batch
      // may hold such a collision without harm to the others.
      out[i] = Probe(names[i], hashes[i], (at[i] + 1) & mask_);
    }
  }
}

}  // namespace checker
