// SPDX-License-Identifier: MIT
// A long topic read by several threads against the one-thread reading of the same lines: every
// line, its tabs, the longest line, with line ends of every kind falling on the threads' share
// boundaries, lines longer than a read, and the topic's end before a marker or at the file's end.

#include "topic_read_parallel.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "helpfile/help_file.h"
#include "helpfile/topic_text.h"
#include "platform/read_only_file.h"

namespace helpfile_test {
namespace {

using helpfile::HelpFile;
using helpfile::TopicText;

struct Body {
  std::string bytes;
  std::int32_t lines = 0;
};

// `lines` lines of 0 to 160 bytes with tabs here and there, ends drawn from `ends`, and a few
// lines of several MiB (longer than one read of the threads').
Body RandomBody(std::uint32_t seed, int lines, const std::vector<std::string>& ends, bool longLines,
                bool utf8 = false) {
  // UTF-8 pieces: accented, wide, combining, invalid, and the two link marker characters.
  const std::string pieces[] = {"é", "漢字", "e\u0301", "\xff", "\u25C4Name\u25BA", "\u25C4", "─"};
  std::mt19937 random(seed);
  Body body;
  for (int k = 0; k < lines; ++k) {
    std::size_t length = random() % 161;
    if (longLines && random() % 40000 == 0) length = (3u << 20) + random() % 1000;
    for (std::size_t i = 0; i < length; ++i) {
      if (utf8 && random() % 9 == 0) {
        body.bytes += pieces[random() % std::size(pieces)];
      } else {
        body.bytes += random() % 13 == 0 ? '\t' : static_cast<char>('a' + i % 26);
      }
    }
    body.bytes += ends[random() % ends.size()];
  }
  // Counted as the format counts line ends: CR, CR LF or LF (ends drawn one after another may
  // join into CR LF, or hold two line ends).
  for (std::size_t i = 0; i < body.bytes.size(); ++i) {
    if (body.bytes[i] == '\r' || (body.bytes[i] == '\n' && (i == 0 || body.bytes[i - 1] != '\r'))) ++body.lines;
  }
  return body;
}

void ExpectSameText(const TopicText& got, const TopicText& want) {
  ASSERT_EQ(got.LineCount(), want.LineCount());
  EXPECT_EQ(got.MaxLineLen(), want.MaxLineLen());
  for (std::size_t k = 0; k < want.LineCount(); ++k) {
    ASSERT_EQ(got.Line(k), want.Line(k)) << "line " << k;
  }
  EXPECT_EQ(got.Joined(), want.Joined());
}

TEST(TopicReadParallel, GivesTheLinesOneThreadReads) {
  struct Case {
    const char* what;
    std::vector<std::string> ends;
    bool longLines;
    bool lastTopic;     // the topic runs to the file's end, its last line without a line end
    bool utf8 = false;  // a UTF-8 file: markers folded, tabs and the longest line by cells
  };
  const Case cases[] = {
      {"CR LF, before the next topic's marker", {"\r\n"}, false, false},
      {"lone LF", {"\n"}, false, false},
      {"lone CR", {"\r"}, false, false},
      {"every kind mixed, empty lines among them", {"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"}, false, false},
      {"lines longer than a read", {"\r\n", "\r"}, true, false},
      {"the last topic of the file", {"\r\n", "\n"}, false, true},
      {"a UTF-8 file", {"\r\n", "\n", "\r"}, false, false, true},
      {"a UTF-8 file with lines longer than a read, its last topic", {"\r\n"}, true, true, true},
  };
  testutil::TempDir dir;
  std::uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Body body = RandomBody(seed++, 200000, c.ends, c.longLines, c.utf8);
    const charset::Encoding encoding = c.utf8 ? charset::Encoding::kUtf8 : charset::Encoding::kCp437;
    std::string file = ".TOPIC:\r\nLong\r\n" + body.bytes;
    const std::int64_t begin = 15;
    std::int64_t end = 0;
    if (c.lastTopic) {
      file += "no line end";
      end = static_cast<std::int64_t>(file.size());
    } else {
      file += ".TOPIC:\r\nNext\r\n";
      end = static_cast<std::int64_t>(file.size());  // where the next topic's body starts
      file += "Its line.\r\n";
    }
    const std::int32_t count = body.lines + (c.lastTopic ? 1 : 0);
    const std::string path = dir.Write("HELP.TXT", file);

    platform::ReadOnlyFile raw;
    ASSERT_TRUE(raw.Open(path));
    TopicText parallel;
    parallel.SetEncoding(encoding);
    const auto status = helpfile::ReadTopicInParallel(raw, begin, end, count, parallel);
    ASSERT_TRUE(status.has_value()) << "read by threads";
    EXPECT_EQ(*status, HelpFile::Status::kOk);

    HelpFile one;
    ASSERT_EQ(one.Open(path), HelpFile::Status::kOk);
    TopicText serial;
    ASSERT_EQ(one.ReadTopic(begin, count, serial, -1, encoding), HelpFile::Status::kOk);
    ExpectSameText(parallel, serial);
  }
}

// Lines of one width, so that with a few threads the shares' boundaries fall on every byte of a
// line in turn: its first, its middle, its CR, between its CR and LF, its LF.
TEST(TopicReadParallel, ASharesBoundaryAnywhereInALineLosesAndDoublesNothing) {
  testutil::TempDir dir;
  const std::string head = ".TOPIC:\r\nShort lines\r\n";
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string line = "abc\tdefgh";
    line += end;
    std::string body;
    for (int k = 0; k < 60; ++k) body += line;
    for (std::size_t pad = 0; pad < line.size(); ++pad) {
      for (std::size_t threads : {2u, 3u, 7u}) {
        SCOPED_TRACE(testing::Message() << "pad " << pad << ", " << threads << " threads, end "
                                        << (end[0] == '\n' ? "LF"
                                            : end[1]       ? "CR LF"
                                                           : "CR"));
        const std::string first = std::string(pad, 'x') + end;  // moves every boundary by a byte
        const std::string file = head + first + body + ".TOPIC:\r\nNext\r\n";
        const std::string path = dir.Write("HELP.TXT", file);
        const auto begin = static_cast<std::int64_t>(head.size());
        platform::ReadOnlyFile raw;
        ASSERT_TRUE(raw.Open(path));
        TopicText parallel;
        const auto status =
            helpfile::ReadTopicInParallel(raw, begin, static_cast<std::int64_t>(file.size()), 61, parallel, threads);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, HelpFile::Status::kOk);
        HelpFile one;
        ASSERT_EQ(one.Open(path), HelpFile::Status::kOk);
        TopicText serial;
        ASSERT_EQ(one.ReadTopic(begin, 61, serial), HelpFile::Status::kOk);
        ExpectSameText(parallel, serial);
      }
    }
  }
}

// Where the threads cannot give the one-thread answer they give none, and the file's reader
// answers as it always has.
TEST(TopicReadParallel, LeavesToOneThreadWhatItCannotAnswer) {
  testutil::TempDir dir;
  const Body body = RandomBody(7, 150000, {"\r\n"}, false);
  struct Case {
    const char* what;
    std::string file;
    std::int32_t count;
    HelpFile::Status status;  // what ReadTopic answers
  };
  const std::string head = ".TOPIC:\r\nLong\r\n";
  const Case cases[] = {
      {"a byte 26 in the topic", head + body.bytes.substr(0, body.bytes.size() / 2) + "\x1a" + body.bytes, body.lines,
       HelpFile::Status::kPastEnd},
      {"fewer lines than the index said (the file changed)", head + body.bytes, body.lines + 50,
       HelpFile::Status::kPastEnd},
      {"a small topic", head + "one\r\ntwo\r\n", 2, HelpFile::Status::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("HELP.TXT", c.file);
    platform::ReadOnlyFile raw;
    ASSERT_TRUE(raw.Open(path));
    TopicText text;
    EXPECT_FALSE(
        helpfile::ReadTopicInParallel(raw, 15, static_cast<std::int64_t>(c.file.size()), c.count, text).has_value());

    HelpFile file;
    ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
    TopicText withEnd, without;
    EXPECT_EQ(file.ReadTopic(15, c.count, withEnd, static_cast<std::int64_t>(c.file.size())), c.status);
    EXPECT_EQ(file.ReadTopic(15, c.count, without), c.status);
    ExpectSameText(withEnd, without);
  }
}

}  // namespace
}  // namespace helpfile_test
