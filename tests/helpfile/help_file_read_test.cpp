// SPDX-License-Identifier: MIT
// Reading a topic back from its position: exact line counts, a file cut short, no memory.

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// Checks that reading a topic back by byte position and line count gives exactly its lines, with
// tabs expanded, and the length of the longest. Each test writes a fixture and opens it; ReadTopic
// then gets either a position counted by hand or the FilePos and LineCount that BuildIndex stored.
// Entry 0 of the index stands for the lines before the first marker, so the first topic is entry
// 1. Reads that run out of file must report kPastEnd, and the last two tests expect kNoMemory from
// a child process with little room.
TEST(ReadTopic, ReadsExactlyTheLinesAskedForAndReplacesTheOldOnes) {
  TempDir dir;
  HelpFile file;
  ASSERT_EQ(file.Open(dir.Write("HELP.TXT", ".TOPIC:\r\nA\r\none\r\ntwo\r\nthree\r\n")), HelpFile::Status::kOk);
  std::vector<std::string> lines{"old", "old", "old", "old", "old"};
  std::int32_t maxLen = 99;
  // Position 12 is where "one" starts: the marker line takes bytes 0 to 8, the name line bytes 9
  // to 11.
  ASSERT_EQ(file.ReadTopic(12, 2, lines, maxLen), HelpFile::Status::kOk);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(maxLen, 3);
  ASSERT_EQ(file.ReadTopic(12, 0, lines, maxLen), HelpFile::Status::kOk);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(maxLen, 0);
}

// The optional last argument puts that many empty strings ahead of the topic's lines. They are not
// part of the count: 2 lines with 1 in front give 3 entries, and a count of 0 still leaves 1.
TEST(ReadTopic, LeadingEmptyLinesComeFirst) {
  TempDir dir;
  HelpFile file;
  ASSERT_EQ(file.Open(dir.Write("HELP.TXT", ".TOPIC:\r\nA\r\none\r\ntwo\r\n")), HelpFile::Status::kOk);
  std::vector<std::string> lines{std::string(5000, 'o'), "old", "old", "old"};
  std::int32_t maxLen = 0;
  ASSERT_EQ(file.ReadTopic(12, 2, lines, maxLen, 1), HelpFile::Status::kOk);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "one", "two"}));
  EXPECT_EQ(maxLen, 3);
  ASSERT_EQ(file.ReadTopic(12, 0, lines, maxLen, 1), HelpFile::Status::kOk);
  EXPECT_EQ(lines, (std::vector<std::string>{""}));
  // Byte 17 starts "two", the last line, so a request for 5 runs out after one. The two empty
  // lines in front stay.
  EXPECT_EQ(file.ReadTopic(17, 5, lines, maxLen, 2), HelpFile::Status::kPastEnd);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "", "two"}));
}

// Topic after topic into one vector, as the page model reads them: each read holds exactly its
// own lines, whatever the vector held before.
TEST(ReadTopic, ReadingTopicAfterTopicIntoOneVector) {
  TempDir dir;
  std::string bytes = ".TOPIC:\r\nLong\r\n";
  std::vector<std::string> longLines;
  for (int k = 0; k < 300; ++k) {
    // The text before the tab is 0 to 199 characters long, which varies the tab's width: at k = 1
    // it is 7, so the tab stands in column 8 and becomes 4 spaces.
    longLines.push_back(std::string(static_cast<std::size_t>(k * 7 % 200), 'a' + k % 26) + "\t|");
    bytes += longLines.back() + "\r\n";
  }
  bytes += ".TOPIC:\r\nShort\r\nx\r\n\r\ny\r\n";
  HelpFile file;
  ASSERT_EQ(file.Open(dir.Write("HELP.TXT", bytes)), HelpFile::Status::kOk);
  TopicIndex index;
  ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
  std::vector<std::string> lines;
  std::int32_t maxLen = 0;
  // Going from 300 lines to 3 and back makes the vector shrink and grow, so text left over from
  // the other topic would show.
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(file.ReadTopic(index.Topics[1].FilePos, index.Topics[1].LineCount, lines, maxLen), HelpFile::Status::kOk);
    ASSERT_EQ(lines.size(), longLines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k], helpfile::ExpandTabs(longLines[k]));
    ASSERT_EQ(file.ReadTopic(index.Topics[2].FilePos, index.Topics[2].LineCount, lines, maxLen), HelpFile::Status::kOk);
    EXPECT_EQ(lines, (std::vector<std::string>{"x", "", "y"}));
    EXPECT_EQ(maxLen, 1);
  }
}

// Into one block: the same lines as into strings, whatever the line ends and however the reads
// cut the lines, each followed by one CR in Joined(); a failed read leaves the lines it read.
TEST(ReadTopic, IntoOneBlockHoldsTheSameLinesJoinedByCr) {
  TempDir dir;
  std::string bytes = ".TOPIC:\r\nMixed\r\n";
  for (int k = 0; k < 400; ++k) {
    const char* ends[] = {"\r\n", "\r", "\n"};
    // Lines with k % 3 == 0 have no tab and can be empty, as at k = 150. Those with k % 3 == 1 end
    // in a lone CR, and the "\t|" in the line after them keeps that CR from meeting an LF and
    // becoming one line end with it.
    bytes += std::string(static_cast<std::size_t>(k * 13 % 150), 'a' + k % 26) + (k % 3 ? "\t|" : "") + ends[k % 3];
  }
  bytes += ".TOPIC:\r\nLast\r\n\tx\r\n\r\nend";
  const std::string path = dir.Write("HELP.TXT", bytes);
  // With 7-byte blocks the first holds just ".TOPIC:", its CR LF starts the next, and a line of
  // 149 characters spans many.
  for (std::size_t block : {std::size_t{7}, std::size_t{64}, HelpFile::kDefaultBlockSize}) {
    SCOPED_TRACE(block);
    HelpFile file(block);
    ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
    TopicIndex index;
    ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
    for (std::size_t k = 1; k < index.Topics.size(); ++k) {
      std::vector<std::string> lines;
      std::int32_t maxLen = 0;
      ASSERT_EQ(file.ReadTopic(index.Topics[k].FilePos, index.Topics[k].LineCount, lines, maxLen),
                HelpFile::Status::kOk);
      helpfile::TopicText text;
      ASSERT_EQ(file.ReadTopic(index.Topics[k].FilePos, index.Topics[k].LineCount, text), HelpFile::Status::kOk);
      ASSERT_EQ(text.LineCount(), lines.size());
      std::string joined;
      for (std::size_t n = 0; n < lines.size(); ++n) {
        EXPECT_EQ(text.Line(n), lines[n]);
        (joined += lines[n]) += '\r';
      }
      EXPECT_EQ(text.Joined(), joined);
      EXPECT_EQ(text.MaxLineLen(), maxLen);
    }
    helpfile::TopicText text;
    // The last topic has three lines, so asking for 5 fails. All three stay in the block, and
    // "end" gets a CR although the file has none there.
    EXPECT_EQ(file.ReadTopic(index.Topics[2].FilePos, 5, text), HelpFile::Status::kPastEnd);
    EXPECT_EQ(text.Joined(), "   x\r\rend\r");
  }
}

// Raw, the second line is the shorter, 3 bytes against 5. Expanded, its tabs become 3 and 4
// spaces, so with the x it is 8 long.
TEST(ReadTopic, LongestLineIsMeasuredAfterTabExpansion) {
  TempDir dir;
  HelpFile file;
  ASSERT_EQ(file.Open(dir.Write("HELP.TXT", ".TOPIC:\r\nA\r\nabcde\r\n\t\tx\r\n")), HelpFile::Status::kOk);
  TopicIndex index;
  ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
  std::vector<std::string> lines;
  std::int32_t maxLen = 0;
  ASSERT_EQ(file.ReadTopic(index.Topics[1].FilePos, index.Topics[1].LineCount, lines, maxLen), HelpFile::Status::kOk);
  EXPECT_EQ(lines, (std::vector<std::string>{"abcde", "       x"}));
  EXPECT_EQ(maxLen, 8);
}

TEST(ReadTopic, FileCutShortSinceIndexingIsPastEnd) {
  TempDir dir;
  std::string bytes = ".TOPIC:\r\nA\r\none\r\ntwo\r\nthree\r\n.TOPIC:\r\nB\r\nb1\r\nb2\r\n";
  struct CutCase {
    const char* Label;
    // Topic A's text starts at byte 12 and "two" at byte 17, so keeping 19 bytes leaves "tw".
    // Keeping 22 ends right after the CR LF of "two", which must not add an empty third line.
    std::size_t KeepBytes;
    std::vector<std::string> LinesLeft;  // what topic A still has
  };
  const std::vector<CutCase> cases = {
      {"cut inside a line", 19, {"one", "tw"}},
      {"cut after a line end", 22, {"one", "two"}},
      {"cut before the topic", 5, {}},
      {"cut to nothing", 0, {}},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.Label);
    std::string path = dir.Write("HELP.TXT", bytes);
    HelpFile file;
    ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
    TopicIndex index;
    ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
    ASSERT_EQ(index.Topics[1].LineCount, 3);
    std::filesystem::resize_file(path, c.KeepBytes);
    std::vector<std::string> lines;
    std::int32_t maxLen = 0;
    EXPECT_EQ(file.ReadTopic(index.Topics[1].FilePos, index.Topics[1].LineCount, lines, maxLen),
              HelpFile::Status::kPastEnd);
    EXPECT_EQ(lines, c.LinesLeft);
    EXPECT_EQ(file.ReadTopic(index.Topics[2].FilePos, index.Topics[2].LineCount, lines, maxLen),
              HelpFile::Status::kPastEnd);
  }
}

TEST(ReadTopic, ByteTwentySixWrittenIntoATopicEndsItEarly) {
  TempDir dir;
  std::string bytes = ".TOPIC:\r\nA\r\none\r\ntwo\r\nthree\r\n";
  std::string path = dir.Write("HELP.TXT", bytes);
  HelpFile file;
  ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
  TopicIndex index;
  ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
  bytes[18] = helpfile::kEndOfFile;  // the 'w' of "two"
  // The file keeps its length, so it is the byte 26 that stops the read, not the file's end.
  dir.Write("HELP.TXT", bytes);
  std::vector<std::string> lines;
  std::int32_t maxLen = 0;
  EXPECT_EQ(file.ReadTopic(index.Topics[1].FilePos, 3, lines, maxLen), HelpFile::Status::kPastEnd);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "t"}));
}

TEST(ReadTopic, PositionOutsideTheFileIsPastEnd) {
  TempDir dir;
  HelpFile file;
  ASSERT_EQ(file.Open(dir.Write("HELP.TXT", ".TOPIC:\r\nA\r\nx\r\n")), HelpFile::Status::kOk);
  std::vector<std::string> lines;
  std::int32_t maxLen = 0;
  // One before the start, one just past the last of 15 bytes, one too large for 32 bits.
  for (std::int64_t pos : {std::int64_t{-1}, std::int64_t{15}, std::int64_t{1} << 40}) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(file.ReadTopic(pos, 1, lines, maxLen), HelpFile::Status::kPastEnd);
  }
}

// AddressSanitizer reserves terabytes of address space up front, which a cap on the address
// space cannot leave room for.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceCapWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This check needs an #if of its own: a preprocessor without __has_feature cannot parse the call,
// even behind a defined() test on the same line.
constexpr bool kAddressSpaceCapWorks = false;
#else
constexpr bool kAddressSpaceCapWorks = true;
#endif
#else
constexpr bool kAddressSpaceCapWorks = true;
#endif

// Runs `body` in a child whose address space is capped a few MiB above what it uses now.
// The child exits with the status it got, as a number.
template <typename Body>
void ExitWithStatusUnderMemoryCap(Body body) {
  // The first number in statm is the size of the address space in pages. RLIMIT_AS limits the same
  // quantity in bytes, hence the product with the page size.
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  statm >> pages;
  rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (24u << 20);
  rlimit limit{cap, cap};
  // Code 100 means the cap could not be set, and the body is then not run at all. _exit skips
  // destructors and exit handlers, and the parent sees only the low 8 bits of the status.
  if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(100);
  ::_exit(static_cast<int>(body()));
}

// The names alone come to about 48.9 million bytes, against 25.2 million in the spare 24 MiB.
// EXPECT_EXIT runs its statement in a child process, so later tests keep their memory.
TEST(HelpFileMemory, IndexTooBigForMemoryIsNoMemory) {
  if (!kAddressSpaceCapWorks) GTEST_SKIP() << "built with AddressSanitizer";
  TempDir dir;
  // Two million topics of 25-byte names need far more than 24 MiB of index (the index keeps
  // about 6.5 bytes a topic beside its names), whatever memory earlier tests left free.
  const std::string padding(17, 'n');
  std::string bytes;
  bytes.reserve(2'000'000 * 35);
  for (int k = 0; k < 2'000'000; ++k) bytes += ".TOPIC:\nT" + padding + std::to_string(k) + "\n";
  std::string path = dir.Write("HELP.TXT", bytes);
  bytes.clear();
  bytes.shrink_to_fit();
  EXPECT_EXIT(ExitWithStatusUnderMemoryCap([&] {
                HelpFile file;
                // A failed open, even for lack of memory, becomes another status, so that
                // kNoMemory can come only from BuildIndex.
                if (file.Open(path) != HelpFile::Status::kOk) return HelpFile::Status::kNotFound;
                TopicIndex index;
                return file.BuildIndex(index);
              }),
              ::testing::ExitedWithCode(static_cast<int>(HelpFile::Status::kNoMemory)), "");
}

// With a single named topic the index stays small, so it is ReadTopic that runs out: 40 million
// bytes of text do not fit in 24 MiB.
TEST(HelpFileMemory, TopicTooBigForMemoryIsNoMemory) {
  if (!kAddressSpaceCapWorks) GTEST_SKIP() << "built with AddressSanitizer";
  TempDir dir;
  // One topic of a million 40-byte lines: 40 MB of lines to hold.
  std::string line(40, 'x');
  std::string bytes = ".TOPIC:\nBig\n";
  bytes.reserve(1'000'000 * 41 + 16);
  for (int k = 0; k < 1'000'000; ++k) bytes += line + "\n";
  std::string path = dir.Write("HELP.TXT", bytes);
  bytes.clear();
  bytes.shrink_to_fit();
  EXPECT_EXIT(ExitWithStatusUnderMemoryCap([&] {
                HelpFile file;
                if (file.Open(path) != HelpFile::Status::kOk) return HelpFile::Status::kNotFound;
                TopicIndex index;
                // Mapped to another status for the same reason: only the read below may yield
                // kNoMemory.
                if (file.BuildIndex(index) != HelpFile::Status::kOk) return HelpFile::Status::kReadError;
                std::vector<std::string> lines;
                std::int32_t maxLen = 0;
                return file.ReadTopic(index.Topics[1].FilePos, index.Topics[1].LineCount, lines, maxLen);
              }),
              ::testing::ExitedWithCode(static_cast<int>(HelpFile::Status::kNoMemory)), "");
}

}  // namespace
}  // namespace helpfile_test
