// SPDX-License-Identifier: MIT
// Finding a topic by name: letter case per code page 850, spaces significant, the first of
// equal names, and the same answers from the lookup table as from reading the names in order.

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "charset/cp437.h"
#include "common/temp_dir.h"
#include "helpfile/help_file.h"
#include "helpfile/topic_index.h"
#include "index_check.h"
#include "topic_order.h"

namespace helpfile_test {
using testutil::TempDir;
namespace {

using helpfile::TopicIndex;
using helpfile::TopicNamesEqual;

struct EqualCase {
  std::string A;
  std::string B;
  bool Equal;
};

TEST(TopicNamesEqual, IgnoresLetterCaseOfCodePage850Only) {
  const std::vector<EqualCase> cases = {
      {"Contents", "contents", true},
      {"CONTENTS", "cOnTeNtS", true},
      {"Contents", "Contents ", false},
      {" Contents", "Contents", false},
      {"Getting started", "Getting  started", false},
      {"Getting started", "GETTING STARTED", true},
      {"\201ber", "\232BER", true},  // ü and Ü
      {"caf\x82", "CAF\x90", true},  // é and É
      {"\x87", "\x80", true},        // ç and Ç
      {"\xA4", "\xA5", true},        // ñ and Ñ
      {"\xEC", "\xED", true},        // ý and Ý
      {"\x98", "Y", true},           // ÿ is upper-cased to a plain Y
      {"\x98", "y", true},
      {"\xA6", "A", true},  // ª
      {"\xA7", "o", true},  // º
      {"\x9A", "\x81", true},
      {"\xE1", "ss", false},  // ß stays ß
      {"\xE1", "\xE1", true},
      {"\x9B", "\x9D", true},   // ø and Ø
      {"\x9D", "\x9C", false},  // Ø is not £
      {"[", "{", false},        // only letters change
      {"@", "`", false},
      {"", "", true},
      {"a", "", false},
      {std::string("a\0b", 3), std::string("A\0B", 3), true},
      {std::string("a\0b", 3), "a", false},
  };
  for (const EqualCase& c : cases) {
    SCOPED_TRACE("\"" + Escaped(c.A) + "\" vs \"" + Escaped(c.B) + "\"");
    EXPECT_EQ(TopicNamesEqual(c.A, c.B), c.Equal);
    EXPECT_EQ(TopicNamesEqual(c.B, c.A), c.Equal);
    if (c.Equal) {
      EXPECT_EQ(helpfile::TopicNameHash(c.A), helpfile::TopicNameHash(c.B));
    }
  }
}

TopicIndex IndexOfNames(const std::vector<std::string>& names, bool withLookup) {
  TopicIndex index;
  index.Topics.resize(names.size() + 1);
  index.TopicNames.push_back("");
  for (const std::string& name : names) index.TopicNames.push_back(name);
  if (withLookup) index.BuildLookup();
  return index;
}

// Reading the names in order, as the viewer's rule says.
std::int32_t FindByScan(const TopicIndex& index, const std::string& name) {
  std::string wanted = charset::cp437::UpperCp850(name);
  for (std::size_t k = 1; k < index.TopicNames.size(); ++k) {
    if (charset::cp437::UpperCp850(index.TopicNames[k]) == wanted) return static_cast<std::int32_t>(k);
  }
  return 0;
}

TEST(TopicIndexFind, FindsTheFirstTopicOfTheName) {
  const std::vector<std::string> names = {"Contents", "  Contents ",     "Keys", "keys", "\201ber",
                                          "",         "Getting started", "KEYS"};
  struct FindCase {
    std::string Name;
    std::int32_t Topic;
  };
  const std::vector<FindCase> cases = {
      {"Contents", 1},
      {"contents", 1},
      {"CONTENTS", 1},
      {"  contents ", 2},
      {"Contents ", 0},
      {"keys", 3},
      {"KEYS", 3},
      {"\232BER", 5},
      {"\201BER", 5},
      {"", 6},
      {"getting started", 7},
      {"Getting", 0},
      {"gettingstarted", 0},
      {"Index", 0},
  };
  // Each answer from reading the names in order (the first lookup of a new index) and from the
  // lookup table.
  TopicIndex withTable = IndexOfNames(names, true);
  for (const FindCase& c : cases) {
    SCOPED_TRACE("\"" + Escaped(c.Name) + "\"");
    TopicIndex fresh = IndexOfNames(names, false);
    EXPECT_EQ(fresh.Find(c.Name), c.Topic);
    EXPECT_FALSE(fresh.HasLookup());
    EXPECT_EQ(withTable.Find(c.Name), c.Topic);
    EXPECT_EQ(fresh.Find(c.Name), c.Topic);
    EXPECT_TRUE(fresh.HasLookup());
  }
}

TEST(TopicIndexFind, IndexBuiltFromAFileFindsItsTopics) {
  TempDir dir;
  helpfile::HelpFile file;
  ASSERT_EQ(file.Open(dir.Write("HELP.TXT", ".TOPIC:\r\nContents\r\nx\r\n.TOPIC:\r\n\230es\r\n.TOPIC:\r\nYES\r\n")),
            helpfile::HelpFile::Status::kOk);
  TopicIndex index;
  ASSERT_EQ(file.BuildIndex(index), helpfile::HelpFile::Status::kOk);
  EXPECT_EQ(index.Find("CONTENTS"), 1);
  EXPECT_EQ(index.Find("yes"), 2);
  EXPECT_EQ(index.Find("Contents\r\n"), 0);
}

TEST(TopicIndexFind, NamesChangedAfterALookupAreFound) {
  TopicIndex index = IndexOfNames({"One", "Two"}, true);
  EXPECT_TRUE(index.HasLookup());
  EXPECT_EQ(index.Find("three"), 0);
  index.TopicNames.push_back("Three");
  index.Topics.emplace_back();
  EXPECT_FALSE(index.HasLookup());
  EXPECT_EQ(index.Find("three"), 3);
  EXPECT_EQ(index.Find("two"), 2);
  // As many names and bytes as before, other names.
  index.TopicNames.clear();
  for (const char* name : {"", "Owt", "Eno", "Eerht"}) index.TopicNames.push_back(name);
  EXPECT_EQ(index.Find("eno"), 2);
  EXPECT_EQ(index.Find("one"), 0);
  // A table assigned from another index's.
  TopicIndex other = IndexOfNames({"Alpha", "Beta", "Gamma"}, true);
  index.TopicNames = other.TopicNames;
  EXPECT_EQ(index.Find("gamma"), 3);
  EXPECT_EQ(index.Find("eno"), 0);
}

// Two different names with one hash: the table must still tell them apart.
TEST(TopicIndexFind, NamesWithTheSameHashAreToldApart) {
  std::unordered_map<std::uint32_t, std::string> seen;
  std::vector<std::string> pair;
  for (int k = 0; pair.empty(); ++k) {
    ASSERT_LT(k, 3'000'000) << "no two names of one hash found";
    std::string name = "Topic " + std::to_string(k);
    auto [it, inserted] = seen.emplace(helpfile::TopicNameHash(name), name);
    if (!inserted) pair = {it->second, name};
  }
  seen.clear();
  ASSERT_FALSE(TopicNamesEqual(pair[0], pair[1]));
  ASSERT_EQ(helpfile::TopicNameHash(pair[0]), helpfile::TopicNameHash(pair[1]));
  SCOPED_TRACE(pair[0] + " / " + pair[1]);
  for (bool secondFirst : {false, true}) {
    std::vector<std::string> names = {"Contents", secondFirst ? pair[1] : pair[0], "Middle",
                                      secondFirst ? pair[0] : pair[1], "Last"};
    TopicIndex index = IndexOfNames(names, true);
    EXPECT_EQ(index.Find(names[1]), 2);
    EXPECT_EQ(index.Find(names[3]), 4);
    EXPECT_EQ(index.Find(charset::cp437::UpperCp850(names[3])), 4);
  }
}

TEST(TopicIndexFind, LookupAgreesWithReadingTheNamesInOrder) {
  std::mt19937 rng(7);
  // A small alphabet with accented letters and both cases, so that many names are equal
  // ignoring case and the first of them must win.
  const std::string alphabet = "aAbB \x81\x9A\x98Yy\xA6\xE1";
  std::vector<std::string> names;
  for (int k = 0; k < 50'000; ++k) {
    std::string name;
    std::size_t len = rng() % 7;
    for (std::size_t i = 0; i < len; ++i) name += alphabet[rng() % alphabet.size()];
    names.push_back(name);
  }
  TopicIndex index = IndexOfNames(names, true);
  ASSERT_TRUE(index.HasLookup());
  std::vector<std::string> batch;
  for (int q = 0; q < 4'000; ++q) {
    std::string probe;
    if (q % 2 == 0) {
      probe = names[rng() % names.size()];
      for (char& c : probe) {
        if (rng() % 2) c = static_cast<char>(charset::cp437::UpperCp850(static_cast<std::uint8_t>(c)));
      }
    } else {
      std::size_t len = rng() % 8;
      for (std::size_t i = 0; i < len; ++i) probe += alphabet[rng() % alphabet.size()];
    }
    SCOPED_TRACE("\"" + Escaped(probe) + "\"");
    ASSERT_EQ(index.Find(probe), FindByScan(index, probe));
    // A batch gives each the answer Find gives.
    batch.push_back(probe);
    if (batch.size() == TopicIndex::kFindBatch || q == 3'999) {
      std::vector<std::string_view> views(batch.begin(), batch.end());
      std::vector<std::int32_t> found(batch.size());
      index.FindMany(views.data(), views.size(), found.data());
      for (std::size_t i = 0; i < batch.size(); ++i) {
        ASSERT_EQ(found[i], index.Find(batch[i])) << "in a batch: \"" << Escaped(batch[i]) << "\"";
      }
      batch.clear();
    }
  }
}

// Enough names that the table is filled by several threads at once, each name repeated in other
// letter cases all over the file: every name finds its first topic, and the repeats are the
// topics whose name an earlier one has, in file order.
TEST(TopicIndexFind, ATableFilledInPartsKeepsTheFirstOfEachNameAndTellsTheRepeats) {
  std::mt19937 rng(5);
  std::vector<std::string> names;
  std::unordered_map<std::string, std::int32_t> first;  // upper-cased name -> its first topic
  std::vector<std::uint32_t> repeats;
  for (int k = 0; k < 400'000; ++k) {
    std::string name = (rng() % 2 ? "Name " : "NAME ") + std::to_string(rng() % 150'000);
    names.push_back(name);
    auto [it, inserted] = first.emplace(charset::cp437::UpperCp850(name), k + 1);
    if (!inserted) repeats.push_back(static_cast<std::uint32_t>(k + 1));
  }
  for (int round = 0; round < 3; ++round) {
    TopicIndex index = IndexOfNames(names, false);
    std::span<const std::uint32_t> told = index.RepeatedNames();
    ASSERT_TRUE(index.HasLookup());
    ASSERT_EQ(std::vector<std::uint32_t>(told.begin(), told.end()), repeats);
    for (std::size_t k = 0; k < names.size(); k += 7) {
      ASSERT_EQ(index.Find(names[k]), first.at(charset::cp437::UpperCp850(names[k]))) << names[k];
    }
  }
  TopicIndex small = IndexOfNames({"One", "one", "Two", "ONE"}, true);
  std::span<const std::uint32_t> told = small.RepeatedNames();
  EXPECT_EQ(std::vector<std::uint32_t>(told.begin(), told.end()), (std::vector<std::uint32_t>{2, 4}));
}

// The topic list's order: the order a sorted list box gives the names added in file order.
TEST(TopicIndexSortedOrder, IsTheOrderOfTheSortedListWithEqualNamesInFileOrder) {
  std::mt19937 rng(11);
  // Letters of both cases, accented ones, NUL and spaces; long shared prefixes, some ending on
  // the eighth or sixteenth byte, so that names agree over whole steps of the sort.
  const std::string alphabet = std::string("aAbB \x81\x9A\x98Yy\xA6\xE1", 12) + std::string(1, '\0');
  const std::vector<std::string> prefixes = {"", "Topic 00", "topic 0000000000", "TOPIC 000000000", "Topic 0"};
  std::vector<std::string> names;
  for (int k = 0; k < 30'000; ++k) {
    std::string name = prefixes[rng() % prefixes.size()];
    std::size_t len = rng() % 11;
    for (std::size_t i = 0; i < len; ++i) name += alphabet[rng() % alphabet.size()];
    names.push_back(name);
  }
  TopicIndex index = IndexOfNames(names, false);
  std::span<const std::uint32_t> order = index.SortedOrder();
  ASSERT_EQ(order.size(), names.size());
  EXPECT_FALSE(index.HasLookup()) << "the list's order is not Find's table";

  std::vector<std::uint32_t> expected(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) expected[k] = static_cast<std::uint32_t>(k + 1);
  std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
    return charset::cp437::CompareNoCase(names[a - 1], names[b - 1]) < 0;
  });
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(order[i], expected[i]) << "place " << i << ": \"" << Escaped(names[order[i] - 1]) << "\" where \""
                                     << Escaped(names[expected[i] - 1]) << "\" belongs";
  }
  EXPECT_EQ(index.SortedOrder().data(), order.data()) << "a second call reuses the order";
}

// The sort keys as many bytes of a name at a time as the topic numbers leave room for: seven
// for a few topics, six from 256, five from 65536; from 131072 it shares the work among threads
// where there are several processors. At each of those sizes, in both encodings,
// the order is that of a stable sort of the names by CompareTopicNames, for names that agree
// over whole steps, end on a step or just past it, hold NUL, and fold to other lengths.
TEST(TopicIndexSortedOrder, IsAStableSortByTheComparisonAtEveryKeyWidth) {
  struct Case {
    std::size_t Count;
    charset::Encoding Encoding;
  };
  const std::vector<Case> cases = {
      {3, charset::Encoding::kCp437},      {255, charset::Encoding::kCp437},   {256, charset::Encoding::kCp437},
      {65'536, charset::Encoding::kCp437}, {3, charset::Encoding::kUtf8},      {255, charset::Encoding::kUtf8},
      {256, charset::Encoding::kUtf8},     {65'536, charset::Encoding::kUtf8}, {300'000, charset::Encoding::kCp437},
      {300'000, charset::Encoding::kUtf8},
  };
  const std::vector<std::string> cp437Pieces = {"a", "A", "b", " ", std::string(1, '\0'), "\x81", "\x9A", "y"};
  const std::vector<std::string> utf8Pieces = {
      "a", "A", " ", std::string(1, '\0'), "\xC3\xA9", "\xC3\x89", "\xE2\x84\xAA", "k", "\xC3\x9F", "ss", "\xC3"};
  const std::vector<std::string> prefixes = {"", "Topic", "topic 0", "TOPIC 000", "Topic 0000000", "Topic 00000000000"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Count) + (c.Encoding == charset::Encoding::kUtf8 ? " UTF-8" : " code page 437"));
    const std::vector<std::string>& pieces = c.Encoding == charset::Encoding::kUtf8 ? utf8Pieces : cp437Pieces;
    std::mt19937 rng(static_cast<std::uint32_t>(c.Count));
    std::vector<std::string> names;
    for (std::size_t k = 0; k < c.Count; ++k) {
      std::string name = prefixes[rng() % prefixes.size()];
      for (std::size_t i = rng() % 4; i > 0; --i) name += pieces[rng() % pieces.size()];
      names.push_back(name);
    }
    TopicIndex index = IndexOfNames(names, false);
    index.encoding = c.Encoding;
    std::span<const std::uint32_t> order = index.SortedOrder();
    std::vector<std::uint32_t> expected(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) expected[k] = static_cast<std::uint32_t>(k + 1);
    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
      return helpfile::CompareTopicNames(names[a - 1], names[b - 1], c.Encoding) < 0;
    });
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(order[i], expected[i]) << "place " << i << ": \"" << Escaped(names[order[i] - 1]) << "\" where \""
                                       << Escaped(names[expected[i] - 1]) << "\" belongs";
    }
  }
}

TEST(TopicIndexSortedOrder, SmallIndexesAndChangedNames) {
  EXPECT_TRUE(IndexOfNames({}, false).SortedOrder().empty());
  TopicIndex index = IndexOfNames({"b", "A", "a", "B", ""}, false);
  std::span<const std::uint32_t> order = index.SortedOrder();
  EXPECT_EQ(std::vector<std::uint32_t>(order.begin(), order.end()), (std::vector<std::uint32_t>{5, 2, 3, 4, 1}));
  index.TopicNames.push_back("0");
  index.Topics.emplace_back();
  order = index.SortedOrder();
  EXPECT_EQ(std::vector<std::uint32_t>(order.begin(), order.end()), (std::vector<std::uint32_t>{5, 6, 2, 3, 4, 1}));
}

}  // namespace
}  // namespace helpfile_test
