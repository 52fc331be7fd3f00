// SPDX-License-Identifier: MIT
// A topic named as typed on the command line: the whole name or the start of one name alone, and
// otherwise the names nearest to it, best first.

#include "helpfile/topic_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

helpfile::TopicIndex IndexOf(const std::vector<std::string>& names,
                             charset::Encoding encoding = charset::Encoding::kCp437) {
  helpfile::TopicIndex index;
  index.encoding = encoding;
  index.TopicNames.push_back("");
  for (const std::string& name : names) index.TopicNames.push_back(name);
  return index;
}

std::vector<std::string> NamesOf(const helpfile::TopicIndex& index, const std::vector<std::int32_t>& topics) {
  std::vector<std::string> names;
  for (std::int32_t k : topics) names.emplace_back(index.TopicNames[static_cast<std::size_t>(k)]);
  return names;
}

TEST(TopicMatch, TheWholeNameOrTheStartOfOneNameAloneAndElseTheNearestNames) {
  const helpfile::TopicIndex index = IndexOf({"Contents", "Getting started", "Getting help", "ls invocation",
                                              "Invoking ls", "Links", "LINKS", "Release notes", "Screens",
                                              "\x9A"
                                              "ber"});
  const struct {
    std::string typed;
    std::string topic;  // the name of the topic meant, "" for none
    bool exact;
    std::vector<std::string> nearest;
  } cases[] = {
      {"getting started", "Getting started", true, {}},
      {"LINKS", "Links", true, {}},  // the first of equal names
      {"ls", "ls invocation", false, {}},
      {"Rel", "Release notes", false, {}},
      {"scr", "Screens", false, {}},
      {"link", "Links", false, {}},  // one name, written twice
      {"\x81",
       "\x9A"
       "ber",
       false,
       {}},  // ü starts Über, as code page 850 pairs the letters
      {"getting", "", false, {"Getting help", "Getting started"}},
      {"started", "", false, {"Getting started"}},           // a word of the name
      {"nvo", "", false, {"Invoking ls", "ls invocation"}},  // inside the name
      {"Contnets", "", false, {"Contents"}},                 // letters swapped
      {"Getting stared", "", false, {"Getting started"}},    // one left out
      {"xyzzy", "", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const helpfile::TopicNameMatch m = helpfile::MatchTopicName(index, c.typed);
    EXPECT_EQ(m.topic == 0 ? "" : std::string(index.TopicNames[static_cast<std::size_t>(m.topic)]), c.topic);
    EXPECT_EQ(m.exact, c.exact);
    EXPECT_EQ(NamesOf(index, m.nearest), c.nearest);
  }
}

TEST(TopicMatch, TheNearestNamesAreFewAndRankedByHowTheyMatch) {
  std::vector<std::string> names = {"Alpha", "Tab stops", "Stable"};
  for (int i = 0; i < 20; ++i) names.push_back("Table " + std::to_string(i + 10));
  const helpfile::TopicIndex index = IndexOf(names);
  const helpfile::TopicNameMatch m = helpfile::MatchTopicName(index, "tab", 3);
  EXPECT_EQ(m.topic, 0);
  // The names it starts, in the Search list's order, before those it is inside of.
  EXPECT_EQ(NamesOf(index, m.nearest), (std::vector<std::string>{"Tab stops", "Table 10", "Table 11"}));
  EXPECT_EQ(NamesOf(index, helpfile::MatchTopicName(index, "able", 5).nearest),
            (std::vector<std::string>{"Stable", "Table 10", "Table 11", "Table 12", "Table 13"}));
}

TEST(TopicMatch, AUtf8FileFoldsAsItsNamesCompare) {
  const helpfile::TopicIndex index = IndexOf({"\xC3\x89t\xC3\xA9", "\xCE\xA3\xCE\x9F"}, charset::Encoding::kUtf8);
  EXPECT_EQ(helpfile::MatchTopicName(index, "\xC3\xA9T").topic, 1);  // éT starts Été
  EXPECT_EQ(helpfile::MatchTopicName(index, "\xCF\x83").topic, 2);   // σ starts ΣΟ
  EXPECT_EQ(helpfile::MatchTopicName(index, "\xCE\xA3\xCE\x9F").exact, true);
}

}  // namespace
