// SPDX-License-Identifier: MIT
// Building the topic index from help files: markers, names, line ends, the end of the file.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "helpfile/format.h"
#include "helpfile/help_file.h"
#include "helpfile/text_rules.h"
#include "index_check.h"

namespace helpfile_test {
using testutil::TempDir;
namespace {

using helpfile::HelpFile;
using helpfile::TopicIndex;
using namespace std::string_literals;

// One file's bytes and the index they must give. LinesBeforeFirstMarker belongs to entry 0 of the
// index, and Topics lists the entries from 1 on.
struct IndexCase {
  const char* Label;
  // A std::string because some cases hold NUL bytes; their literals need the s suffix, or the text
  // would stop at the first NUL.
  std::string Bytes;
  std::int32_t LinesBeforeFirstMarker;
  std::vector<ExpectedTopic> Topics;
};

const std::vector<IndexCase>& IndexCases() {
  // A hex escape takes in every hex digit after it, so byte 26 before a 'C' is written in octal,
  // \032. Expected body lines have their tabs expanded: a tab moves on to offset 3, 7 or 11, so
  // the one after the seven characters of ".TOPIC:" becomes four spaces. A tab also keeps that
  // line from being a marker, since only spaces may follow the colon.
  static const std::vector<IndexCase> cases = {
      {"a marker and a name make a topic of no lines", ".TOPIC:\r\nContents\r\n", 0, {{"Contents", {}}}},
      {"trailing spaces after the marker", ".TOPIC:   \r\nIntro\r\nbody\r\n", 0, {{"Intro", {"body"}}}},
      {"look-alike marker lines are body lines",
       ".TOPIC:\r\nA\r\n .TOPIC:\r\n.topic:\r\n.TOPIC: Intro\r\n.TOPIC:x\r\n.TOPI\r\n.\r\n"
       ".TOPIC:\t\r\n.TOPIC:  .\r\n",
       0,
       {{"A", {" .TOPIC:", ".topic:", ".TOPIC: Intro", ".TOPIC:x", ".TOPI", ".", ".TOPIC:    ", ".TOPIC:  ."}}}},
      {"a marker line right after a marker is the name",
       ".TOPIC:\r\n.TOPIC:\r\nline\r\n.TOPIC:\r\nB\r\n",
       0,
       {{".TOPIC:", {"line"}}, {"B", {}}}},
      {"spaces of a name line are kept", ".TOPIC:\r\n  Contents \r\nx\r\n", 0, {{"  Contents ", {"x"}}}},
      {"an empty name line", ".TOPIC:\r\n\r\nx\r\n", 0, {{"", {"x"}}}},
      {"lines before the first marker", "one\r\ntwo\r\n\r\n.TOPIC:\r\nT\r\nb\r\n", 3, {{"T", {"b"}}}},
      {"blank lines are body lines",
       ".TOPIC:\r\nA\r\n\r\n\r\n.TOPIC:\r\nB\r\n  \r\n",
       0,
       {{"A", {"", ""}}, {"B", {"  "}}}},
      {"a marker as the last line, with its line end", ".TOPIC:\r\nA\r\nx\r\n.TOPIC:\r\n", 0, {{"A", {"x"}}, {"", {}}}},
      {"a marker as the last line, without line end", ".TOPIC:\r\nA\r\nx\r\n.TOPIC:  ", 0, {{"A", {"x"}}, {"", {}}}},
      {"a name as the last line, without line end", "pre\n.TOPIC:\r\nA", 1, {{"A", {}}}},
      {"the last line needs no line end", ".TOPIC:\r\nA\r\nx\r\ny", 0, {{"A", {"x", "y"}}}},
      {"LF line ends", ".TOPIC:\nA\nx\ny\n.TOPIC:\nB\n", 0, {{"A", {"x", "y"}}, {"B", {}}}},
      {"CR line ends", "p\r.TOPIC:\rA\rx\ry\r.TOPIC:\rB\r", 1, {{"A", {"x", "y"}}, {"B", {}}}},
      {"mixed line ends", ".TOPIC:\r\nA\rx\ny\r\n\n\rz", 0, {{"A", {"x", "y", "", "", "z"}}}},
      {"LF CR is two line ends", ".TOPIC:\nA\nx\n\ry\n", 0, {{"A", {"x", "", "y"}}}},
      {"CR CR LF is two line ends", ".TOPIC:\r\nA\r\nx\r\r\ny\r\n", 0, {{"A", {"x", "", "y"}}}},
      {"byte 26 ends the file mid-line", ".TOPIC:\r\nA\r\nx\r\ny\x1az\r\n.TOPIC:\r\nB\r\n", 0, {{"A", {"x", "y"}}}},
      {"byte 26 at a line start", ".TOPIC:\r\nA\r\nx\r\n\x1a.TOPIC:\r\nB\r\n", 0, {{"A", {"x"}}}},
      {"byte 26 in a name line", ".TOPIC:\r\nAB\032C\r\nx\r\n", 0, {{"AB", {}}}},
      {"byte 26 right after a marker", ".TOPIC:\r\nA\r\n.TOPIC:\x1a\r\nB\r\n", 0, {{"A", {}}, {"", {}}}},
      {"byte 26 inside a marker", ".TOPIC:\r\nA\r\n.TOP\x1aIC:\r\nB\r\n", 0, {{"A", {".TOP"}}}},
      {"NUL bytes are ordinary",
       ".TOPIC:\r\nN\0me\r\na\0b\r\n.TOPIC:\0\r\n\0\r\n"s,
       0,
       {{"N\0me"s, {"a\0b"s, ".TOPIC:\0"s, "\0"s}}}},
      {"other control bytes are ordinary",
       ".TOPIC:\r\nA\r\n\x11Link\x10 \x1b[2J\x07\xff\r\n",
       0,
       {{"A", {"\x11Link\x10 \x1b[2J\x07\xff"}}}},
      {"tabs are expanded when a topic is read",
       ".TOPIC:\r\nA\r\n\t\tx\r\na\t\tb\r\n",
       0,
       {{"A", {"       x", "a      b"}}}},
  };
  return cases;
}

// GoogleTest finds this overload by the argument's type and prints the label where it would
// otherwise dump the struct's raw bytes.
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.Label; }

// The parameterized tests run as Cases/IndexFromFile, so the plain TESTs below that also say
// IndexFromFile form a suite of their own and do not use this fixture.
class IndexFromFile : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexFromFile, HoldsEachTopicsNameAndLines) {
  const IndexCase& c = GetParam();
  SCOPED_TRACE(std::string(c.Label) + ": \"" + Escaped(c.Bytes) + "\"");
  TempDir dir;
  // Blocks of 1 MiB, of 3 bytes and of 1 byte: no rule may depend on where a block ends.
  for (std::size_t blockSize : {HelpFile::kDefaultBlockSize, std::size_t{3}, std::size_t{1}}) {
    SCOPED_TRACE("block size " + std::to_string(blockSize));
    // With blocks of 1 byte, each CR LF and each marker is split at every place it can be; blocks
    // of 3 bytes mix whole and split ones.
    HelpFile file(blockSize);
    ASSERT_EQ(file.Open(dir.Write("HELP.TXT", c.Bytes)), HelpFile::Status::kOk);
    TopicIndex index;
    ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
    // The file must still be open here: the index has names, positions and line counts, so the
    // body lines have to be read back from the file.
    ExpectIndexHolds(file, index, c.LinesBeforeFirstMarker, c.Topics);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IndexFromFile, ::testing::ValuesIn(IndexCases()));

// A marker with nothing after it still makes a topic, with an empty name and no lines, and its
// position is where the text ends, not where the marker stands.
TEST(IndexFromFile, MarkerOnTheLastLineStartsAnEmptyTopicAtTheEndOfTheFile) {
  TempDir dir;
  for (std::string bytes : {".TOPIC:\r\nA\r\nx\r\n.TOPIC:\r\n"s, ".TOPIC:\r\nA\r\nx\r\n.TOPIC:"s,
                            ".TOPIC:\r\nA\r\nx\r\n.TOPIC:\x1a tail"s}) {
    SCOPED_TRACE(Escaped(bytes));
    HelpFile file;
    ASSERT_EQ(file.Open(dir.Write("HELP.TXT", bytes)), HelpFile::Status::kOk);
    TopicIndex index;
    ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
    ASSERT_EQ(index.Topics.size(), 3u);
    // Byte 26 ends the text before the file's size does. In the third file the marker begins at
    // offset 15 and is 7 bytes long, so the text ends at 22 although " tail" follows; the first
    // file has no byte 26 and ends at its size, 24.
    std::int64_t textEnd = static_cast<std::int64_t>(
        bytes.find(helpfile::kEndOfFile) == std::string::npos ? bytes.size() : bytes.find(helpfile::kEndOfFile));
    EXPECT_EQ(index.Topics[2].FilePos, textEnd);
    EXPECT_EQ(index.Topics[2].LineCount, 0);
    EXPECT_EQ(index.TopicNames[2], "");
    EXPECT_EQ(index.Topics[1].FilePos, 12);  // just after "A\r\n"
  }
}

TEST(IndexFromFile, FileWithoutMarkerIsNotAHelpFile) {
  TempDir dir;
  // In turn: no bytes at all, no marker, a marker in lower case, one after a space, one with text
  // behind the colon, and one that comes after the end byte. Each of them opens normally; it is
  // BuildIndex that turns them down.
  for (std::string bytes : {""s, "just text\r\nand more\r\n"s, ".topic:\r\nx\r\n"s, " .TOPIC:\r\nx\r\n"s,
                            ".TOPIC: Contents\r\n"s, "\x1a.TOPIC:\r\nA\r\n"s}) {
    SCOPED_TRACE(Escaped(bytes));
    HelpFile file;
    ASSERT_EQ(file.Open(dir.Write("HELP.TXT", bytes)), HelpFile::Status::kOk);
    TopicIndex index;
    // The index starts out filled, as after an earlier build, so that a scan which cleared or
    // partly overwrote it before failing would show.
    index.Topics = {{0, 7}, {5, 2}};
    index.TopicNames.push_back("");
    index.TopicNames.push_back("Earlier");
    EXPECT_EQ(file.BuildIndex(index), HelpFile::Status::kNoTopics);
    // A failed scan leaves the index it was given alone.
    ASSERT_EQ(index.Topics.size(), 2u);
    EXPECT_EQ(index.TopicNames[1], "Earlier");
  }
}

TEST(IndexFromFile, GrowsPastAHundredTopicsAndEndsWithExactlyNPlusOneEntries) {
  TempDir dir;
  // The smallest help file, both sides of a hundred topics, and a count well past it.
  for (int n : {1, 100, 101, 250}) {
    SCOPED_TRACE(std::to_string(n) + " topics");
    std::string bytes = "preface\r\n";
    std::vector<ExpectedTopic> want;
    for (int k = 1; k <= n; ++k) {
      ExpectedTopic t{"Topic " + std::to_string(k), {}};
      bytes += ".TOPIC:\r\n" + t.Name + "\r\n";
      // Topics get 0 to 3 lines in turn, so empty topics (every fourth) stand between filled ones
      // throughout the growth.
      for (int j = 0; j < k % 4; ++j) {
        t.Lines.push_back("line " + std::to_string(j) + " of " + std::to_string(k));
        bytes += t.Lines.back() + "\r\n";
      }
      want.push_back(t);
    }
    HelpFile file;
    ASSERT_EQ(file.Open(dir.Write("HELP.TXT", bytes)), HelpFile::Status::kOk);
    TopicIndex index;
    ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
    ExpectIndexHolds(file, index, 1, want);
    // Capacity, not just size, must be exact: 101 topics end with room for 102 entries, the extra
    // one being entry 0. Tables left as they grew would usually keep spare room.
    EXPECT_EQ(index.Topics.capacity(), static_cast<std::size_t>(n) + 1);
    EXPECT_EQ(index.TopicNames.NameCapacity(), static_cast<std::size_t>(n) + 1);
  }
}

// The file is over 4 MiB, with two body lines of 2 MiB each, yet the index of its three entries
// must stay under 1 KiB, so neither text nor a read buffer may remain in it.
TEST(IndexFromFile, KeepsOnlyTheIndexNotTheText) {
  TempDir dir;
  std::string body(2 << 20, 'x');
  std::string bytes = ".TOPIC:\r\nA\r\n" + body + "\r\n.TOPIC:\r\nB\r\n" + body + "\r\n";
  HelpFile file;
  ASSERT_EQ(file.Open(dir.Write("HELP.TXT", bytes)), HelpFile::Status::kOk);
  TopicIndex index;
  ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
  ASSERT_EQ(index.Topics.size(), 3u);
  EXPECT_LT(index.MemoryBytes(), 1024u);
}

// A CR LF whose CR is the last byte of a 1 MiB read and whose LF is the first of the next.
TEST(IndexFromFile, CrLfSplitAcrossBlocksIsOneLineEnd) {
  const std::size_t split = HelpFile::kDefaultBlockSize - 1;  // offset of the CR
  struct SplitCase {
    const char* Label;
    std::string Head;                // the start of the line whose CR lands on `split`
    std::string Tail;                // what follows its LF
    std::vector<std::string> Lines;  // the lines of topic A after the filler line
    std::vector<ExpectedTopic> More;
  };
  // Counting the LF as a line end of its own would show in every case: an empty body line after
  // "body" or ".", an empty name after the marker with "B" pushed into the body, or an empty first
  // line under "Name".
  const std::vector<SplitCase> cases = {
      {"a body line", "body", "next\r\n", {"body", "next"}, {}},
      {"a marker line", ".TOPIC:  ", "B\r\nb\r\n", {}, {{"B", {"b"}}}},
      {"a name line", ".TOPIC:\r\nName", "first\r\n", {}, {{"Name", {"first"}}}},
      {"a line of '.'", ".", ".TOPIC:\r\nC\r\n", {"."}, {{"C", {}}}},
  };
  TempDir dir;
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.Label);
    std::string head = ".TOPIC:\r\nA\r\n";
    // Fills the gap so that the CR lands on split: for "body" the 12 bytes of head, the filler,
    // its 2-byte line end and 4 bytes of Head add up to split exactly.
    std::size_t fillerLen = split - head.size() - 2 - c.Head.size();
    std::string filler(fillerLen, 'f');
    std::string bytes = head + filler + "\r\n" + c.Head + "\r\n" + c.Tail;
    // Guards the sum above: if Head, head or the block size changed without it, the test could
    // pass with no CR LF on the boundary.
    ASSERT_EQ(bytes[split], '\r');
    ASSERT_EQ(bytes[split + 1], '\n');
    std::vector<ExpectedTopic> want = {{"A", {filler}}};
    for (const std::string& line : c.Lines) want[0].Lines.push_back(line);
    for (const ExpectedTopic& t : c.More) want.push_back(t);
    HelpFile file;
    ASSERT_EQ(file.Open(dir.Write("HELP.TXT", bytes)), HelpFile::Status::kOk);
    TopicIndex index;
    ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
    ExpectIndexHolds(file, index, 0, want);
  }
}

TEST(IndexFromFile, TenMegabyteLinesAsBodyAndAsName) {
  TempDir dir;
  std::string longLine(10 << 20, 'w');
  longLine[123] = '\t';
  // A dot starts a marker only at the start of a line; this one, 5 MiB into the line, must stay
  // text however many blocks the line spans.
  longLine[5 << 20] = '.';
  std::string longName(10 << 20, 'n');
  std::string bytes =
      ".TOPIC:\r\nLong\r\nbefore\r\n" + longLine + "\r\nafter\r\n.TOPIC:\r\n" + longName + "\r\nlast\r\n";
  HelpFile file;
  ASSERT_EQ(file.Open(dir.Write("HELP.TXT", bytes)), HelpFile::Status::kOk);
  TopicIndex index;
  ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
  // The expected line goes through ExpandTabs itself, so what is tested here is length; the tab
  // rule is pinned down by the literal strings in IndexCases.
  ExpectIndexHolds(file, index, 0,
                   {{"Long", {"before", helpfile::ExpandTabs(longLine), "after"}}, {longName, {"last"}}});
}

// A directory and a FIFO exist but are no regular files, and they get the same status as a missing
// path.
TEST(HelpFileOpen, WhatCannotBeOpenedAsAFileIsNotFound) {
  TempDir dir;
  std::string fifo = (dir.path() / "FIFO.TXT").string();
  // Mode 0600 lets the test's own user read the FIFO, so permissions are not why it is refused. A
  // plain blocking open for reading would wait for a writer, and this test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (std::string path : {dir.path().string(), (dir.path() / "MISSING.TXT").string(), fifo}) {
    SCOPED_TRACE(path);
    HelpFile file;
    EXPECT_EQ(file.Open(path), HelpFile::Status::kNotFound);
    EXPECT_FALSE(file.IsOpen());
  }
}

TEST(HelpFileOpen, ClosedFileReadsNothing) {
  TempDir dir;
  HelpFile file;
  ASSERT_EQ(file.Open(dir.Write("HELP.TXT", ".TOPIC:\r\nA\r\nx\r\n")), HelpFile::Status::kOk);
  EXPECT_TRUE(file.IsOpen());
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  TopicIndex index;
  EXPECT_EQ(file.BuildIndex(index), HelpFile::Status::kReadError);
  std::vector<std::string> lines;
  std::int32_t maxLen = 0;
  // Offset 12 and one line are the true place of topic A's body, so the error can come only from
  // the file being closed.
  EXPECT_EQ(file.ReadTopic(12, 1, lines, maxLen), HelpFile::Status::kReadError);
}

}  // namespace
}  // namespace helpfile_test
