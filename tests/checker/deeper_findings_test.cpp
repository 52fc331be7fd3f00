// SPDX-License-Identifier: MIT
// What zavocheck finds beyond links and markers: a byte 26 that hides the rest of the file,
// control bytes, lines wider than the page, names too long for the caption, a file saved in
// another encoding; the nearest names for a broken link; and the options that turn kinds of
// warnings off or change the page's width.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/encoding.h"
#include "checker/near_names.h"
#include "fixture.h"

namespace {

using checker::FindingKind;
using checker::KindBit;
using checker_test::Lines;
using checker_test::Utf8Lines;

// One help file and what checking it must yield. Expected and Kinds run in parallel: entry i of
// both describes the i-th finding, so a new finding needs an entry in each list or the comparison
// fails.
struct Case {
  const char* Name;
  // The raw bytes to be checked. Lines yields code page 437 with CR LF line ends and Utf8Lines
  // yields UTF-8, while a plain literal is taken byte for byte, which the cases about encoding and
  // byte order marks need.
  std::string File;
  // Complete texts as Describe renders them, place included, so a changed line, column or wording
  // fails the case. An empty list demands silence.
  std::vector<std::string> Expected;
  std::vector<FindingKind> Kinds;  // of each finding, in order
  // Left out, the checker's defaults apply: a page of 75 columns and an encoding told from the
  // file's own bytes.
  checker::CheckOptions Options = {};
};

// The limit is inclusive: with Width(40) a line of 40 columns passes, and one of 41 is reported at
// column 41, the first that does not fit.
checker::CheckOptions Width(std::int64_t columns) {
  checker::CheckOptions o;
  o.pageWidth = columns;
  return o;
}

// The set names the kinds to switch off, not the ones to keep, and several are joined with |.
// Other kinds stay on, so an empty Expected beside it also shows that nothing else is reported.
checker::CheckOptions Without(checker::KindSet kinds) {
  checker::CheckOptions o;
  o.disabled = kinds;
  return o;
}

// Fixes the encoding instead of letting the checker detect it. The width is assigned as well, so
// its default has to stay at the checker's own 75 or these cases would measure lines differently
// from the rest of the table.
checker::CheckOptions Read(charset::Encoding encoding, checker::KindSet off = 0, std::int64_t width = 75) {
  checker::CheckOptions o;
  o.encoding = encoding;
  o.disabled = off;
  o.pageWidth = width;
  return o;
}

// A code page 437 file whose first 64 KiB are ASCII, in UTF-8 after them.
std::string AsciiThenUtf8() {
  // The text has to belong to a topic named Contents, or the file would earn errors and warnings
  // of its own.
  std::string out = ".TOPIC:\r\nContents\r\n";
  // 1000 lines of 72 bytes make 72000, past the 65536 bytes from which the encoding is told. Lines
  // of 70 columns stay within the page's 75; one long line would add a wide-line warning.
  for (int i = 0; i < 1000; ++i) out += std::string(70, 'a') + "\r\n";
  return out + "Un \xc3\xa9t\xc3\xa9 \xc3\xa0 l'\xc3\xaele\r\n";
}

// Builds three lines per name, the last a link back to Contents, so no topic is empty and no link
// is broken as long as the file has a Contents. Nothing links to the topics themselves, which is
// why the tests using this switch kUnreached off.
std::string Topics(std::initializer_list<std::string_view> names) {
  std::string out;
  for (std::string_view n : names) out += Lines({".TOPIC:", n, "◄Contents►"});
  return out;
}

// Many kinds come as a pair: a file that triggers the finding, then a similar or identical one
// with the kind disabled and nothing expected. Bounds are tested from both sides, such as 75 and
// 76 columns or names of 47 and 48 characters.
TEST(CheckerDeeperFindings, FindingsAndOptions) {
  // 75 bytes, but the TAB fills two columns: 76 wide.
  const std::string wide = "a\t" + std::string(73, 'b');
  // One character more than the 47 the caption shows, so the finding stands at column 48, the
  // first character that is lost.
  const std::string longName = std::string(48, 'N');
  // 24 characters of two columns each fill 48, one more than the caption's 47, and the finding
  // points at character 24, which no longer fits whole. The 72 bytes are also too long for the
  // message, which stops after 60 bytes, here 20 whole characters.
  std::string wideName;
  for (int i = 0; i < 24; ++i) wideName += "日";
  // Places are worked out by hand. For the box line read as UTF-8, the bytes are DA C4 C4 BF: DA
  // is not followed by a continuation byte, nor is the first C4, but C4 BF is a valid pair, hence
  // two findings, at columns 1 and 2. For the hidden text after byte 26, the 10 bytes are a CR LF,
  // the 6 letters of "hidden" and another CR LF.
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
      {"a file in UTF-8 read as code page 437 (--encoding=cp437)",
       ".TOPIC:\r\nContents\r\nCaf\xc3\xa9 au lait\r\n",
       {"3:4: warning: the file looks like UTF-8: these bytes are one character in UTF-8, but the viewers read code "
        "page 437 and show '├⌐' (convert it: iconv -f UTF-8 -t CP437)"},
       {FindingKind::kEncoding},
       Read(charset::Encoding::kCp437)},
      {"a file in UTF-8 is read as UTF-8: nothing to say", ".TOPIC:\r\nContents\r\nCaf\xc3\xa9 au lait\r\n", {}, {}},
      {"ASCII for 64 KiB, then UTF-8: read as code page 437, it looks like UTF-8",
       AsciiThenUtf8(),
       {"1003:4: warning: the file looks like UTF-8 after its first 64 KiB: 4 characters of two or more bytes and no "
        "byte that is not UTF-8, but the viewers tell the encoding from the first 64 KiB, read code page 437 and "
        "show '├⌐' (begin the file with a UTF-8 byte order mark, EF BB BF)"},
       {FindingKind::kEncoding}},
      {"the same with -W no-encoding", AsciiThenUtf8(), {}, {}, Without(KindBit(FindingKind::kEncoding))},
      {"the same with --encoding=utf-8: nothing to say", AsciiThenUtf8(), {}, {}, Read(charset::Encoding::kUtf8)},
      {"a byte order mark right before the marker on line 1: the marker counts, as in the viewers",
       "\xef\xbb\xbf" + Utf8Lines({".TOPIC:", "Contents", "été à"}),
       {},
       {}},
      {"an invalid byte in a UTF-8 file (its byte order mark makes it one)",
       "\xef\xbb\xbf\r\n" + Utf8Lines({".TOPIC:", "Contents", "été\xff à"}),
       {"1:1: warning: 1 line comes before the first .TOPIC: marker line and belongs to no topic: never shown",
        "4:4: warning: invalid UTF-8: byte 0xFF is no part of a character: the viewers show it as U+FFFD (\uFFFD)"},
       {FindingKind::kPreamble, FindingKind::kInvalidUtf8}},
      {"-W no-invalid-utf8",
       "\xef\xbb\xbf\r\n" + Utf8Lines({".TOPIC:", "Contents", "été\xff à"}),
       {"1:1: warning: 1 line comes before the first .TOPIC: marker line and belongs to no topic: never shown"},
       {FindingKind::kPreamble},
       Without(KindBit(FindingKind::kInvalidUtf8))},
      {"--encoding=utf-8 on code page 437: it looks like code page 437, and each invalid sequence is told",
       Lines({".TOPIC:", "Contents", "┌──┐"}),
       {"3:1: warning: the file is read as UTF-8 (--encoding=utf-8), but its first 64 KiB are not UTF-8: it looks "
        "like code page 437 (convert it: iconv -f CP437 -t UTF-8)",
        "3:1: warning: invalid UTF-8: byte 0xDA is no part of a character: the viewers show it as U+FFFD (\uFFFD)",
        "3:2: warning: invalid UTF-8: byte 0xC4 is no part of a character: the viewers show it as U+FFFD (\uFFFD)"},
       {FindingKind::kLooksCp437, FindingKind::kInvalidUtf8, FindingKind::kInvalidUtf8},
       Read(charset::Encoding::kUtf8)},
      {"-W no-looks-cp437",
       Lines({".TOPIC:", "Contents", "┌──┐"}),
       {"3:1: warning: invalid UTF-8: byte 0xDA is no part of a character: the viewers show it as U+FFFD (\uFFFD)",
        "3:2: warning: invalid UTF-8: byte 0xC4 is no part of a character: the viewers show it as U+FFFD (\uFFFD)"},
       {FindingKind::kInvalidUtf8, FindingKind::kInvalidUtf8},
       Read(charset::Encoding::kUtf8, KindBit(FindingKind::kLooksCp437))},
      {"a UTF-8 line is as wide as its cells: wide characters take two",
       Utf8Lines({".TOPIC:", "Contents", "日本語日本語"}),
       {"3:6: warning: line is 12 columns wide, wider than the page's 10: the rest is seen only by scrolling right"},
       {FindingKind::kWideLine},
       Width(10)},
      {"combining marks take no cell",
       Utf8Lines({".TOPIC:", "Contents", "e\u0301e\u0301e\u0301e\u0301e\u0301"}),
       {},
       {},
       Width(5)},
      {"a control byte in a UTF-8 line, at its column in characters, shown as the viewers show it there",
       Utf8Lines({".TOPIC:", "Contents", "ééé\x1b"}),
       {"3:4: warning: control byte 0x1B (ESC) in the text: the viewers show it as '␛', a terminal may act on it"},
       {FindingKind::kControlByte}},
      {"a UTF-8 name the caption cannot show whole: its cells count",
       Utf8Lines({".TOPIC:", "Contents", "◄" + wideName + "►", ".TOPIC:", wideName, "x"}),
       {"5:24: warning: topic name '" + wideName.substr(0, 60) +
        "...' is 24 characters (48 columns) long: the window's caption shows only its first 47 columns"},
       {FindingKind::kLongName}},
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
  // EXPECT rather than ASSERT throughout, so a failing case does not keep the later ones from
  // running; the trace tells which case a failure belongs to.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<FindingKind> kinds;
    std::vector<std::string> findings;
    checker_test::TempDir dir;
    std::string path = dir.Write("HELP.TXT", c.File);
    // The callback fills both vectors by reference, one entry each per finding, which keeps them
    // in step and in the order the checker reports. They are compared after the call has returned.
    checker::CheckResult r = checker::CheckHelpFile(path, c.Options, [&](const checker::Finding& f) {
      findings.push_back(checker_test::Describe(f));
      kinds.push_back(f.check);
    });
    // A file that could not be checked yields no findings, which would pass for the cases that
    // expect none; the status rules that out.
    EXPECT_EQ(r.status, checker::CheckResult::Outcome::kChecked) << r.reason;
    EXPECT_EQ(findings, c.Expected);
    EXPECT_EQ(kinds, c.Kinds);
    // The size can stand for the warning count because the table holds warnings alone. A case that
    // expects an error would fail here and belongs in another test.
    EXPECT_EQ(r.warnings, static_cast<std::int64_t>(c.Expected.size()));
  }
}

TEST(CheckerDeeperFindings, NearestNamesForABrokenLink) {
  // The order matters: equally near names are suggested in file order. "Intr" is one edit from
  // Intro, Intra, Into and Inter, and as Intro stands here, before the others in `close`, it comes
  // first and Inter is dropped as the fourth.
  const std::string names = Topics({"Introduction", "Index", "Intro", "Install", "Colours", "Printing"});
  struct Near {
    const char* Name;
    // The text between the markers, exactly as written, blanks included: "Intro " with its space
    // gets the hint about spaces instead of a suggestion.
    std::string Link;
    std::string Hint;  // after "which is not a topic of this file"
    // The names in full, though Hint may show them shortened. Empty when the hint is of another
    // sort or there is none.
    std::vector<std::string> Suggestions;
    std::string More = {};  // topics besides `names`
  };
  // Four names one edit from "Intr".
  const std::string close = Topics({"Intra", "Into", "Inter"});
  // Names of 64 characters and of 65, and links one edit from them: past 64, no suggestion.
  const std::string longest(64, 'L');
  // One character past the bound. Its link differs from it by a single letter, so the length alone
  // is the reason that nothing is suggested.
  const std::string tooLong(65, 'T');
  // Both names go into both cases. They share no letter, so neither can turn up as a suggestion
  // for the other's link.
  const std::string longNames = Topics({longest, tooLong});
  // Messages show the first 60 characters of a long name.
  auto shown = [](const std::string& name) { return name.size() > 60 ? name.substr(0, 60) + "..." : name; };
  // How many edits are allowed depends on the length of the text. "Introdcutoin" has 12 letters
  // and may differ by 4; two swaps cost 2. "Xndroductoinxy" has 14, still allows 4, and needs 5:
  // two letters replaced, one swap and two letters dropped.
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
      {"a name of 64 characters",
       longest.substr(1) + "M",
       " (did you mean '" + shown(longest) + "'?)",
       {longest},
       longNames},
      {"a text of 65 characters: too long to be a misspelt name", tooLong.substr(1) + "U", "", {}, longNames},
      {"spaces keep their own hint", "Intro ", " (there is a topic 'Intro': spaces count in links)", {}},
  };
  for (const Near& c : cases) {
    SCOPED_TRACE(c.Name);
    checker_test::TempDir dir;
    // Contents comes first, so the link under test is at 3:1 in every case, whatever topics
    // follow.
    std::string path = dir.Write("HELP.TXT", Lines({".TOPIC:", "Contents", "◄" + c.Link + "►"}) + names + c.More);
    std::vector<checker::Finding> found;
    checker::CheckOptions options;
    // The topics have no links to them and two names exceed the caption, so both kinds would add
    // findings of no interest here. With them off, the broken link is the single finding left.
    options.disabled = KindBit(FindingKind::kUnreached) | KindBit(FindingKind::kLongName);
    checker::CheckHelpFile(path, options, [&](const checker::Finding& f) { found.push_back(f); });
    // ASSERT, because found[0] is read next and must exist. A failure leaves the whole test, so
    // later cases are not run.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(checker_test::Describe(found[0]),
              "3:1: error: link to '" + shown(c.Link) + "', which is not a topic of this file" + c.Hint);
    // The structured list keeps a name of 64 characters whole while the message cuts it after 60,
    // so both have to be compared.
    EXPECT_EQ(found[0].suggestions, c.Suggestions);
    EXPECT_EQ(found[0].check, FindingKind::kBrokenLink);
  }
}

// A UTF-8 file: links in both forms, names compared by simple case folding, the nearest names
// of a broken link folded alike, and columns in characters.
TEST(CheckerDeeperFindings, Utf8FileLinks) {
  checker_test::TempDir dir;
  // The markers are given both as the characters ◄ ► and as the bytes 0x11 and 0x10, and \x11Nope►
  // mixes them in one link. Counted in characters, with À as one, the marker of ◄ÉTÉS► is number
  // 24 on its line; a count of bytes would give a larger number.
  std::string path = dir.Write("HELP.TXT", Utf8Lines({".TOPIC:", "Contents", "À ◄été► et \x11Été\x10 ◄ÉTÉ► ◄ÉTÉS►",
                                                      "\x11Nope► ◄►", ".TOPIC:", "été", "x"}));
  std::vector<checker::Finding> found;
  checker::CheckResult r = checker::CheckHelpFile(path, {}, [&](const checker::Finding& f) { found.push_back(f); });
  std::vector<std::string> shown;
  for (const checker::Finding& f : found) shown.push_back(checker_test::Describe(f));
  // ÉTÉS folds to one edit from été and gets a suggestion. Nope shares no letter with it, is four
  // edits away and gets none.
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "3:24: error: link to 'ÉTÉS', which is not a topic of this file (did you mean 'été'?)",
                       "4:1: error: link to 'Nope', which is not a topic of this file",
                       "4:8: error: empty link: no topic name between ◄ and ►",
                   }));
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].suggestions, std::vector<std::string>{"été"});
  // No encoding was asked for, so this also shows that the file was detected as UTF-8.
  EXPECT_TRUE(found[0].utf8);
  // Three links that resolve, two broken ones and the empty one: complete links count whether or
  // not they lead anywhere.
  EXPECT_EQ(r.links, 6);
  EXPECT_EQ(r.errors, 3);
  EXPECT_EQ(r.warnings, 0);
}

// In a UTF-8 file the bound on a link text's length is in characters: 64 two-byte letters still
// get a suggestion, 65 do not.
TEST(CheckerDeeperFindings, NearNamesOfLongUtf8Texts) {
  struct LongText {
    std::size_t Length;
    bool Suggested;
  };
  // In bytes both names are far past 64 (128 and 130), so a bound counted in bytes would deny the
  // first case its suggestion.
  for (const LongText& c : {LongText{64, true}, LongText{65, false}}) {
    SCOPED_TRACE(c.Length);
    std::string name;
    for (std::size_t i = 0; i < c.Length; ++i) name += "é";
    // Drops the first é, which is two bytes, and appends an ASCII letter. The text keeps its
    // length in characters and differs from the name in its last letter, one edit.
    const std::string link = name.substr(2) + "e";  // one letter changed
    checker_test::TempDir dir;
    std::string path =
        dir.Write("HELP.TXT", Utf8Lines({".TOPIC:", "Contents", "◄" + link + "►", ".TOPIC:", name, "x"}));
    std::vector<checker::Finding> found;
    checker::CheckOptions options;
    // Nothing resolves to the long topic and its name exceeds the caption, so these kinds would
    // report it too. The link line needs no such care: 65 letters and two markers are 67 columns,
    // within the page.
    options.disabled = KindBit(FindingKind::kUnreached) | KindBit(FindingKind::kLongName);
    checker::CheckHelpFile(path, options, [&](const checker::Finding& f) { found.push_back(f); });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].check, FindingKind::kBrokenLink);
    EXPECT_EQ(found[0].suggestions, c.Suggested ? std::vector<std::string>{name} : std::vector<std::string>{});
  }
}

// Swapping two neighbours costs one edit, but a swapped pair cannot be edited again. That is why
// CA to ABC is 3 and not 2, which swapping and then inserting B between the two would give.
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
    // The limit of 10 is above the distances in the table, so the exact value comes back.
    EXPECT_EQ(checker::NameDistance(p.A, p.B, 10), p.Distance) << p.A << " " << p.B;
    // Past the limit, only "more than it" is told.
    if (p.Distance > 0) {
      // For KITTEN and SITTING the limit is 2 and the answer 3: one more than the limit stands for
      // "too far". The guard above skips equal names, where an unsigned 0 - 1 would wrap to a huge
      // limit.
      EXPECT_EQ(checker::NameDistance(p.A, p.B, p.Distance - 1), p.Distance) << p.A << " " << p.B;
    }
  }
  // A third of 3 would allow one edit; short names get 2, which is what lets "Colrs" find Colours.
  EXPECT_EQ(checker::NearDistanceLimit(3), 2u);
  // From here the third counts: 12 letters allow 4 edits.
  EXPECT_EQ(checker::NearDistanceLimit(12), 4u);
}

}  // namespace
