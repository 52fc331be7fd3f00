// SPDX-License-Identifier: MIT
// "Did you mean" over the index's names, and the arrays the checker keeps per topic.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "checker/near_names.h"
#include "helpfile/mapped_array.h"
#include "helpfile/topic_index.h"

namespace {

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
    const checker::NearNames near(index);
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
      EXPECT_EQ(near.Of(query), expected) << "query " << Shown(query);
    }
  }
}

}  // namespace
