// SPDX-License-Identifier: MIT
#pragma once
// "Did you mean": the topic names nearest to the name of a broken link, by the Damerau-Levenshtein
// distance (optimal string alignment: insertions, deletions, substitutions and swaps of two
// neighbours) between the names upper-cased as links compare them; in a UTF-8 file, between
// their characters simply case-folded.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/topic_index.h"

namespace checker {

// The largest distance at which a name is still suggested for a link text of `length` bytes:
// 2, or a third of the length when that is more.
std::size_t NearDistanceLimit(std::size_t length);

// The distance between `a` and `b`, both already upper-cased, or limit + 1 once it is known to
// be more than `limit`.
std::size_t NameDistance(std::string_view a, std::string_view b, std::size_t limit);
// The same in characters (UTF-8 names, decoded).
std::size_t NameDistance(std::u32string_view a, std::u32string_view b, std::size_t limit);

// Link texts longer than this (in characters) get no suggestion: a distance takes time in the
// product of the two lengths, and a text this long is no misspelt name.
inline constexpr std::size_t kNearNameMost = 64;

// The names of an index, which outlives it, asked for the ones nearest to a link's text; asked
// from several threads at once once the index's lookup is built (TopicIndex::BuildLookup).
class NearNames {
 public:
  explicit NearNames(const helpfile::TopicIndex& index) : index_(index) {}

  // Up to `count` topic names within NearDistanceLimit of `text`, nearest first (of equally
  // near ones, the first in the file), each name once; none for a text of more than
  // kNearNameMost characters.
  std::vector<std::string> Of(std::string_view text, std::size_t count = 3) const;

 private:
  // Per topic, a mark of the bytes its name holds, upper-cased by code page 850: bit b % 64 for
  // each byte b. Two names whose marks differ in more than 2d bits are more than d edits apart
  // (an edit takes one byte away and brings one in). Made by the first call, from any thread.
  const std::vector<std::uint64_t>& Marks() const;
  std::vector<std::string> OfUtf8(std::string_view text, std::size_t count) const;

  const helpfile::TopicIndex& index_;
  mutable std::once_flag marked_;
  mutable std::vector<std::uint64_t> marks_;
};

}  // namespace checker
