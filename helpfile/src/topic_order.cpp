// SPDX-License-Identifier: MIT
#include "topic_order.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "charset/cp437.h"
#include "charset/unicode.h"
#include "name_folding.h"

namespace helpfile {
namespace {

// A topic with eight upper-cased bytes of its name, from some depth on, as one big-endian number:
// comparing two of them compares those bytes, so most comparisons never read the names.
struct Keyed {
  std::uint64_t key;
  std::uint32_t topic;
};

bool KeyedLess(const Keyed& a, const Keyed& b) { return a.key != b.key ? a.key < b.key : a.topic < b.topic; }

std::uint64_t KeyAt(std::string_view name, std::size_t depth, const std::array<std::uint8_t, 256>& upper) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    std::size_t at = depth + i;
    std::uint8_t byte = at < name.size() ? upper[static_cast<std::uint8_t>(name[at])] : 0;
    key = (key << 8) | byte;
  }
  return key;
}

// A run of entries whose names agree in their first `Depth` upper-cased bytes (padded with zero
// bytes past a name's end), still to be put in order.
struct Run {
  std::size_t begin;
  std::size_t end;
  std::size_t depth;
};

}  // namespace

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

// Sorts by the keys' bytes under `upper` (`keys` names the topics as `names` does, in the form
// they compare in), then by the names' bytes.
void SortByKeys(const TopicNameTable& keys, const TopicNameTable& names, const std::array<std::uint8_t, 256>& upper,
                PodArray<std::uint32_t>& order) {
  const std::size_t count = names.size() - 1;
  std::vector<Keyed> keyed(count);
  for (std::size_t k = 1; k <= count; ++k) keyed[k - 1] = {KeyAt(keys[k], 0, upper), static_cast<std::uint32_t>(k)};
  // The full comparison of two topics' names, for the runs the keys do not tell apart.
  auto compare = [&](std::uint32_t a, std::uint32_t b) {
    std::string_view ka = keys[a], kb = keys[b];
    std::size_t n = std::min(ka.size(), kb.size());
    for (std::size_t i = 0; i < n; ++i) {
      int ua = upper[static_cast<std::uint8_t>(ka[i])];
      int ub = upper[static_cast<std::uint8_t>(kb[i])];
      if (ua != ub) return ua < ub ? -1 : 1;
    }
    if (ka.size() != kb.size()) return ka.size() < kb.size() ? -1 : 1;
    int c = names[a].compare(names[b]);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };

  // Sorted eight bytes at a time, most significant first: each run of equal keys is keyed again
  // on its next eight bytes and sorted on, so names sharing a long prefix ("Topic 000001", ...)
  // cost two cheap passes, not a comparison of whole names each time. A run whose names all
  // end within the bytes compared so far is equal up to its padding and is finished by a full
  // comparison of the names.
  std::vector<Run> todo{{0, count, 0}};
  auto nameOf = [&](const Keyed& e) { return keys[e.topic]; };
  while (!todo.empty()) {
    Run run = todo.back();
    todo.pop_back();
    std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(run.begin),
              keyed.begin() + static_cast<std::ptrdiff_t>(run.end), KeyedLess);
    for (std::size_t i = run.begin; i < run.end;) {
      std::size_t j = i + 1;
      while (j < run.end && keyed[j].key == keyed[i].key) ++j;
      if (j - i > 1) {
        std::size_t next = run.depth + 8;
        bool allEnded = true;
        for (std::size_t e = i; e < j && allEnded; ++e) allEnded = nameOf(keyed[e]).size() <= next;
        if (allEnded) {
          std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(i), keyed.begin() + static_cast<std::ptrdiff_t>(j),
                    [&](const Keyed& a, const Keyed& b) {
                      int c = compare(a.topic, b.topic);
                      return c != 0 ? c < 0 : a.topic < b.topic;
                    });
        } else {
          for (std::size_t e = i; e < j; ++e) keyed[e].key = KeyAt(nameOf(keyed[e]), next, upper);
          todo.push_back({i, j, next});
        }
      }
      i = j;
    }
  }
  order.reserve(count);
  for (const Keyed& e : keyed) order.push_back(e.topic);
}

}  // namespace

void SortTopicsByName(const TopicNameTable& names, PodArray<std::uint32_t>& order, charset::Encoding encoding) {
  order.clear();
  if (names.size() < 2) return;
  if (encoding != charset::Encoding::kUtf8) {
    SortByKeys(names, names, charset::cp437::UpperCp850Table(), order);
    return;
  }
  // UTF-8 names are folded once, into a table of their own while the sort runs.
  TopicNameTable folded;
  folded.reserve(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) folded.push_back(charset::unicode::FoldUtf8(names[k]));
  std::array<std::uint8_t, 256> asTheyAre{};  // the keys of folded names are their bytes
  for (std::size_t b = 0; b < asTheyAre.size(); ++b) asTheyAre[b] = static_cast<std::uint8_t>(b);
  SortByKeys(folded, names, asTheyAre, order);
}

}  // namespace helpfile
