// SPDX-License-Identifier: MIT
// Random help files against a plain line-by-line reading of the format, at many block sizes,
// so that markers, names and line ends fall on every kind of block boundary.

#include <random>
#include <string>
#include <vector>

#include "charset/encoding.h"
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

// Generates help files from awkward pieces and checks that HelpFile indexes them correctly however
// the reading is cut up. One test compares the index with a reference that a simple reader builds
// from the whole text in memory, once per block size. The other takes a single-threaded scan as
// the expected result and compares it with scans split into parts among threads. Both draw their
// files from the same generator, each with its own fixed seed, and trace the failing round with
// its bytes escaped.
struct Reference {
  std::int32_t LinesBeforeFirstMarker = 0;
  std::vector<ExpectedTopic> Topics;
  // Runs parallel to Topics: each topic pushes one entry to both, the offset where its body
  // starts.
  std::vector<std::int64_t> FilePos;
};

// The format read the slow, obvious way: split the text into lines, then walk them.
Reference ReadReference(const std::string& bytes) {
  // The text stops at the first end-of-file byte, so markers after it must not become topics.
  std::size_t textEnd = bytes.find(helpfile::kEndOfFile);
  if (textEnd == std::string::npos) textEnd = bytes.size();
  struct Line {
    std::string Text;
    std::size_t Next;  // offset just after its line end
  };
  std::vector<Line> lines;
  std::size_t start = 0;
  // A line end that closes the text opens no further line: "a\r\n" gives one line, not two.
  while (start < textEnd) {
    std::size_t end = start;
    while (end < textEnd && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    std::size_t next = end;
    if (end < textEnd) {
      next = end + 1;
      // CR LF counts as one line end, while "\n\r" and the first CR of "\r\r\n" each end a line of
      // their own.
      if (bytes[end] == '\r' && next < textEnd && bytes[next] == '\n') ++next;
    }
    lines.push_back({bytes.substr(start, end - start), next});
    start = next;
  }
  auto isMarker = [](const std::string& s) {
    // Searching backwards from position 0 can match only there, so this is a prefix test; "
    // .TOPIC:" fails it.
    if (s.rfind(helpfile::kTopicMarker, 0) != 0) return false;
    // Only spaces may follow the marker: ".TOPIC:  " is one, ".TOPIC: x" is body text.
    for (std::size_t i = helpfile::kTopicMarker.size(); i < s.size(); ++i) {
      if (s[i] != ' ') return false;
    }
    return true;
  };
  Reference ref;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (isMarker(lines[i].Text)) {
      // The line after a marker is the name, whatever it holds. For ".TOPIC:\nA\nb" the name is
      // "A", the position is 10, just after its line end, and the body is "b".
      if (i + 1 < lines.size()) {
        ref.Topics.push_back({lines[i + 1].Text, {}});
        ref.FilePos.push_back(static_cast<std::int64_t>(lines[i + 1].Next));
        // Skips the name line, so a name that reads like a marker doesn't start another topic.
        ++i;
      } else {
        // A marker on the last line still makes a topic, with an empty name and no lines, placed
        // at the text's end.
        ref.Topics.push_back({"", {}});
        ref.FilePos.push_back(static_cast<std::int64_t>(textEnd));
      }
    } else if (ref.Topics.empty()) {
      ++ref.LinesBeforeFirstMarker;
    } else {
      // Body lines are compared with tabs expanded, but names are kept as they stand.
      ref.Topics.back().Lines.push_back(helpfile::ExpandTabs(lines[i].Text));
    }
  }
  return ref;
}

std::string RandomHelpFile(std::mt19937& rng, std::size_t pieces) {
  // Repeated entries are drawn more often. Neighbours can also join into something new: "\r" then
  // "\n" becomes one line end, and "a" before ".TOPIC:" spoils the marker.
  static const std::vector<std::string> kPieces = {".TOPIC:",
                                                   ".TOPIC:",
                                                   ".TOPIC:  ",
                                                   "\r\n.TOPIC:\r\n",
                                                   "\r",
                                                   "\n",
                                                   "\r\n",
                                                   "\r\n",
                                                   "\n\r",
                                                   ".",
                                                   " ",
                                                   "  ",
                                                   "a",
                                                   "Topic",
                                                   "body text of some length",
                                                   "\t",
                                                   "\0"s,
                                                   "\x11Link\x10",
                                                   ".topic:",
                                                   " .TOPIC:",
                                                   ".TOPIC: x",
                                                   std::string(70, 'w'),
                                                   std::string(130, '.'),
                                                   "\r\r\n"};
  std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
  std::string bytes;
  for (std::size_t i = 0; i < pieces; ++i) bytes += kPieces[pick(rng)];
  // About one file in eight gets an end-of-file byte, anywhere from the front, which leaves no
  // text, to just past the last byte.
  if (rng() % 8 == 0) bytes.insert(rng() % (bytes.size() + 1), 1, helpfile::kEndOfFile);
  return bytes;
}

TEST(RandomHelpFiles, IndexAndTopicsMatchALineByLineReading) {
  TempDir dir;
  std::mt19937 rng(20240601);
  // Size 1 puts a boundary after every byte; 63, 64 and 65 shift it around the same spot. The
  // 130-byte piece spans at least three blocks of 64.
  const std::vector<std::size_t> blockSizes = {1, 2, 5, 16, 63, 64, 65, 200, HelpFile::kDefaultBlockSize};
  for (int round = 0; round < 300; ++round) {
    std::string bytes = RandomHelpFile(rng, 1 + rng() % 120);
    Reference ref = ReadReference(bytes);
    std::string path = dir.Write("HELP.TXT", bytes);
    for (std::size_t blockSize : blockSizes) {
      SCOPED_TRACE("round " + std::to_string(round) + ", block size " + std::to_string(blockSize) + ": \"" +
                   Escaped(bytes, 4000) + "\"");
      HelpFile file(blockSize);
      ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
      TopicIndex index;
      HelpFile::Status status = file.BuildIndex(index);
      if (ref.Topics.empty()) {
        EXPECT_EQ(status, HelpFile::Status::kNoTopics);
        continue;
      }
      ASSERT_EQ(status, HelpFile::Status::kOk);
      ExpectIndexHolds(file, index, ref.LinesBeforeFirstMarker, ref.Topics);
      // Entry 0 of the index stands for the lines before the first marker, so topic k matches
      // reference entry k - 1.
      for (std::size_t k = 1; k < index.Topics.size(); ++k) {
        EXPECT_EQ(index.Topics[k].FilePos, ref.FilePos[k - 1]) << "topic " << k;
      }
      // A failed assertion inside ExpectIndexHolds leaves only that helper, so the test checks
      // here and stops at the first failing block size.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// Several threads, each scanning parts of the file, join the parts into the index one scan
// builds; parts of a few bytes put their boundaries on every kind of line, name and marker,
// including a name that reads like a marker and a byte-order mark before the first one.
TEST(RandomHelpFiles, ThreadsScanningPartsBuildTheIndexOfOneScan) {
  TempDir dir;
  std::mt19937 rng(20261223);
  const std::vector<std::size_t> partSizes = {1, 3, 16, 64, 500};
  for (int round = 0; round < 200; ++round) {
    std::string bytes = RandomHelpFile(rng, 1 + rng() % 120);
    const bool utf8 = round % 5 == 0;
    // Every fifth round starts with a byte-order mark and forces UTF-8. Options for the threaded
    // scans are copied from the baseline's, so both read the bytes in the same encoding.
    if (utf8) bytes.insert(0, charset::utf8::kByteOrderMark);
    std::string path = dir.Write("HELP.TXT", bytes);
    HelpFile file;
    ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
    helpfile::ScanOptions one;
    one.threads = 1;
    if (utf8) one.forcedEncoding = charset::Encoding::kUtf8;
    TopicIndex want;
    // The baseline may itself report that there are no topics; the threaded scans must then return
    // that same status, and their indexes are not compared.
    const HelpFile::Status wantStatus = file.BuildIndex(want, one);
    for (std::size_t partSize : partSizes) {
      // Parts of a few bytes, a boundary at nearly every byte, in some rounds: each part is
      // mapped memory of its own.
      if (partSize < 10 && round % 4 != 0) continue;
      for (std::size_t threads : {3}) {
        SCOPED_TRACE("round " + std::to_string(round) + ", parts of " + std::to_string(partSize) + ", " +
                     std::to_string(threads) + " threads: \"" + Escaped(bytes, 4000) + "\"");
        helpfile::ScanOptions options = one;
        options.threads = threads;
        options.partSize = partSize;
        TopicIndex index;
        ASSERT_EQ(file.BuildIndex(index, options), wantStatus);
        if (wantStatus != HelpFile::Status::kOk) continue;
        // Sizes are asserted first because the loop below subscripts both indexes up to the
        // baseline's count.
        ASSERT_EQ(index.Topics.size(), want.Topics.size());
        ASSERT_EQ(index.TopicNames.size(), want.TopicNames.size());
        for (std::size_t k = 0; k < want.Topics.size(); ++k) {
          EXPECT_EQ(index.TopicNames[k], want.TopicNames[k]) << "topic " << k;
          EXPECT_EQ(index.Topics[k].FilePos, want.Topics[k].FilePos) << "topic " << k;
          EXPECT_EQ(index.Topics[k].LineCount, want.Topics[k].LineCount) << "topic " << k;
        }
        EXPECT_EQ(index.encoding, want.encoding);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace helpfile_test
