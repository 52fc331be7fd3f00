// SPDX-License-Identifier: MIT
#include "topic_lookup.h"

#include <algorithm>

#include "charset/cp437.h"
#include "charset/unicode.h"

namespace exporter {
namespace {

using charset::Encoding;

// FNV-1a over the upper-cased bytes of a code page 437 name, or over the bytes of an already
// folded UTF-8 name: names equal with case ignored hash alike.
std::uint64_t HashUpperCp850(std::string_view name) {
  const auto& upper = charset::cp437::UpperCp850Table();
  std::uint64_t h = 14695981039346656037ull;
  for (char c : name) {
    // This must be the table EqualUpperCp850 uses; otherwise two names it calls equal could start
    // probing at different slots, and Find would miss one.
    h ^= upper[static_cast<unsigned char>(c)];
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t HashBytes(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

bool EqualUpperCp850(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto& upper = charset::cp437::UpperCp850Table();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

// a < b by code page 850 upper case, a shorter name first; 0 when equal so.
int CompareUpperCp850(std::string_view a, std::string_view b) {
  const auto& upper = charset::cp437::UpperCp850Table();
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ua = upper[static_cast<unsigned char>(a[i])], ub = upper[static_cast<unsigned char>(b[i])];
    // The first differing byte decides before length does, so AB sorts before B although it is
    // longer.
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

TopicLookup::TopicLookup(const helpfile::TopicNameTable& names, Encoding encoding)
    : names_(names), encoding_(encoding) {
  // Entry 0 is not a topic, so n topics take n + 1 entries; the test keeps an empty table from
  // wrapping to a huge n.
  const std::size_t n = names.size() < 1 ? 0 : names.size() - 1;
  if (encoding_ == Encoding::kUtf8) {
    ends_.reserve(n);
    for (std::size_t k = 1; k <= n; ++k) {
      folded_ += charset::unicode::FoldUtf8(names[k]);
      // Only ends are stored, since each name begins where the previous one ends. Folded lengths 3
      // and 5 give ends 3 and 8, and topic 2 is then the 5 bytes from offset 3.
      ends_.push_back(static_cast<std::uint32_t>(folded_.size()));
    }
  }
  // The capacity is a power of two, so that & mask_ can replace a modulo, and at least 2n, so that
  // half the slots stay empty and every probe ends. For n = 20 it grows from 16 to 64.
  std::size_t capacity = 16;
  while (capacity < 2 * n) capacity *= 2;
  slots_.assign(capacity, 0);
  mask_ = capacity - 1;
  // In file order, so a name held by several topics keeps the first.
  for (std::size_t k = 1; k <= n; ++k) {
    const std::string_view name = names[k];
    // This views folded_, which the loop above has completed, so no later append can move its
    // bytes. In a code page 437 file it is empty and Matches ignores it.
    const std::string_view folded = Folded(k);
    std::size_t at = (encoding_ == Encoding::kUtf8 ? HashBytes(folded) : HashUpperCp850(name)) & mask_;
    for (;; at = (at + 1) & mask_) {
      if (slots_[at] == 0) {
        slots_[at] = static_cast<std::uint32_t>(k);
        break;
      }
      // A later topic with an equal name is left out of the table, as Find could never return it.
      if (Matches(slots_[at], name, folded)) break;
    }
  }
}

std::string_view TopicLookup::Folded(std::size_t k) const {
  if (encoding_ != Encoding::kUtf8) return {};
  // Topic k's end is entry k - 1 and its start is the previous entry, so k must be at least 1.
  const std::uint32_t begin = k == 1 ? 0 : ends_[k - 2];
  return std::string_view(folded_).substr(begin, ends_[k - 1] - begin);
}

bool TopicLookup::Matches(std::uint32_t topic, std::string_view name, std::string_view foldedName) const {
  if (encoding_ == Encoding::kUtf8) return Folded(topic) == foldedName;
  return EqualUpperCp850(names_[topic], name);
}

std::int32_t TopicLookup::Find(std::string_view name) const {
  std::string folded;
  if (encoding_ == Encoding::kUtf8) folded = charset::unicode::FoldUtf8(name);
  std::size_t at = (encoding_ == Encoding::kUtf8 ? HashBytes(folded) : HashUpperCp850(name)) & mask_;
  for (;; at = (at + 1) & mask_) {
    const std::uint32_t topic = slots_[at];
    // An empty slot proves the name absent, because insertion would have used it; this holds only
    // while entries are never removed.
    if (topic == 0) return 0;
    if (Matches(topic, name, folded)) return static_cast<std::int32_t>(topic);
  }
}

std::vector<std::size_t> TopicsByName(const helpfile::TopicNameTable& names, Encoding encoding) {
  std::vector<std::size_t> order;
  order.reserve(names.size());
  for (std::size_t k = 1; k < names.size(); ++k) order.push_back(k);
  if (encoding == Encoding::kCp437) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
      const int c = CompareUpperCp850(names[x], names[y]);
      // Names equal but for case fall back to their bytes, so ABC precedes Abc; identical names
      // keep file order through the stable sort.
      return c != 0 ? c < 0 : names[x] < names[y];
    });
    return order;
  }
  // Folding once per name, indexed by topic number, spares the comparator from folding two names
  // at every comparison.
  std::vector<std::string> folded(names.size());
  for (std::size_t k = 1; k < names.size(); ++k) folded[k] = charset::unicode::FoldUtf8(names[k]);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return folded[x] != folded[y] ? folded[x] < folded[y] : names[x] < names[y];
  });
  return order;
}

}  // namespace exporter
