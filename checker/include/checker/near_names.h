// SPDX-License-Identifier: MIT
#pragma once
// "Did you mean": the topic names nearest to the name of a broken link, by the Damerau-Levenshtein
// distance (optimal string alignment: insertions, deletions, substitutions and swaps of two
// neighbours) between the names upper-cased as links compare them; in a UTF-8 file, between
// their characters simply case-folded.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "checker/name_table.h"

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

// Up to `count` topic names within NearDistanceLimit of `text`, nearest first (of equally near
// ones, the first in the file), each name once; none for a text of more than kNearNameMost
// characters.
std::vector<std::string> NearNames(const NameTable& names, std::string_view text, std::size_t count = 3);

}  // namespace checker
