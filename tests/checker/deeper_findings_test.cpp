// SPDX-License-Identifier: MIT
// What zavocheck finds beyond links and markers: a byte 26 that hides the rest of the file,
// control bytes, lines wider than the page, names too long for the caption, a file saved in
// another encoding; the nearest names for a broken link; and the options that turn kinds of
// warnings off or change the page's width.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "near_names.h"

namespace {

using checker::FindingKind;
using checker::KindBit;
using checker_test::Lines;

struct Case {
  const char* Name;
  std::string File;
  std::vector<std::string> Expected;
  std::vector<FindingKind> Kinds;  // of each finding, in order
  checker::CheckOptions Options = {};
};

checker::CheckOptions Width(std::int64_t columns) {
  checker::CheckOptions o;
  o.PageWidth = columns;
  return o;
}

checker::CheckOptions Without(checker::KindSet kinds) {
  checker::CheckOptions o;
  o.Disabled = kinds;
  return o;
}

std::string Topics(std::initializer_list<std::string_view> names) {
  std::string out;
  for (std::string_view n : names) out += Lines({".TOPIC:", n, "◄Contents►"});
  return out;
}

TEST(CheckerDeeperFindings, FindingsAndOptions) {
  // 75 bytes, but the TAB fills two columns: 76 wide.
  const std::string wide = "a\t" + std::string(73, 'b');
  const std::string longName = std::string(48, 'N');
  const std::vector<Case> cases = {
      {"a byte 26 as the last byte is the DOS habit, not a problem",
       Lines({".TOPIC:", "Contents", "x"}) + "\x1a",
       {},
       {}},
      {"a byte 26 on a line of its own before more text",
       Lines({".TOPIC:", "Contents", "x", "\x1a", "hidden"}),
       {"4:1: warning: byte 26 (Ctrl+Z) ends the file here for the viewers: the 10 bytes after it are never read"},
       {FindingKind::kEndOfFileByte}},
      {"-W no-eof-byte",
       Lines({".TOPIC:", "Contents", "x\x1ay"}),
       {},
       {},
       Without(KindBit(FindingKind::kEndOfFileByte))},
      {"an ESC and a BEL in a line: told once, at the first",
       Lines({".TOPIC:", "Contents", "ab\x1b[2Jc\x07"}),
       {"3:3: warning: control byte 0x1B (ESC) in the text: the viewers show it as '←', a terminal may act on "
        "it (1 more on this line)"},
       {FindingKind::kControlByte}},
      {"a control byte in a topic name",
       Lines({".TOPIC:", "Contents", "◄A\x01►", ".TOPIC:", "A\x01", "x"}),
       {"3:3: warning: control byte 0x01 (SOH) in the text: the viewers show it as '☺', a terminal may act on "
        "it",
        "5:2: warning: control byte 0x01 (SOH) in the text: the viewers show it as '☺', a terminal may act on "
        "it"},
       {FindingKind::kControlByte, FindingKind::kControlByte}},
      {"TABs and the link markers are no control bytes", Lines({".TOPIC:", "Contents", "\t◄Contents►\t"}), {}, {}},
      {"-W no-control-byte",
       Lines({".TOPIC:", "Contents", "\x1b"}),
       {},
       {},
       Without(KindBit(FindingKind::kControlByte))},
      {"a line as wide as the page fits", Lines({".TOPIC:", "Contents", std::string(75, 'x')}), {}, {}},
      {"one column more does not; the place is the first byte past the page",
       Lines({".TOPIC:", "Contents", std::string(76, 'x')}),
       {"3:76: warning: line is 76 columns wide, wider than the page's 75: the rest is seen only by scrolling right"},
       {FindingKind::kWideLine}},
      {"TABs count as the columns they fill",
       Lines({".TOPIC:", "Contents", wide}),
       {"3:75: warning: line is 76 columns wide, wider than the page's 75: the rest is seen only by scrolling right"},
       {FindingKind::kWideLine}},
      {"blank columns of a TAB past the page hide nothing",
       Lines({".TOPIC:", "Contents", std::string(74, 'x') + "\t"}),
       {},
       {}},
      {"--width 40",
       Lines({".TOPIC:", "Contents", std::string(41, 'x'), std::string(40, 'y')}),
       {"3:41: warning: line is 41 columns wide, wider than the page's 40: the rest is seen only by scrolling right"},
       {FindingKind::kWideLine},
       Width(40)},
      {"lines before the first marker are never shown, so never too wide",
       std::string(100, 'p') + "\r\n" + Lines({".TOPIC:", "Contents", "x"}),
       {"1:1: warning: 1 line comes before the first .TOPIC: marker line and belongs to no topic: never shown"},
       {FindingKind::kPreamble}},
      {"a name the caption cannot show whole",
       Lines({".TOPIC:", "Contents", "◄" + longName + "►", ".TOPIC:", longName, "x"}),
       {"5:48: warning: topic name '" + longName +
        "' is 48 characters long: the window's caption shows only its "
        "first 47"},
       {FindingKind::kLongName}},
      {"a name that just fits",
       Topics({"Contents"}) + Topics({std::string(47, 'n')}),
       {},
       {},
       Without(KindBit(FindingKind::kUnreached))},
      {"a file in UTF-8",
       ".TOPIC:\r\nContents\r\nCaf\xc3\xa9 au lait\r\n",
       {"3:4: warning: the file looks like UTF-8: these bytes are one character in UTF-8, but the viewers read code "
        "page 437 and show '├⌐' (convert it: iconv -f UTF-8 -t CP437)"},
       {FindingKind::kEncoding}},
      {"box drawing of code page 437 that pairs into UTF-8, beside some that does not",
       Lines({".TOPIC:", "Contents", "┌──┐", "└──┘"}),
       {},
       {}},
      {"a UTF-16 byte order mark",
       "\xff\xfe\r\n.TOPIC:\r\nContents\r\nx\r\n",
       {"1:1: warning: 1 line comes before the first .TOPIC: marker line and belongs to no topic: never shown",
        "1:1: warning: the file begins with a UTF-16 byte order mark: the viewers read code page 437, one byte a "
        "character"},
       {FindingKind::kPreamble, FindingKind::kEncoding}},
      {"-W no-encoding", ".TOPIC:\r\nContents\r\n\xc3\xa9\r\n", {}, {}, Without(KindBit(FindingKind::kEncoding))},
      {"-W no-unreached and -W no-empty-topic together",
       Lines({".TOPIC:", "Contents", "x", ".TOPIC:", "Alone", ".TOPIC:", "Other", "y"}),
       {},
       {},
       Without(KindBit(FindingKind::kUnreached) | KindBit(FindingKind::kEmptyTopic))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<FindingKind> kinds;
    std::vector<std::string> findings;
    checker_test::TempDir dir;
    std::string path = dir.Write("HELP.TXT", c.File);
    checker::CheckResult r = checker::CheckHelpFile(path, c.Options, [&](const checker::Finding& f) {
      findings.push_back(checker_test::Describe(f));
      kinds.push_back(f.Check);
    });
    EXPECT_EQ(r.Status, checker::CheckResult::Outcome::kChecked) << r.Reason;
    EXPECT_EQ(findings, c.Expected);
    EXPECT_EQ(kinds, c.Kinds);
    EXPECT_EQ(r.Warnings, static_cast<std::int64_t>(c.Expected.size()));
  }
}

TEST(CheckerDeeperFindings, NearestNamesForABrokenLink) {
  const std::string names = Topics({"Introduction", "Index", "Intro", "Install", "Colours", "Printing"});
  struct Near {
    const char* Name;
    std::string Link;
    std::string Hint;  // after "which is not a topic of this file"
    std::vector<std::string> Suggestions;
    std::string More = {};  // topics besides `names`
  };
  // Four names one edit from "Intr".
  const std::string close = Topics({"Intra", "Into", "Inter"});
  const std::vector<Near> cases = {
      {"two neighbours swapped count once", "Itnro", " (did you mean 'Intro'?)", {"Intro"}},
      {"letter case does not count", "INTOR", " (did you mean 'Intro'?)", {"Intro"}},
      {"the nearest three, in file order among the equally near",
       "Intr",
       " (did you mean 'Intro', 'Intra' or 'Into'?)",
       {"Intro", "Intra", "Into"},
       close},
      {"nearest first", "Intex", " (did you mean 'Index', 'Inter' or 'Intro'?)", {"Index", "Inter", "Intro"}, close},
      {"a third of a long name", "Introdcutoin", " (did you mean 'Introduction'?)", {"Introduction"}},
      {"farther than that (5 edits in 14): no suggestion", "Xndroductoinxy", "", {}},
      {"two edits in a short name", "Colrs", " (did you mean 'Colours'?)", {"Colours"}},
      {"nothing near", "Zebra", "", {}},
      {"spaces keep their own hint", "Intro ", " (there is a topic 'Intro': spaces count in links)", {}},
  };
  for (const Near& c : cases) {
    SCOPED_TRACE(c.Name);
    checker_test::TempDir dir;
    std::string path = dir.Write("HELP.TXT", Lines({".TOPIC:", "Contents", "◄" + c.Link + "►"}) + names + c.More);
    std::vector<checker::Finding> found;
    checker::CheckOptions options;
    options.Disabled = KindBit(FindingKind::kUnreached);
    checker::CheckHelpFile(path, options, [&](const checker::Finding& f) { found.push_back(f); });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(checker_test::Describe(found[0]),
              "3:1: error: link to '" + c.Link + "', which is not a topic of this file" + c.Hint);
    EXPECT_EQ(found[0].Suggestions, c.Suggestions);
    EXPECT_EQ(found[0].Check, FindingKind::kBrokenLink);
  }
}

TEST(CheckerDeeperFindings, DistanceOfNames) {
  struct Pair {
    const char* A;
    const char* B;
    std::size_t Distance;
  };
  for (const Pair& p : std::vector<Pair>{{"INTRO", "INTRO", 0},
                                         {"INTRO", "ITNRO", 1},
                                         {"INTRO", "INTR", 1},
                                         {"INTRO", "XINTRO", 1},
                                         {"CA", "ABC", 3},
                                         {"KITTEN", "SITTING", 3},
                                         {"", "ABC", 3}}) {
    EXPECT_EQ(checker::NameDistance(p.A, p.B, 10), p.Distance) << p.A << " " << p.B;
    // Past the limit, only "more than it" is told.
    if (p.Distance > 0) {
      EXPECT_EQ(checker::NameDistance(p.A, p.B, p.Distance - 1), p.Distance) << p.A << " " << p.B;
    }
  }
  EXPECT_EQ(checker::NearDistanceLimit(3), 2u);
  EXPECT_EQ(checker::NearDistanceLimit(12), 4u);
}

}  // namespace
