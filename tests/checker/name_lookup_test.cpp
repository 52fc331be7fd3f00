// SPDX-License-Identifier: MIT
// The checker's table of names answers every lookup as the viewer's index does, one name at a
// time or a batch at a time, and knows the second topics of a name.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "checker/name_table.h"
#include "checker/near_names.h"
#include "helpfile/mapped_array.h"
#include "helpfile/topic_index.h"

namespace {

// Names from few letters, so that many differ only in letter case, accents or spaces.
std::string RandomName(std::mt19937& random) {
  // a A é (0x82) É (0x90) ÿ (0x98) Y, Σ (0xE4) σ (0xE5), space, TAB, z
  static const std::string letters = "aA\x82\x90\x98Y\xe4\xe5 \tz";
  std::string name;
  int length = static_cast<int>(random() % 5);
  for (int i = 0; i < length; ++i) name += letters[random() % letters.size()];
  return name;
}

helpfile::TopicIndex IndexOf(const std::vector<std::string>& names) {
  helpfile::TopicIndex index;
  index.Topics.push_back({});
  index.TopicNames.push_back("");
  for (const std::string& name : names) {
    index.Topics.push_back({});
    index.TopicNames.push_back(name);
  }
  return index;
}

std::string Shown(std::string_view name) { return "'" + charset::cp437::ToUtf8(name) + "'"; }

TEST(NameTable, FindsWhatTheIndexFinds) {
  std::mt19937 random(3);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> names;
    int topics = static_cast<int>(random() % 300) + 1;
    for (int k = 0; k < topics; ++k) names.push_back(RandomName(random));
    helpfile::TopicIndex index = IndexOf(names);
    checker::NameTable table(index.TopicNames);
    ASSERT_EQ(table.TopicCount(), topics);

    std::vector<std::string> queries;
    for (int q = 0; q < 500; ++q) queries.push_back(RandomName(random));
    for (const std::string& name : names) queries.push_back(charset::cp437::UpperCp850(name));
    std::vector<std::string_view> batch;
    for (const std::string& query : queries) {
      SCOPED_TRACE("query " + Shown(query));
      EXPECT_EQ(table.Find(query), index.Find(query));
      batch.push_back(query);
      if (batch.size() == checker::NameTable::kBatch || &query == &queries.back()) {
        std::vector<std::int32_t> found(batch.size());
        table.FindMany(batch.data(), batch.size(), found.data());
        for (std::size_t i = 0; i < batch.size(); ++i) {
          EXPECT_EQ(found[i], index.Find(batch[i])) << "in a batch: " << Shown(batch[i]);
        }
        batch.clear();
      }
    }
  }
}

TEST(NameTable, KeepsTheNamesAndListsTheSecondTopicsOfAName) {
  std::vector<std::string> names = {"Contents", "Intro", "INTRO", "caf\x82", "CAF\x90", "intro", "Intro "};
  helpfile::TopicIndex index = IndexOf(names);
  checker::NameTable table(index.TopicNames);
  for (std::size_t k = 1; k <= names.size(); ++k) EXPECT_EQ(table.Name(static_cast<std::int64_t>(k)), names[k - 1]);
  EXPECT_EQ(table.Name(0), "");
  EXPECT_EQ(table.LongestName(), 8u);

  std::vector<std::pair<int, int>> duplicates;
  for (const auto& d : table.Duplicates()) duplicates.emplace_back(d.Topic, d.First);
  EXPECT_EQ(duplicates, (std::vector<std::pair<int, int>>{{3, 2}, {5, 4}, {6, 2}}));
  EXPECT_EQ(table.Find("intro "), 7);
  EXPECT_EQ(table.Find("Intro  "), 0);
  EXPECT_EQ(table.Find(""), 0);
}

TEST(NameTable, AnEmptyIndexFindsNothing) {
  helpfile::TopicIndex index;
  checker::NameTable table(index.TopicNames);
  EXPECT_EQ(table.TopicCount(), 0);
  EXPECT_EQ(table.Find("Contents"), 0);
}

// The link lists of a file grow past the room reserved for them when links nest.
TEST(MappedArray, KeepsItsValuesAsItGrowsPastItsRoom) {
  helpfile::MappedArray<std::int32_t> values;
  values.Reserve(3);
  for (std::int32_t i = 0; i < 300000; ++i) values.push_back(i * 7);
  ASSERT_EQ(values.size(), 300000u);
  bool intact = true;
  for (std::int32_t i = 0; i < 300000; ++i) intact = intact && values[static_cast<std::size_t>(i)] == i * 7;
  EXPECT_TRUE(intact);
  values.truncate(10);
  EXPECT_EQ(values.size(), 10u);
  EXPECT_EQ(values[9], 63);

  helpfile::MappedArray<std::uint64_t> zeroed;
  zeroed.Assign(1 << 20);
  EXPECT_EQ(zeroed[0] | zeroed[(1 << 20) - 1], 0u);
}

// "Did you mean" passes over names by cheap bounds before it measures them: what it suggests is
// what measuring every name gives, the three nearest (of equally near ones the first in the
// file), each name once.
TEST(NearNames, AreTheNearestByMeasuringEveryName) {
  std::mt19937 random(11);
  static const std::string letters = "abcdeABCDE \x82\x90";
  auto randomName = [&] {
    std::string name;
    int length = static_cast<int>(random() % 10);
    for (int i = 0; i < length; ++i) name += letters[random() % letters.size()];
    return name;
  };
  for (int round = 0; round < 20; ++round) {
    std::vector<std::string> names;
    int topics = static_cast<int>(random() % 200) + 1;
    for (int k = 0; k < topics; ++k) names.push_back(randomName());
    helpfile::TopicIndex index = IndexOf(names);
    checker::NameTable table(index.TopicNames);
    for (int q = 0; q < 100; ++q) {
      const std::string query = randomName();
      const std::string wanted = charset::cp437::UpperCp850(query);
      const std::size_t limit = checker::NearDistanceLimit(wanted.size());
      std::vector<std::pair<std::size_t, std::int32_t>> measured;
      for (std::int32_t k = 1; k <= topics; ++k) {
        const std::string& name = names[static_cast<std::size_t>(k - 1)];
        if (name.empty() || index.Find(name) != k) continue;
        std::size_t d = checker::NameDistance(wanted, charset::cp437::UpperCp850(name), limit);
        if (d <= limit) measured.emplace_back(d, k);
      }
      std::stable_sort(measured.begin(), measured.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      std::vector<std::string> expected;
      for (std::size_t i = 0; i < measured.size() && i < 3; ++i) {
        expected.push_back(names[static_cast<std::size_t>(measured[i].second - 1)]);
      }
      EXPECT_EQ(checker::NearNames(table, query), expected) << "query " << Shown(query);
    }
  }
}

}  // namespace
