// SPDX-License-Identifier: MIT
// What zavocheck reports about a help file: every kind of error and warning with its line,
// column and message, in the order the author reads them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace {

using checker_test::CheckBytes;
using checker_test::Lines;

// One help file with the exact findings it must yield, in order. Expected is compared as a whole,
// so a case also fails on an extra finding; the files are therefore built to be faultless apart
// from the point being tested.
struct Case {
  const char* Name;
  // Lines turns its UTF-8 arguments into code page 437 and ends each with CR LF. Cases about line
  // ends or a missing last one spell out the bytes instead, with \x11 and \x10 for ◄ and ►.
  std::string File;
  std::vector<std::string> Expected;
  // Topics declared as reachable through the Search list alone. They are written in UTF-8 here and
  // converted before the check; left out, reachability starts from Contents or, failing that, the
  // first topic.
  std::vector<std::string> SearchOnly = {};
};

// The file as the failure message shows it: one line per line, its line end visible.
std::string Shown(const std::string& bytes) {
  // Works byte by byte, which is enough for code page 437, where one byte is one character. A pair
  // of bytes forming a UTF-8 character would come out as two.
  std::string out;
  for (char c : bytes) {
    if (c == '\r') {
      // No real line break is added here: CR LF would otherwise print as two lines. A lone CR
      // therefore shows as \r in the middle of a printed line, although the checker counts it as a
      // line end.
      out += "\\r";
    } else if (c == '\n') {
      // The visible \n is followed by a real one, so that "x\r\n" prints as x\r\n and the next
      // line starts on its own row.
      out += "\\n\n";
    } else {
      out += charset::cp437::ToUtf8(std::string(1, c));
    }
  }
  return out;
}

// Runs the cases in turn and goes on after a failure, since EXPECT does not return. Kinds are not
// compared here, just the texts.
void Expect(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The trace carries the file as well as the name, because a finding such as 3:12 is hard to
    // judge without seeing the line it points into.
    SCOPED_TRACE(std::string(c.Name) + "\n" + Shown(c.File));
    checker::CheckOptions options;
    // The file holds code page 437 bytes, so a name has to be converted to the same bytes before
    // it can match a topic.
    for (const std::string& name : c.SearchOnly) options.searchOnly.push_back(charset::cp437::FromUtf8(name));
    checker_test::Report r = CheckBytes(c.File, options);
    // Needed beside the comparison below: a file that was not checked at all has no findings and
    // would pass for a clean one.
    EXPECT_EQ(r.Result.status, checker::CheckResult::Outcome::kChecked) << r.Result.reason;
    EXPECT_EQ(r.Findings, c.Expected);
  }
}

// Guards against false alarms. The middle case mixes CR, LF and CR LF and puts spaces after a
// marker; if one of the line ends were missed, a topic name would run into its text and the link
// to Intro would break.
TEST(CheckerFindings, CleanFileHasNone) {
  Expect({
      {"two topics linking each other",
       Lines({".TOPIC:", "Contents", "See ◄Intro►.", ".TOPIC:", "Intro", "Back to ◄Contents►."}),
       {}},
      {"marker with trailing spaces, CR-only and LF-only line ends",
       ".TOPIC:   \rContents\nSee \x11Intro\x10.\r\n.TOPIC:\nIntro\rBack\n",
       {}},
      {"a link to its own topic and one in another letter case",
       Lines({".TOPIC:", "Contents", "◄contents► ◄INTRO►", ".TOPIC:", "Intro", "x"}),
       {}},
  });
}

// Most of these files carry an extra ◄Intro► to keep the topic Intro reached, as the error would
// otherwise come with a warning. Columns point at the start marker: in "◄Intro► ◄a ◄b" the open
// ones are characters 9 and 12.
TEST(CheckerFindings, Errors) {
  // A link runs from its first start marker to the next end marker, so "◄a◄Intro►" is one link
  // with the text a◄Intro, two edits from Intro and thus near enough for a suggestion. A file with
  // no marker line gets a single error; its link to nowhere is not reported on top.
  Expect({
      {"link to a topic that is not in the file",
       Lines({".TOPIC:", "Contents", "See ◄Nowhere► and ◄Intro►.", ".TOPIC:", "Intro", "x"}),
       {"3:5: error: link to 'Nowhere', which is not a topic of this file"}},
      {"link with a space the name does not have",
       Lines({".TOPIC:", "Contents", "◄Intro ► ◄Intro►", ".TOPIC:", "Intro", "x"}),
       {"3:1: error: link to 'Intro ', which is not a topic of this file (there is a topic 'Intro': "
        "spaces count in links)"}},
      {"start marker without an end marker",
       Lines({".TOPIC:", "Contents", "See ◄Intro", "◄Intro►", ".TOPIC:", "Intro", "x"}),
       {"3:5: error: ◄ without a ► after it on its line: Tab stops here with \"No topic end marker found.\""}},
      {"two open start markers on one line",
       Lines({".TOPIC:", "Contents", "◄Intro► ◄a ◄b", ".TOPIC:", "Intro", "x"}),
       {"3:9: error: ◄ without a ► after it on its line: Tab stops here with \"No topic end marker found.\"",
        "3:12: error: ◄ without a ► after it on its line: Tab stops here with \"No topic end marker found.\""}},
      {"empty link",
       Lines({".TOPIC:", "Contents", "x◄► ◄Intro►", ".TOPIC:", "Intro", "x"}),
       {"3:2: error: empty link: no topic name between ◄ and ►"}},
      {"a start marker inside a link: Tab takes the text up to the end marker",
       Lines({".TOPIC:", "Contents", "◄a◄Intro►", ".TOPIC:", "Intro", "x"}),
       {"3:1: error: link to 'a◄Intro', which is not a topic of this file (did you mean 'Intro'?) (its text holds a ◄: "
        "is a ► "
        "missing before it?)"}},
      {"a link longer than any name is cut short in the message",
       Lines({".TOPIC:", "Contents", "◄" + std::string(100, 'x') + "► ◄Contents►"}),
       {"3:1: error: link to '" + std::string(60, 'x') + "...', which is not a topic of this file",
        "3:76: warning: line is 113 columns wide, wider than the page's 75: the rest is seen only by scrolling right"}},
      {"no marker line at all",
       Lines({"Contents", "text ◄nowhere►"}),
       {"1:1: error: no topics: the file has no .TOPIC: marker line, so the viewers refuse it"}},
      {"an empty file", "", {"1:1: error: no topics: the file has no .TOPIC: marker line, so the viewers refuse it"}},
      {"no topic named Contents",
       Lines({".TOPIC:", "Start", "◄Intro►", ".TOPIC:", "Intro", "◄Start►"}),
       {"2:1: error: no topic is named Contents: the viewers start with the first topic, 'Start', instead"}},
  });
}

// The place is that of the blank or character at fault, not of the line: "Intro " is reported at
// 5:6, its trailing space, and ".TOPIC: Intro" at 3:9, the first letter after the space. Where
// several reasons meet in one line they share one finding, placed at the first.
TEST(CheckerFindings, Warnings) {
  // Findings of one line come in column order, whatever their kind. In the line with 300 spaces
  // the x is character 7 + 300 + 1 = 308, so the width warning at column 76 precedes the
  // look-alike at 308. A marker on the last line gives one warning, without others for the empty
  // name or the lack of lines. A TAB in a name is shown as ○, its glyph in code page 437.
  Expect({
      {"second topic of a name",
       Lines({".TOPIC:", "Contents", "◄Intro►", ".TOPIC:", "Intro", "x", ".TOPIC:", "INTRO", "y"}),
       {"8:1: warning: a second topic named 'INTRO': links and the Search list always show the first one, "
        "on line 5"}},
      {"topic no link reaches",
       Lines({".TOPIC:", "Contents", "x", ".TOPIC:", "Alone", "y"}),
       {"5:1: warning: topic 'Alone' is not reached by any link from Contents: only the Search list finds it"}},
      {"name with a trailing space",
       Lines({".TOPIC:", "Contents", "◄Intro ►", ".TOPIC:", "Intro ", "x"}),
       {"5:6: warning: topic name 'Intro ' ends with a space: links must repeat it exactly"}},
      {"name with a leading space",
       Lines({".TOPIC:", "Contents", "◄ Intro►", ".TOPIC:", " Intro", "x"}),
       {"5:1: warning: topic name ' Intro' begins with a space: links must repeat it exactly"}},
      {"name with a trailing TAB",
       Lines({".TOPIC:", "Contents", "◄Intro\t►", ".TOPIC:", "Intro\t", "x"}),
       {"5:6: warning: topic name 'Intro○' ends with a TAB: links must repeat it exactly"}},
      {"name with blanks on both sides",
       Lines({".TOPIC:", "Contents", "◄ Intro ►", ".TOPIC:", " Intro ", "x"}),
       {"5:1: warning: topic name ' Intro ' begins with a space and ends with a space: links must repeat "
        "them exactly"}},
      {"name of blanks only",
       Lines({".TOPIC:", "Contents", "◄  ►", ".TOPIC:", "  ", "x"}),
       {"5:1: warning: topic name '  ' is nothing but blanks: links must repeat them exactly"}},
      {"lower-case marker",
       Lines({".TOPIC:", "Contents", ".topic:", "x"}),
       {"3:1: warning: line looks like a topic marker but is text: a marker is written .TOPIC: in capitals"}},
      {"indented marker",
       Lines({".TOPIC:", "Contents", "  .TOPIC:", "x"}),
       {"3:1: warning: line looks like a topic marker but is text: a marker starts in column 1"}},
      {"name on the marker line",
       Lines({".TOPIC:", "Contents", ".TOPIC: Intro", "x"}),
       {"3:9: warning: line looks like a topic marker but is text: only spaces may follow .TOPIC: (the name "
        "goes on the next line)"}},
      {"TAB after the marker",
       Lines({".TOPIC:", "Contents", ".TOPIC:\t", "x"}),
       {"3:8: warning: line looks like a topic marker but is text: only spaces may follow .TOPIC: (the name "
        "goes on the next line)"}},
      {"several reasons at once, the place of the first",
       Lines({".TOPIC:", "Contents", "\t.Topic: x"}),
       {"3:1: warning: line looks like a topic marker but is text: a marker starts in column 1; a marker is "
        "written .TOPIC: in capitals; only spaces may follow .TOPIC: (the name goes on the next line)"}},
      {"text after the marker far beyond the start of the line",
       Lines({".TOPIC:", "Contents", ".TOPIC:" + std::string(300, ' ') + "x"}),
       {"3:76: warning: line is 308 columns wide, wider than the page's 75: the rest is seen only by scrolling right",
        "3:308: warning: line looks like a topic marker but is text: only spaces may follow .TOPIC: (the "
        "name goes on the next line)"}},
      {"lines before the first marker",
       Lines({"written by", "", ".TOPIC:", "Contents", "x"}),
       {"1:1: warning: 2 lines come before the first .TOPIC: marker line and belong to no topic: never shown"}},
      {"one line before the first marker, itself a look-alike",
       Lines({".topic:", ".TOPIC:", "Contents", "x"}),
       {"1:1: warning: 1 line comes before the first .TOPIC: marker line and belongs to no topic: never shown",
        "1:1: warning: line looks like a topic marker but is text: a marker is written .TOPIC: in capitals"}},
      {"topic with no lines",
       Lines({".TOPIC:", "Contents", "◄Intro►", ".TOPIC:", "Intro", ".TOPIC:", "Next", "x"}),
       {"5:1: warning: topic 'Intro' has no lines: its page is empty",
        "7:1: warning: topic 'Next' is not reached by any link from Contents: only the Search list finds it"}},
      {"end marker without a start marker",
       Lines({".TOPIC:", "Contents", "a ► b ◄Contents►►"}),
       {"3:3: warning: ► without a ◄ before it on its line: it shows as a plain triangle",
        "3:17: warning: ► without a ◄ before it on its line: it shows as a plain triangle"}},
      {"topic with an empty name",
       Lines({".TOPIC:", "Contents", "x", ".TOPIC:", "", "y"}),
       {"5:1: warning: topic with an empty name: no link can show it"}},
      {"marker on the last line of the file",
       Lines({".TOPIC:", "Contents", "x"}) + ".TOPIC:",
       {"4:1: warning: the marker on the last line of the file starts a topic with no name and no lines"}},
      {"marker on the last line, with its line end",
       Lines({".TOPIC:", "Contents", "x", ".TOPIC:"}),
       {"4:1: warning: the marker on the last line of the file starts a topic with no name and no lines"}},
      {"lines that are neither markers nor look-alikes",
       Lines({".TOPIC:", "Contents", "..TOPIC:", "x .TOPIC:", ".TOPIC", "|.TOPIC:|", "\t1 .TOPIC:"}),
       {}},
  });
}

TEST(CheckerFindings, NamesAreComparedAsTheViewerComparesThem) {
  // The viewer upper-cases the bytes by code page 850: é (0x82) and É (0x90), ñ and Ñ are one
  // letter, ÿ matches Y, and the bytes of õ and Õ in 850 are Σ and σ on the screen.
  std::string topics = Lines({".TOPIC:", "Café", "x", ".TOPIC:", "Ñandu", "x", ".TOPIC:", "Yes", "x",
                              ".TOPIC:", "Two  spaces", "x", ".TOPIC:", "Σigma", "x", ".TOPIC:", "straße", "x"});
  // Links each of the extra topics, so that none is unreached and the one broken link put before
  // it, at column 1, is the single finding left.
  std::string all = "◄Café► ◄Ñandu► ◄Yes► ◄Two  spaces► ◄Σigma► ◄straße►";
  // Folding replaces one byte by one byte. So ß stays ß and STRASSE does not match straße, though
  // at two edits it is near enough to be suggested; the two spaces in "Two  spaces" are not merged
  // either, and é does not match a plain e.
  Expect({
      {"letter case ignored, accented letters included",
       Lines({".TOPIC:", "Contents", "◄CAFÉ► ◄ñANDU► ◄ÿES► ◄two  SPACES► ◄σIGMA► ◄STRAßE►"}) + topics,
       {}},
      {"an accent is not ignored",
       Lines({".TOPIC:", "Contents", "◄Cafe► " + all}) + topics,
       {"3:1: error: link to 'Cafe', which is not a topic of this file (did you mean 'Café'?)"}},
      {"spaces inside a name count",
       Lines({".TOPIC:", "Contents", "◄Two spaces► " + all}) + topics,
       {"3:1: error: link to 'Two spaces', which is not a topic of this file (did you mean 'Two  spaces'?)"}},
      {"a letter is only ever the same byte upper-cased",
       Lines({".TOPIC:", "Contents", "◄STRASSE► " + all}) + topics,
       {"3:1: error: link to 'STRASSE', which is not a topic of this file (did you mean 'straße'?)"}},
  });
}

// The broken link to x serves as a probe: its reported line number shows how many line ends were
// counted before it.
TEST(CheckerFindings, LineEndsAndTheEndOfFileByte) {
  Expect({
      {"lone CR, lone LF and CR LF each end one line",
       ".TOPIC:\r\nContents\ra\nb\r\n\x11x\x10\r",
       {"5:1: error: link to 'x', which is not a topic of this file"}},
      {"an LF right after a CR makes no empty line",
       ".TOPIC:\r\nContents\r\n\r\n\x11x\x10",
       {"4:1: error: link to 'x', which is not a topic of this file"}},
      {"nothing after a byte 26 is read",
       Lines({".TOPIC:", "Contents", "x"}) + "\x1a" + Lines({"◄broken►", ".TOPIC:", "Lost"}),
       {"4:1: warning: byte 26 (Ctrl+Z) ends the file here for the viewers: the 25 bytes after it are never read"}},
      {"a byte 26 as the last byte hides nothing", Lines({".TOPIC:", "Contents", "x"}) + "\x1a", {}},
      {"a byte 26 in the middle of a line ends the file there",
       ".TOPIC:\r\nContents\r\n\x11x\x1a\x10\r\n",
       {"3:1: error: ◄ without a ► after it on its line: Tab stops here with "
        "\"No topic end marker found.\"",
        "3:3: warning: byte 26 (Ctrl+Z) ends the file here for the viewers: the 3 bytes after it are never read"}},
      {"columns count bytes of the raw line, TABs as one",
       Lines({".TOPIC:", "Contents", "\t\t◄x►"}),
       {"3:3: error: link to 'x', which is not a topic of this file"}},
  });
}

TEST(CheckerFindings, ReachabilityFollowsLinksFromContents) {
  std::string chain = Lines({".TOPIC:", "Contents", "◄A►", ".TOPIC:", "A", "◄B►", ".TOPIC:", "B", "◄A►", ".TOPIC:", "C",
                             "◄Contents►", ".TOPIC:", "D", "◄C►"});
  // The same chain runs with different starts. With D as search-only, D and through it C are
  // reached, so nothing is left to report. With "c" the start is C, matched without regard to
  // case, and D stays unreached; the message then names the search-only topics as starts too.
  // Links in lines before the first marker, and in the second topic of a name, lead nowhere
  // because those lines are not shown.
  Expect({
      {"transitively; a topic linked only from an unreached one is unreached too",
       chain,
       {"11:1: warning: topic 'C' is not reached by any link from Contents: only the Search list finds it",
        "14:1: warning: topic 'D' is not reached by any link from Contents: only the Search list finds it"}},
      {"a search-only topic is a start, and what it links to is reached", chain, {}, {"D"}},
      {"a search-only topic in other letter case",
       chain,
       {"14:1: warning: topic 'D' is not reached by any link from Contents or a search-only topic: only the "
        "Search list finds it"},
       {"c"}},
      {"the links of a second topic of a name lead nowhere: it is never shown",
       Lines({".TOPIC:", "Contents", "◄X►", ".TOPIC:", "X", "a", ".TOPIC:", "X", "◄Y►", ".TOPIC:", "Y", "b"}),
       {"8:1: warning: a second topic named 'X': links and the Search list always show the first one, on line 5",
        "11:1: warning: topic 'Y' is not reached by any link from Contents: only the Search list finds it"}},
      {"without Contents, from the first topic, where the viewer starts",
       Lines({".TOPIC:", "Start", "◄A►", ".TOPIC:", "A", "x", ".TOPIC:", "B", "◄Start►"}),
       {"2:1: error: no topic is named Contents: the viewers start with the first topic, 'Start', instead",
        "8:1: warning: topic 'B' is not reached by any link from the first topic: only the Search list finds it"}},
      {"Contents need not be the first topic", Lines({".TOPIC:", "A", "x", ".TOPIC:", "contents", "◄A►"}), {}},
      {"a broken link and a link in a line before the first marker reach nothing",
       Lines({"◄A►", ".TOPIC:", "Contents", "◄a ►", ".TOPIC:", "A", "x"}),
       {"1:1: warning: 1 line comes before the first .TOPIC: marker line and belongs to no topic: never shown",
        "4:1: error: link to 'a ', which is not a topic of this file (there is a topic 'A': spaces count in links)",
        "6:1: warning: topic 'A' is not reached by any link from Contents: only the Search list finds it"}},
  });
}

// Checks the totals in the result against a file that mixes good and bad links, since the other
// tests look at the findings alone.
TEST(CheckerFindings, CountsTopicsLinksErrorsAndWarnings) {
  checker_test::Report r = CheckBytes(Lines(
      {".TOPIC:", "Contents", "◄A► ◄A► ◄B► ◄►", "► ◄open", ".TOPIC:", "A", "◄Contents►", ".TOPIC:", "Lonely", "x"}));
  // Contents, A and Lonely; each marker line starts one.
  EXPECT_EQ(r.Result.topics, 3);
  // Two links to A, one to B, the empty one and the one back to Contents. The open marker before
  // "open" has no end and is not counted.
  EXPECT_EQ(r.Result.links, 5);  // complete links, the broken and the empty one included
  // The link to B, which is not a topic, the empty link and the start marker without an end.
  EXPECT_EQ(r.Result.errors, 3);
  EXPECT_EQ(r.Result.warnings, 2);
  // Errors and warnings together, 3 + 2: the counters and the reported findings have to agree.
  EXPECT_EQ(r.Findings.size(), 5u);
}

}  // namespace
