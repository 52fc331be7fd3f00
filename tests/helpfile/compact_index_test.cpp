// SPDX-License-Identifier: MIT
// The index keeps its topics and names packed (a byte for most counts and lengths, the high
// halves of positions in runs): what it gives back must be what went in, for the values that
// leave the packed form too, whether the tables are filled one topic at a time or copied
// together from the parts that threads scanned.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "helpfile/help_file.h"
#include "helpfile/topic_index.h"

namespace helpfile_test {
using testutil::TempDir;
namespace {

using helpfile::HelpFile;
using helpfile::HelpTopicEntry;
using helpfile::TopicIndex;
using helpfile::TopicNameTable;
using helpfile::TopicTable;

constexpr std::int64_t k4GiB = std::int64_t{1} << 32;
constexpr std::int32_t kMostLines = std::numeric_limits<std::int32_t>::max();

// Positions on both sides of every 4 GiB step, going back down too; counts on both sides of a
// byte's room, and the extremes.
const std::vector<HelpTopicEntry> kEdgeTopics = {
    {0, 0},
    {1, 254},
    {k4GiB - 1, 255},
    {k4GiB, 256},
    {k4GiB + 7, 1},
    {5, 65535},
    {3 * k4GiB, 0},
    {3 * k4GiB, 254},
    {(k4GiB << 8) + 1, -1},
    {k4GiB - 1, kMostLines},
    {k4GiB + 9, 255},
    {2 * k4GiB, 3},
    {2 * k4GiB + 1, 4},
    {12, 12},
    {13, 300},
    {14, 7},
    {k4GiB * 5, 1000},
    {15, 2},
};

void ExpectTopics(const TopicTable& table, const std::vector<HelpTopicEntry>& want) {
  ASSERT_EQ(table.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(table[k].FilePos, want[k].FilePos) << "topic " << k;
    EXPECT_EQ(table[k].LineCount, want[k].LineCount) << "topic " << k;
  }
}

TEST(PackedTopics, GivesBackEveryPositionAndLineCount) {
  TopicTable table;
  std::vector<HelpTopicEntry> want;
  for (const HelpTopicEntry& e : kEdgeTopics) {
    table.push_back(e);
    want.push_back(e);
    ExpectTopics(table, want);
  }

  // Counts changed in place: into and out of a byte's room, and within each.
  struct Change {
    std::size_t Topic;
    std::int32_t Count;
  };
  for (const Change& c : std::vector<Change>{
           {0, 300}, {2, 3}, {3, 70000}, {1, 255}, {5, 0}, {17, kMostLines}, {8, 254}, {0, 1}, {16, 1000}, {13, 13}}) {
    SCOPED_TRACE("topic " + std::to_string(c.Topic) + " to " + std::to_string(c.Count));
    table.SetLineCount(c.Topic, c.Count);
    want[c.Topic].LineCount = c.Count;
    ExpectTopics(table, want);
  }

  // Cut down past a change of the high halves, then grown by topics at 0.
  table.resize(7);
  want.resize(7);
  ExpectTopics(table, want);
  table.resize(9);
  want.resize(9);
  ExpectTopics(table, want);
  table.push_back({k4GiB + 3, 400});
  want.push_back({k4GiB + 3, 400});
  ExpectTopics(table, want);
}

// Lengths on both sides of a byte's room, in groups of eight that begin anywhere among them.
std::vector<std::string> NamesOfEdgeLengths() {
  const std::vector<std::size_t> lengths = {0, 1, 254, 255, 256, 7, 300, 70000, 13, 0, 255, 255, 2, 1000, 3, 254, 9};
  std::vector<std::string> names;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      std::string name(lengths[i], static_cast<char>('a' + (names.size() % 26)));
      if (!name.empty()) name.back() = static_cast<char>('0' + round);
      names.push_back(name);
    }
  }
  return names;
}

TEST(PackedNames, GivesBackNamesOfEveryLength) {
  const std::vector<std::string> names = NamesOfEdgeLengths();
  TopicNameTable table;
  std::size_t bytes = 0;
  for (const std::string& name : names) {
    table.push_back(name);
    bytes += name.size();
  }
  ASSERT_EQ(table.size(), names.size());
  EXPECT_EQ(table.ByteSize(), bytes);
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(table[k], names[k]) << "name " << k;
  EXPECT_EQ(table.back(), names.back());
}

// Two parts, as the threads of a scan leave them: each starts with an entry of its own (the
// lines before its first topic, an empty name), which the copy leaves out of every part but the
// first.
TEST(PackedTopics, PartsCopiedIntoPlaceGiveTheTopicsAndNamesOfOneTable) {
  const std::vector<std::string> allNames = NamesOfEdgeLengths();
  const std::size_t split = 7;  // part 0 holds topics 0..6, part 1 the rest
  helpfile::BasicTopicTable<helpfile::PodArray> parts[2];
  helpfile::BasicNameBlock<helpfile::PodArray> partNames[2];
  std::vector<HelpTopicEntry> want;
  std::vector<std::string> wantNames;
  parts[1].push_back({0, 40});  // part 1's own entry 0
  partNames[1].push_back("");
  for (std::size_t k = 0; k < kEdgeTopics.size(); ++k) {
    const std::size_t part = k < split ? 0 : 1;
    parts[part].push_back(kEdgeTopics[k]);
    partNames[part].push_back(allNames[k]);
    want.push_back(kEdgeTopics[k]);
    wantNames.push_back(allNames[k]);
  }

  const std::size_t topics = want.size();
  const std::size_t longCounts = parts[0].LongCountsFrom(0) + parts[1].LongCountsFrom(1);
  const std::size_t bytes = partNames[0].ByteSize() + partNames[1].ByteSize();
  const std::size_t longNames = partNames[0].LongNamesFrom(0) + partNames[1].LongNamesFrom(1);
  TopicTable table;
  table.push_back({99, 99});  // what the fill replaces
  TopicNameTable names;
  names.push_back("replaced");
  const std::uint64_t versionBefore = names.Version();
  TopicTable::Fill fill = table.ResizeForFill(topics, longCounts);
  TopicNameTable::Fill nameFill = names.ResizeForFill(bytes, topics, longNames);
  // Copied in the other order, as threads may.
  parts[1].CopyInto(fill, 1, split, parts[0].LongCountsFrom(0));
  partNames[1].CopyInto(nameFill, 1, split, partNames[0].ByteSize(), partNames[0].LongNamesFrom(0));
  parts[0].CopyInto(fill, 0, 0, 0);
  partNames[0].CopyInto(nameFill, 0, 0, 0, 0);
  table.AppendHighsOf(parts[0], 0, 0);
  table.AppendHighsOf(parts[1], 1, split);

  ExpectTopics(table, want);
  ASSERT_EQ(names.size(), wantNames.size());
  for (std::size_t k = 0; k < wantNames.size(); ++k) EXPECT_EQ(names[k], wantNames[k]) << "name " << k;
  EXPECT_NE(names.Version(), versionBefore);
}

// A file whose topics have names and bodies on both sides of 255 bytes and lines: the index of
// one scan, and of threads scanning parts cut all over it, is what the file was made of.
TEST(IndexFromFile, LongNamesAndLongTopicsAcrossParts) {
  const std::vector<std::size_t> nameLengths = {3, 254, 255, 256, 600, 1};
  const std::vector<std::int32_t> lineCounts = {0, 254, 255, 256, 1000, 2, 255};
  // Every third body line is empty and ends in a lone LF, the others in CR LF.
  std::string bytes = "before\r\n";
  std::vector<HelpTopicEntry> want = {{0, 1}};
  std::vector<std::string> wantNames = {""};
  for (std::size_t t = 0; t < 30; ++t) {
    std::string name(nameLengths[t % nameLengths.size()], 'N');
    name += std::to_string(t);
    bytes += ".TOPIC:\r\n" + name + "\r\n";
    const std::int32_t lines = lineCounts[t % lineCounts.size()];
    want.push_back({static_cast<std::int64_t>(bytes.size()), lines});
    wantNames.push_back(name);
    for (std::int32_t i = 0; i < lines; ++i) bytes += i % 3 == 0 ? "\n" : "body text\r\n";
  }

  TempDir dir;
  HelpFile file;
  ASSERT_EQ(file.Open(dir.Write("LONG.TXT", bytes)), HelpFile::Status::kOk);
  struct Way {
    std::size_t Threads, PartSize;
  };
  for (const Way& way : std::vector<Way>{{1, 0}, {3, 64}, {3, 1000}, {4, 4096}}) {
    SCOPED_TRACE(std::to_string(way.Threads) + " threads, parts of " + std::to_string(way.PartSize));
    helpfile::ScanOptions options;
    options.threads = way.Threads;
    if (way.PartSize > 0) options.partSize = way.PartSize;
    TopicIndex index;
    ASSERT_EQ(file.BuildIndex(index, options), HelpFile::Status::kOk);
    ExpectTopics(index.Topics, want);
    ASSERT_EQ(index.TopicNames.size(), wantNames.size());
    for (std::size_t k = 0; k < wantNames.size(); ++k) EXPECT_EQ(index.TopicNames[k], wantNames[k]) << "name " << k;
    EXPECT_EQ(index.Find(wantNames[5]), 5);
  }
}

// Lines longer than the window the part boundaries are looked for through, their line ends on
// and around its edges: the parts' index is still that of one scan.
TEST(IndexFromFile, PartsCutAfterLinesLongerThanTheirWindow) {
  const std::vector<std::size_t> lengths = {65535, 65536, 65537, 65280, 65279, 131072, 200000, 10};
  const std::vector<std::string> ends = {"\r\n", "\r", "\n"};
  std::string bytes;
  for (std::size_t i = 0; i < lengths.size() * ends.size(); ++i) {
    if (i % 4 == 0) bytes += ".TOPIC:\r\nTopic " + std::to_string(i) + "\r\n";
    bytes += std::string(lengths[i % lengths.size()], static_cast<char>('a' + i % 26));
    bytes += ends[i % ends.size()];
  }
  TempDir dir;
  HelpFile file;
  ASSERT_EQ(file.Open(dir.Write("WIDE.TXT", bytes)), HelpFile::Status::kOk);
  helpfile::ScanOptions one;
  one.threads = 1;
  TopicIndex want;
  ASSERT_EQ(file.BuildIndex(want, one), HelpFile::Status::kOk);
  std::vector<HelpTopicEntry> wantTopics;
  for (std::size_t k = 0; k < want.Topics.size(); ++k) wantTopics.push_back(want.Topics[k]);
  for (std::size_t partSize : {std::size_t{1000}, std::size_t{65536}, std::size_t{70000}}) {
    SCOPED_TRACE("parts of " + std::to_string(partSize));
    helpfile::ScanOptions options;
    options.threads = 3;
    options.partSize = partSize;
    TopicIndex index;
    ASSERT_EQ(file.BuildIndex(index, options), HelpFile::Status::kOk);
    ExpectTopics(index.Topics, wantTopics);
    ASSERT_EQ(index.TopicNames.size(), want.TopicNames.size());
    for (std::size_t k = 0; k < want.TopicNames.size(); ++k) EXPECT_EQ(index.TopicNames[k], want.TopicNames[k]);
  }
}

}  // namespace
}  // namespace helpfile_test
