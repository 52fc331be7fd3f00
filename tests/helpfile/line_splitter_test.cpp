// SPDX-License-Identifier: MIT
// The one splitter of lines: the same lines from the same bytes wherever the blocks they come
// in end, a CR LF split by a block end being one line end.

#include "helpfile/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "index_check.h"

namespace helpfile_test {
namespace {

using namespace std::string_literals;

struct Split {
  std::vector<std::string> Lines;  // the lines that ended with a line end
  std::string Last;                // what the text's end (or its byte 26) ended
  bool TextEnded = false;          // a byte 26 came
  bool operator==(const Split&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Split& s) {
  os << "{";
  for (const std::string& line : s.Lines) os << "\"" << Escaped(line) << "\" ";
  return os << "| last \"" << Escaped(s.Last) << "\"" << (s.TextEnded ? ", byte 26" : "") << "}";
}

// `bytes` fed to one splitter in blocks of `block` bytes (0: one block), the lines joined from
// their parts as a reader joins them.
Split SplitInBlocks(const std::string& bytes, std::size_t block) {
  if (block == 0) block = bytes.size() + 1;
  helpfile::LineSplitter splitter;
  Split out;
  std::string open;
  for (std::size_t at = 0; at < bytes.size() && !out.TextEnded; at += block) {
    const char* p = bytes.data() + at;
    const char* end = bytes.data() + std::min(bytes.size(), at + block);
    helpfile::LineTail tail = splitter.Feed(p, end, [&](std::string_view line) {
      out.Lines.push_back(open + std::string(line));
      open.clear();
      return true;
    });
    open += tail.open;
    out.TextEnded = tail.textEnds;
  }
  out.Last = open;
  return out;
}

TEST(LineSplitter, TheSameLinesWhereverTheBlocksEnd) {
  struct SplitCase {
    const char* Label;
    std::string Bytes;
    Split Expected;
  };
  const std::vector<SplitCase> cases = {
      {"nothing", "", {{}, "", false}},
      {"one line without a line end", "one", {{}, "one", false}},
      {"CR LF is one line end", "a\r\nb\r\n", {{"a", "b"}, "", false}},
      {"a lone CR and a lone LF end a line each", "a\rb\nc", {{"a", "b"}, "c", false}},
      {"LF CR is two line ends", "a\n\rb", {{"a", ""}, "b", false}},
      {"CR CR LF is two line ends", "a\r\r\nb", {{"a", ""}, "b", false}},
      {"empty lines", "\r\n\n\r", {{"", "", ""}, "", false}},
      {"byte 26 ends the text mid-line", "a\r\nbc\x1axy\r\nz", {{"a"}, "bc", true}},
      {"byte 26 right after a CR", "a\r\x1a\nb", {{"a"}, "", true}},
      {"NUL and TAB are ordinary bytes", "a\0b\tc\r\n"s, {{"a\0b\tc"s}, "", false}},
      {"a long line",
       std::string(100, 'x') + "\r\n" + std::string(40, 'y'),
       {{std::string(100, 'x')}, std::string(40, 'y'), false}},
  };
  for (const SplitCase& c : cases) {
    for (std::size_t block :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{16}, std::size_t{17}}) {
      SCOPED_TRACE(std::string(c.Label) + ", blocks of " + std::to_string(block) + ": \"" + Escaped(c.Bytes) + "\"");
      EXPECT_EQ(SplitInBlocks(c.Bytes, block), c.Expected);
    }
  }
}

// A reader that has the lines it wants stops the splitter, and a new block starts afresh.
TEST(LineSplitter, StopsWhenTheReaderHasEnough) {
  const std::string bytes = "one\r\ntwo\r\nthree\r\n";
  helpfile::LineSplitter splitter;
  std::vector<std::string> lines;
  helpfile::LineTail tail = splitter.Feed(bytes.data(), bytes.data() + bytes.size(), [&](std::string_view line) {
    lines.emplace_back(line);
    return lines.size() < 2;
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(tail.open.empty());
  EXPECT_FALSE(tail.textEnds);
}

}  // namespace
}  // namespace helpfile_test
