// SPDX-License-Identifier: MIT
#pragma once
// Topic names matched against what a user typed, ignoring letter case as names compare (code
// page 850 upper-casing in a code page 437 file, Unicode simple case folding in a UTF-8 one), and
// ranked: the name itself, then names it starts, names with a word it starts, names that hold
// it, and last names that hold its characters in order with others between. Pure functions: the
// topic picker, and any command that takes a name that need not be exact, rank by them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charset/encoding.h"
#include "helpfile/topic_index.h"

namespace helpfile {

// How a name matches a query, best first.
enum class TopicNameMatch : std::uint8_t { kExact, kPrefix, kWordStart, kSubstring, kSubsequence, kNone };

// A query folded once, to be matched against many names.
class TopicNameQuery {
 public:
  TopicNameQuery(std::string_view query, charset::Encoding encoding);
  // The query's letters as names compare (its folding).
  const std::string& Folded() const { return folded_; }
  charset::Encoding Encoding() const { return encoding_; }
  // How `name` matches; an empty query is a prefix of every name.
  TopicNameMatch Match(std::string_view name) const;
  // Whether every name this query matches is matched by `query` too: its folding starts with
  // `query`'s (one more letter typed).
  bool Extends(const TopicNameQuery& query) const;

 private:
  std::string folded_;
  // Where each character of the folded query starts: a subsequence takes whole characters.
  std::vector<std::uint32_t> charStarts_;
  std::size_t CharEnd(std::size_t c) const;  // where character c of the folded query ends
  charset::Encoding encoding_;
  mutable std::string name_;  // the name being matched, folded (reused, not shared)
};

// The topics that match, ranked.
struct TopicNameRanking {
  std::vector<std::uint32_t> ranked;   // best match first; within one kind of match, in file order
  std::vector<std::uint32_t> matched;  // the same topics in file order
};

// Topics 1..N of `names` that match `query`, ranked.
TopicNameRanking RankTopicNames(const TopicNameTable& names, const TopicNameQuery& query);
// The same among `among` only (topic numbers in file order, as a Matched): a query that Extends
// the one `among` matched needs to read no other name.
TopicNameRanking RankTopicNames(const TopicNameTable& names, const TopicNameQuery& query,
                                std::span<const std::uint32_t> among);

}  // namespace helpfile
