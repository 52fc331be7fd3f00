// SPDX-License-Identifier: MIT
// The file names of exported topics: safe, one per topic, and the same from run to run.

#include <gtest/gtest.h>

#include <initializer_list>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/topic_file_names.h"

namespace {

using exporter::FileNameStem;
using exporter::TopicFileStems;

helpfile::TopicNameTable Names(std::initializer_list<std::string_view> names) {
  helpfile::TopicNameTable table;
  table.push_back("");
  for (std::string_view n : names) table.push_back(n);
  return table;
}

TEST(FileNameStem, KeepsLettersAndDigitsOnly) {
  struct Case {
    std::string_view Name;
    std::string_view Stem;
  };
  const Case cases[] = {
      {"Getting started", "getting-started"},
      {"Ctrl+C and Ctrl+Z", "ctrl-c-and-ctrl-z"},
      {"  ZAVO2 and ZAVO3 buttons ", "zavo2-and-zavo3-buttons"},
      {"../../etc/passwd", "etc-passwd"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
      {"\x81"
       "ber",
       "ber"},  // code page 437 ü is not ASCII
      {"", "topic"},
      {"...", "topic"},
      {std::string_view("\0\x11\x10", 3), "topic"},
      // At most 48 bytes, never ending in '-'.
      {"A123456789B123456789C123456789D123456789E123456789F", "a123456789b123456789c123456789d123456789e1234567"},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbb", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileNameStem(c.Name), c.Stem) << c.Name;
}

TEST(TopicFileStems, UniqueSafeAndStable) {
  helpfile::TopicNameTable names = Names(
      {"Contents", "Tabs", "tabs", "TABS!", "Same", "Same", "index", "con", "Index of keys", "", "tabs-2", "Colophon"});
  std::vector<std::string> stems = TopicFileStems(names);
  ASSERT_EQ(stems.size(), names.size());
  const std::regex safe("[a-z0-9]+(-[a-z0-9]+)*");
  std::set<std::string> seen;
  for (std::size_t k = 1; k < stems.size(); ++k) {
    EXPECT_TRUE(std::regex_match(stems[k], safe)) << stems[k];
    EXPECT_TRUE(seen.insert(stems[k]).second) << "two topics share " << stems[k];
  }
  // A stem only one topic has is the name's own.
  EXPECT_EQ(stems[1], "contents");
  EXPECT_EQ(stems[9], "index-of-keys");
  EXPECT_EQ(stems[10], "topic");
  EXPECT_EQ(stems[11], "tabs-2");
  EXPECT_EQ(stems[12], "colophon");
  // Shared stems and reserved ones take a hash of the exact name; equal names number on.
  const std::regex hashed("tabs-[0-9a-f]{8}");
  EXPECT_TRUE(std::regex_match(stems[2], hashed)) << stems[2];
  EXPECT_TRUE(std::regex_match(stems[3], hashed)) << stems[3];
  EXPECT_TRUE(std::regex_match(stems[4], hashed)) << stems[4];
  EXPECT_TRUE(std::regex_match(stems[5], std::regex("same-[0-9a-f]{8}"))) << stems[5];
  EXPECT_EQ(stems[6], stems[5] + "-2");
  EXPECT_TRUE(std::regex_match(stems[7], std::regex("index-[0-9a-f]{8}"))) << stems[7];
  EXPECT_TRUE(std::regex_match(stems[8], std::regex("con-[0-9a-f]{8}"))) << stems[8];

  // The same file gives the same names; topics added elsewhere leave them as they were.
  EXPECT_EQ(TopicFileStems(names), stems);
  helpfile::TopicNameTable more = Names({"New first", "Contents", "Tabs", "tabs", "TABS!", "Same", "Same", "index",
                                         "con", "Index of keys", "", "tabs-2", "Colophon", "Last"});
  std::vector<std::string> moreStems = TopicFileStems(more);
  for (std::size_t k = 1; k < stems.size(); ++k) EXPECT_EQ(moreStems[k + 1], stems[k]) << names[k];
  EXPECT_EQ(moreStems[1], "new-first");
  EXPECT_EQ(moreStems[14], "last");
}

}  // namespace
