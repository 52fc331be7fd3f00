// SPDX-License-Identifier: MIT
// The line-by-line reading under the checker: the help file's line rules with line numbers and
// byte columns, whatever the size of the blocks the file is read in; and the checker's findings,
// which must not depend on where the blocks end either.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "charset/encoding.h"
#include "fixture.h"
#include "helpfile/format.h"
#include "helpfile/help_file.h"
#include "helpfile/help_file_lines.h"

namespace {

using checker_test::TempDir;

// Lines as the reader gives them, each put together from its pieces.
struct Collector final : helpfile::LineSink {
  std::vector<std::string> Lines;
  std::string Current;
  std::int64_t NextColumn = 1;
  std::vector<std::string> Problems;  // pieces out of order

  void OnPiece(const helpfile::LinePiece& piece) override {
    if (piece.line != static_cast<std::int64_t>(Lines.size()) + 1)
      Problems.push_back("line number " + std::to_string(piece.line));
    if (piece.column != NextColumn) Problems.push_back("column " + std::to_string(piece.column));
    if (!piece.lineEnds && piece.text.empty()) Problems.push_back("an empty piece inside a line");
    Current.append(piece.text);
    NextColumn += static_cast<std::int64_t>(piece.text.size());
    if (piece.lineEnds) {
      Lines.push_back(Current);
      Current.clear();
      NextColumn = 1;
    }
  }
};

// The rules, one byte at a time: CR, CR LF and LF end a line, the end of the file ends the last
// one, a byte 26 ends the file.
std::vector<std::string> ReferenceLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == 26) break;
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

std::string Escaped(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == 26)
      out += "^Z";
    else if (c == '\x11')
      out += "<";
    else if (c == '\x10')
      out += ">";
    else
      out += c;
  }
  return out;
}

void ExpectLines(const std::string& bytes, const std::vector<std::string>& expected) {
  TempDir dir;
  std::string path = dir.Write("F.TXT", bytes);
  for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{1} << 20}) {
    SCOPED_TRACE("\"" + Escaped(bytes) + "\" in blocks of " + std::to_string(block));
    helpfile::HelpFileLines reader(block);
    ASSERT_EQ(reader.Open(path), helpfile::HelpFile::Status::kOk);
    Collector c;
    std::int64_t count = -1;
    ASSERT_EQ(reader.ReadLines(c, &count), helpfile::HelpFile::Status::kOk);
    EXPECT_EQ(c.Lines, expected);
    EXPECT_EQ(count, static_cast<std::int64_t>(expected.size()));
    EXPECT_TRUE(c.Problems.empty()) << c.Problems.front();
  }
}

TEST(HelpFileLines, LineEndsAsTheEngineReadsThem) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"abc", {"abc"}},
      {"abc\r\n", {"abc"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n\r\n", {"", ""}},
      {"\n\r", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"ab\x1a"
       "cd\r\nef",
       {"ab"}},
      {"ab\r\n\x1a\r\nef", {"ab"}},
      {"\x1a", {}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
      {std::string(5000, 'x') + "\r\ny", {std::string(5000, 'x'), "y"}},
  };
  for (const Case& c : cases) ExpectLines(c.Bytes, c.Lines);
}

TEST(HelpFileLines, RandomFilesMatchTheRulesInEveryBlockSize) {
  std::mt19937 random(7);
  const std::string alphabet = "ab .\r\n\r\n\x11\x10";
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    int length = static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    if (random() % 10 == 0) bytes.insert(bytes.size() / 2, 1, helpfile::kEndOfFile);
    ExpectLines(bytes, ReferenceLines(bytes));
  }
}

TEST(HelpFileLines, ReportsAFileThatIsNotOpen) {
  helpfile::HelpFileLines reader;
  Collector c;
  EXPECT_EQ(reader.ReadLines(c), helpfile::HelpFile::Status::kReadError);
  TempDir dir;
  EXPECT_EQ(reader.Open((dir.path() / "missing").string()), helpfile::HelpFile::Status::kNotFound);
  EXPECT_EQ(reader.Open(dir.path().string()), helpfile::HelpFile::Status::kNotFound);
}

// A random help file: markers and their look-alikes, names, links whole and broken, every kind
// of line end, now and then a byte 26.
std::string RandomHelpFile(std::mt19937& random, const std::vector<std::string>& more = {}) {
  std::vector<std::string> pieces = {".TOPIC:",
                                     ".TOPIC:  ",
                                     ".topic:",
                                     " .TOPIC:",
                                     ".TOPIC: x",
                                     "Contents",
                                     "A",
                                     "a",
                                     "B ",
                                     " b",
                                     "\x11"
                                     "A\x10",
                                     "\x11"
                                     "a\x10",
                                     "\x11"
                                     "B \x10",
                                     "\x11"
                                     "Contents\x10",
                                     "\x11"
                                     "C\x10",
                                     "\x11",
                                     "\x10",
                                     "\x11\x10",
                                     "text",
                                     " ",
                                     "\t",
                                     "\xe9",
                                     ""};
  pieces.insert(pieces.end(), more.begin(), more.end());
  const std::vector<std::string> ends = {"\r\n", "\r\n", "\r", "\n"};
  std::string file;
  int lines = static_cast<int>(random() % 40);
  for (int i = 0; i < lines; ++i) {
    int parts = static_cast<int>(random() % 4);
    for (int j = 0; j < parts; ++j) file += pieces[random() % pieces.size()];
    if (random() % 3 == 0) file += ".TOPIC:";
    file += ends[random() % ends.size()];
  }
  if (random() % 12 == 0) file.insert(random() % (file.size() + 1), 1, helpfile::kEndOfFile);
  return file;
}

// Reads `file` in blocks of each size and expects the findings (and the counts) of the largest in all.
void ExpectSameInEveryBlockSize(const std::string& file, checker::CheckOptions options) {
  SCOPED_TRACE("\"" + Escaped(file) + "\"");
  TempDir dir;
  std::string path = dir.Write("HELP.TXT", file);
  std::string first;
  for (std::size_t block : {std::size_t{1} << 20, std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{16}}) {
    options.blockSize = block;
    // One finding a line, so that a difference shows as one.
    std::string findings;
    checker::CheckResult r = checker::CheckHelpFile(
        path, options, [&](const checker::Finding& f) { findings += checker_test::Describe(f) + "\n"; });
    // The engine's index and the line reader agree on every topic, or the checker says the
    // file changed under it.
    ASSERT_EQ(r.status, checker::CheckResult::Outcome::kChecked) << "blocks of " << block << ": " << r.reason;
    // Those past a cap count too.
    findings += "links " + std::to_string(r.links) + ", errors " + std::to_string(r.errors) + ", warnings " +
                std::to_string(r.warnings) + ", untold " + std::to_string(r.untold) + "\n";
    if (block == std::size_t{1} << 20) {
      first = findings;
    } else {
      EXPECT_EQ(findings, first) << "blocks of " << block;
    }
  }
}

TEST(CheckerReading, FindingsDoNotDependOnTheBlockSize) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) ExpectSameInEveryBlockSize(RandomHelpFile(random), {});
}

// In UTF-8 the link characters, characters of two to four bytes, wide ones, combining marks and
// invalid bytes are cut by block ends anywhere; columns and widths count the same.
TEST(CheckerReading, Utf8FindingsDoNotDependOnTheBlockSize) {
  const std::vector<std::string> utf8 = {"◄A►", "◄", "►", "◄été►", "é", "日本", "e\u0301", "\xff", "\xe2\x97", "😀"};
  std::mt19937 random(12);
  checker::CheckOptions options;
  options.encoding = charset::Encoding::kUtf8;
  options.pageWidth = 6;
  for (int round = 0; round < 300; ++round) ExpectSameInEveryBlockSize(RandomHelpFile(random, utf8), options);
}

}  // namespace

// Lines of more than sixteen bytes, read a whole line at a time in large blocks and in pieces in
// small ones: links and control bytes in any of their sixteen-byte steps, more links than a line
// keeps the places of, TABs that make a line wide or not, on a narrow page; and past a cap on
// the findings told, where a whole line is only measured for whether it is wide.
TEST(CheckerReading, LongLineFindingsDoNotDependOnTheBlockSize) {
  std::string manyLinks;
  for (int i = 0; i < 40; ++i)
    manyLinks += i % 3 == 0 ? "\x11\x10"
                            : "\x11"
                              "A\x10";
  const std::vector<std::string> longer = {"0123456789abcdef",
                                           "a long run of words",
                                           "\t\t\t",
                                           "\x01",
                                           "\x1b[2J",
                                           "\x7f",
                                           "\x11"
                                           "Contents\x10"
                                           " and \x11"
                                           "Nowhere\x10",
                                           manyLinks,
                                           "\x11" + std::string(70, 'n') + "\x10",
                                           "\xe9\xe9"};
  std::mt19937 random(13);
  checker::CheckOptions options;
  options.pageWidth = 20;
  for (int round = 0; round < 300; ++round) {
    std::string file = RandomHelpFile(random, longer);
    options.maxTold = round % 2 == 0 ? 0 : 3;
    ExpectSameInEveryBlockSize(file, options);
  }
}
