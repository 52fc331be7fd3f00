// SPDX-License-Identifier: MIT
// Topic names matched as the picker matches what is typed: letter case ignored as names compare,
// each name ranked by how it matches, and a longer query narrowed from the shorter one's matches.

#include "helpfile/name_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using helpfile::TopicNameMatch;
using helpfile::TopicNameQuery;

struct MatchCase {
  const char* name;
  const char* query;
  charset::Encoding encoding;
  TopicNameMatch want;
};

constexpr auto kCp437 = charset::Encoding::kCp437;
constexpr auto kUtf8 = charset::Encoding::kUtf8;

TEST(TopicNameMatch, EachKindOfMatch) {
  const MatchCase cases[] = {
      {"Screen", "screen", kCp437, TopicNameMatch::kExact},
      {"Screen sizes", "SCR", kCp437, TopicNameMatch::kPrefix},
      {"Release notes", "not", kCp437, TopicNameMatch::kWordStart},
      {"ls invocation", "inv", kCp437, TopicNameMatch::kWordStart},
      {"File-names", "names", kCp437, TopicNameMatch::kWordStart},
      {"Release notes", "lease", kCp437, TopicNameMatch::kSubstring},
      // The first place it is held is inside a word; a later one starts a word.
      {"notnot not", "not", kCp437, TopicNameMatch::kPrefix},
      {"anot not", "not", kCp437, TopicNameMatch::kWordStart},
      {"ls invocation", "lsinv", kCp437, TopicNameMatch::kSubsequence},
      {"ls invocation", "vni", kCp437, TopicNameMatch::kNone},
      {"Contents", "", kCp437, TopicNameMatch::kPrefix},
      {"", "a", kCp437, TopicNameMatch::kNone},
      // Code page 850 upper-casing: é (0x82) and É (0x90) are one letter in a code page 437 file.
      {"Caf\x82", "CAF\x90", kCp437, TopicNameMatch::kExact},
      {"caf\xc3\xa9 cr\xc3\xa8me", "CAF\xc3\x89", kUtf8, TopicNameMatch::kPrefix},
      {"Stra\xc3\x9f"
       "e",
       "STRASSE", kUtf8, TopicNameMatch::kNone},  // simple folding: ß is not ss
      // A subsequence takes whole characters: é's bytes are not found in è's and a's.
      {"\xc3\xa8\xc3\xa9", "\xc3\xa9", kUtf8, TopicNameMatch::kSubstring},
      {"\xc3\xa8 a", "\xc3\xa9", kUtf8, TopicNameMatch::kNone},
      {"x\xc3\xa9y\xc3\xa8", "\xc3\xa9\xc3\xa8", kUtf8, TopicNameMatch::kSubsequence},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(TopicNameQuery(c.query, c.encoding).Match(c.name), c.want) << "'" << c.name << "' ~ '" << c.query << "'";
  }
}

helpfile::TopicNameTable Names(const std::vector<std::string>& names) {
  helpfile::TopicNameTable t;
  t.push_back("");
  for (const std::string& n : names) t.push_back(n);
  return t;
}

std::vector<std::string> NamesOf(const helpfile::TopicNameTable& t, const std::vector<std::uint32_t>& topics) {
  std::vector<std::string> out;
  for (std::uint32_t k : topics) out.emplace_back(t[k]);
  return out;
}

TEST(TopicNameMatch, RanksByKindThenFileOrder) {
  const auto t = Names({"Subsequences in scroll", "Describe scr", "Screen sizes", "Escrow", "scr", "Scrolling",
                        "Release notes", "Sxcxr"});
  const helpfile::TopicNameRanking r = helpfile::RankTopicNames(t, TopicNameQuery("Scr", kCp437));
  EXPECT_EQ(NamesOf(t, r.ranked),
            (std::vector<std::string>{"scr", "Screen sizes", "Scrolling", "Subsequences in scroll", "Describe scr",
                                      "Escrow", "Sxcxr"}));
  EXPECT_EQ(r.matched, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 8}));
}

TEST(TopicNameMatch, ALongerQueryNarrowsTheShorterOnesMatches) {
  const auto t = Names({"ls invocation", "List", "lines", "Release notes", "Slow", "als"});
  const TopicNameQuery l("l", kCp437), ls("ls", kCp437), other("s", kCp437);
  EXPECT_TRUE(ls.Extends(l));
  EXPECT_FALSE(l.Extends(ls));
  EXPECT_FALSE(ls.Extends(other));
  const helpfile::TopicNameRanking first = helpfile::RankTopicNames(t, l);
  const helpfile::TopicNameRanking narrowed = helpfile::RankTopicNames(t, ls, first.matched);
  const helpfile::TopicNameRanking whole = helpfile::RankTopicNames(t, ls);
  EXPECT_EQ(narrowed.ranked, whole.ranked);
  EXPECT_EQ(narrowed.matched, whole.matched);
  EXPECT_EQ(NamesOf(t, whole.ranked),
            (std::vector<std::string>{"ls invocation", "als", "List", "lines", "Release notes"}));
}

}  // namespace
