// SPDX-License-Identifier: MIT
// Files of tens of thousands of topics, large enough that the checker reads them in parts on
// several threads, builds its name table on several threads and walks wide levels of links on
// several threads: the findings are those of the file, in file order, as for a small one.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "checker/zavocheck_cli.h"
#include "fixture.h"
#include "helpfile/topic_index.h"

namespace {

using checker_test::CheckBytes;
using checker_test::Lines;

// Topics "Topic 1".."Topic N" after Contents, each with a line of text long enough that the
// whole file is some megabytes. Contents links to the first half; topic k of the first half
// links to topic k + N/2, but for the last few: their partners are reached by no link. The
// topic in the middle of the second half holds a broken link; the last topic repeats a name.
struct ManyTopics {
  int Count = 40000;
  int Unlinked = 7;  // partners of the last topics of the first half that link nowhere
  std::string File;
  std::vector<std::string> Expected;  // "LINE:COL: ..." in file order

  ManyTopics() {
    const std::string filler(70, 'x');
    int line = 0;
    auto add = [&](const std::string& text) {
      File += text + "\r\n";
      ++line;
    };
    add(".TOPIC:");
    add("Contents");
    for (int k = 1; k <= Count / 2; ++k) add("\x11Topic " + std::to_string(k) + "\x10");
    std::vector<int> markerLine(Count + 2, 0);
    std::vector<std::string> late;
    for (int k = 1; k <= Count; ++k) {
      add(".TOPIC:");
      markerLine[k] = line;
      add(k == Count ? "Topic 5" : "Topic " + std::to_string(k));
      if (k <= Count / 2 && k <= Count / 2 - Unlinked) add("see \x11Topic " + std::to_string(k + Count / 2) + "\x10");
      if (k == Count / 2 + Count / 4) {
        add("\x11Nowhere at all\x10");
        Expected.push_back(std::to_string(line) +
                           ":1: error: link to 'Nowhere at all', which is not a topic of this file");
      }
      if (k == Count) {
        Expected.push_back(std::to_string(line) +
                           ":1: warning: a second topic named 'Topic 5': links and the Search list always show the "
                           "first one, on line " +
                           std::to_string(markerLine[5] + 1));
      }
      add(filler);
      if (k > Count - Unlinked && k < Count) {
        late.push_back(std::to_string(markerLine[k] + 1) + ":1: warning: topic 'Topic " + std::to_string(k) +
                       "' is not reached by any link from Contents: only the Search list finds it");
      }
    }
    Expected.insert(Expected.end(), late.begin(), late.end());
  }
};

TEST(CheckerManyTopics, FindingsOfAFileReadInPartsAreInFileOrder) {
  ManyTopics many;
  ASSERT_GT(many.File.size(), std::size_t{3} << 20) << "large enough to be read in parts";
  checker_test::Report r = CheckBytes(many.File);
  ASSERT_EQ(r.Result.status, checker::CheckResult::Outcome::kChecked) << r.Result.reason;
  EXPECT_EQ(r.Findings, many.Expected);
  EXPECT_EQ(r.Result.topics, many.Count + 1);
  EXPECT_EQ(r.Result.links, many.Count / 2 + (many.Count / 2 - many.Unlinked) + 1);
  EXPECT_EQ(r.Result.errors, 1);
  EXPECT_EQ(r.Result.warnings, static_cast<std::int64_t>(many.Expected.size()) - 1);
}

// Past --max-errors the findings are counted, not told; the unreached topics, told last, too.
TEST(CheckerManyTopics, FindingsPastTheCapAreCounted) {
  ManyTopics many;
  for (std::int64_t cap : {1, 2, 4}) {
    SCOPED_TRACE("cap " + std::to_string(cap));
    checker::CheckOptions options;
    options.maxTold = cap;
    checker_test::Report r = CheckBytes(many.File, options);
    ASSERT_EQ(r.Result.status, checker::CheckResult::Outcome::kChecked) << r.Result.reason;
    std::vector<std::string> told(many.Expected.begin(), many.Expected.begin() + cap);
    EXPECT_EQ(r.Findings, told);
    EXPECT_EQ(r.Result.untold, static_cast<std::int64_t>(many.Expected.size()) - cap);
    EXPECT_EQ(r.Result.errors + r.Result.warnings, static_cast<std::int64_t>(many.Expected.size()));
  }
}

// Hundreds of thousands of topics that no link reaches, told last by zavocheck as it prints
// them: all of them in file order, or the first --max-errors of them and how many more.
TEST(CheckerManyTopics, UnreachedTopicsAsPrintedWithAndWithoutACap) {
  constexpr int kTopics = 300000;
  checker_test::TempDir dir;
  const std::string path = (dir.path() / "HELP.TXT").string();
  std::string file = ".TOPIC:\r\nContents\r\nthe only page that is reached\r\n";
  std::vector<std::string> unreached;
  int line = 3;
  for (int k = 1; k <= kTopics; ++k) {
    file += ".TOPIC:\r\nPage " + std::to_string(k) + "\r\ntext of the page\r\n";
    unreached.push_back(path + ":" + std::to_string(line + 2) + ":1: warning: topic 'Page " + std::to_string(k) +
                        "' is not reached by any link from Contents: only the Search list finds it");
    line += 3;
  }
  dir.Write("HELP.TXT", file);
  const std::string summary = path + ": " + std::to_string(kTopics + 1) + " topics, 0 links, 0 errors, " +
                              std::to_string(kTopics) + " warnings";
  for (int cap : {0, 1, 100, 250000, kTopics - 1, kTopics}) {
    SCOPED_TRACE("--max-errors=" + std::to_string(cap));
    std::ostringstream out, err;
    EXPECT_EQ(checker::ZavocheckMain({"--max-errors=" + std::to_string(cap), path}, out, err), 0);
    EXPECT_EQ(err.str(), "");
    std::vector<std::string> lines;
    std::istringstream printed(out.str());
    for (std::string l; std::getline(printed, l);) lines.push_back(l);
    std::size_t told = cap == 0 ? unreached.size() : std::min<std::size_t>(cap, unreached.size());
    std::vector<std::string> expected(unreached.begin(), unreached.begin() + static_cast<std::ptrdiff_t>(told));
    if (told < unreached.size()) {
      std::size_t more = unreached.size() - told;
      expected.push_back(path + ": " + std::to_string(more) + " more finding" + (more == 1 ? "" : "s") +
                         " not shown (--max-errors=" + std::to_string(cap) + ")");
    }
    expected.push_back(summary);
    ASSERT_EQ(lines.size(), expected.size());
    int differ = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] != expected[i] && differ++ < 3) ADD_FAILURE() << "line " << i << ": " << lines[i];
    }
    EXPECT_EQ(differ, 0);
  }
}

// Contents links to tens of thousands of topics at once, and the first of them starts a chain
// of links that runs backwards through the file, a topic to the one before it: every topic of
// the chain is reached, and only the topics before its end are told as not reached.
TEST(CheckerManyTopics, AWideLevelAndAChainOfLinksBackwardsAreAllReached) {
  constexpr int kTopics = 60000;
  constexpr int kFromContents = 40000;  // the last this many topics
  constexpr int kChainEnd = 11;         // the chain runs from the first of them down to here
  const int firstLinked = kTopics - kFromContents + 1;
  std::string file = ".TOPIC:\r\nContents\r\n";
  for (int k = firstLinked; k <= kTopics; ++k) file += "\x11Topic " + std::to_string(k) + "\x10\r\n";
  int line = 2 + kFromContents;
  std::vector<std::string> expected;
  for (int k = 1; k <= kTopics; ++k) {
    file += ".TOPIC:\r\nTopic " + std::to_string(k) + "\r\n";
    line += 2;
    if (k < kChainEnd) {
      expected.push_back(std::to_string(line) + ":1: warning: topic 'Topic " + std::to_string(k) +
                         "' is not reached by any link from Contents: only the Search list finds it");
    }
    if (k > kChainEnd && k <= firstLinked) {
      file += "back to \x11Topic " + std::to_string(k - 1) + "\x10\r\n";
    } else {
      file += "no link here\r\n";
    }
    ++line;
  }
  checker_test::Report r = CheckBytes(file);
  ASSERT_EQ(r.Result.status, checker::CheckResult::Outcome::kChecked) << r.Result.reason;
  EXPECT_EQ(r.Findings, expected);
  EXPECT_EQ(r.Result.links, kFromContents + (firstLinked - kChainEnd));
}

// Past the findings told, wide lines are only counted: the count is that of the wide lines
// told when all are, for lines with TABs in every place around the page's edge, and with
// control bytes among them.
TEST(CheckerManyTopics, WideLinesPastTheCapCountAsWhenAllAreTold) {
  std::string file = ".TOPIC:\r\nContents\r\n";
  unsigned state = 11;
  auto next = [&](unsigned n) {
    state = state * 1103515245U + 12345U;
    return (state >> 16) % n;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const unsigned length = 8 + next(30);
    for (unsigned j = 0; j < length; ++j) {
      unsigned pick = next(16);
      text += pick < 4 ? '\t' : pick == 4 && i % 50 == 0 ? '\x07' : static_cast<char>('a' + pick);
    }
    file += text + "\r\n";
  }
  checker::CheckOptions all;
  all.pageWidth = 24;
  checker_test::Report told = CheckBytes(file, all);
  ASSERT_EQ(told.Result.status, checker::CheckResult::Outcome::kChecked) << told.Result.reason;
  const auto findings = static_cast<std::int64_t>(told.Findings.size());
  ASSERT_GT(findings, 2000) << "many lines are wide";
  ASSERT_LT(findings, 18000) << "many lines are not";
  for (std::int64_t cap : {1, 50}) {
    SCOPED_TRACE("cap " + std::to_string(cap));
    checker::CheckOptions capped = all;
    capped.maxTold = cap;
    checker_test::Report r = CheckBytes(file, capped);
    ASSERT_EQ(r.Result.status, checker::CheckResult::Outcome::kChecked) << r.Result.reason;
    EXPECT_EQ(r.Findings, std::vector<std::string>(told.Findings.begin(), told.Findings.begin() + cap));
    EXPECT_EQ(r.Result.warnings, told.Result.warnings);
    EXPECT_EQ(r.Result.untold, findings - cap);
  }
}

// Parts of hundreds of thousands of findings hand them on as they go (the memory limit check
// shows that they are never held whole): every one told, in file order, by findings and as the
// command prints them.
TEST(CheckerManyTopics, PartsOfVeryManyFindingsTellThemAllInOrder) {
  constexpr int kTopics = 6;
  constexpr int kLines = 6000;  // of 15 broken links each: 90,000 a topic
  std::string file;
  std::vector<std::string> expected;
  std::string printed;
  checker_test::TempDir dir;
  const std::string path = dir.path().string() + "/LINKS.TXT";
  int line = 0;
  std::string links;
  for (int i = 0; i < 15; ++i)
    links +=
        "\x11"
        "ab\x10 ";
  for (int t = 0; t < kTopics; ++t) {
    file += ".TOPIC:\r\n" + std::string(t == 0 ? "Contents" : "Topic " + std::to_string(t)) + "\r\n";
    line += 2;
    for (int l = 0; l < kLines; ++l) {
      file += links + "\r\n";
      ++line;
      for (int i = 0; i < 15; ++i) {
        const std::string at = std::to_string(line) + ":" + std::to_string(1 + 5 * i);
        expected.push_back(at + ": error: link to 'ab', which is not a topic of this file");
        printed += path + ":" + at + ": error: link to 'ab', which is not a topic of this file\n";
      }
    }
  }
  ASSERT_GT(file.size(), std::size_t{2} << 20) << "large enough to be read in parts";
  ASSERT_EQ(dir.Write("LINKS.TXT", file), path);
  checker::CheckOptions options;
  options.disabled = KindBit(checker::FindingKind::kUnreached);
  std::vector<std::string> found;
  checker::CheckResult r = checker::CheckHelpFile(
      path, options, [&](const checker::Finding& f) { found.push_back(checker_test::Describe(f)); });
  ASSERT_EQ(r.status, checker::CheckResult::Outcome::kChecked) << r.reason;
  EXPECT_EQ(r.errors, static_cast<std::int64_t>(expected.size()));
  EXPECT_EQ(found.size(), expected.size());
  EXPECT_TRUE(found == expected) << "the findings are not those of the file in file order";

  std::ostringstream out, err;
  EXPECT_EQ(checker::ZavocheckMain({"--max-errors=0", "-W", "no-unreached", path}, out, err), 1);
  const std::string summary = path + ": " + std::to_string(kTopics) + " topics, " + std::to_string(expected.size()) +
                              " links, " + std::to_string(expected.size()) + " errors, 0 warnings\n";
  EXPECT_TRUE(out.str() == printed + summary) << "the lines printed are not every finding in file order";
  EXPECT_EQ(err.str(), "");
}

}  // namespace
