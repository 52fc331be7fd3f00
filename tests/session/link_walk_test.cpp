// SPDX-License-Identifier: MIT
// Tab and Shift+Tab over a topic's links: which link each press selects, and where the page goes
// to show it.

#include <string>
#include <vector>

#include "session_fixture.h"

namespace sessiontest {
namespace {

using Link = engine::HelpSession::LinkResult;

// One key press and what must hold after it. When the press comes to a refused link, line, col and
// text are still those of the link selected before.
struct Step {
  bool backward;
  Link result;
  // Both count from 1, and col is where the link's text starts, one past its start marker: in "see
  // \x11One" the marker is column 5 and the text column 6. 0, 0 means that nothing is selected.
  std::int32_t line, col;  // the selection after the step (LinkLine, LinkCol)
  std::string text;        // LinkText after the step
};

// The steps of a case build on each other: each goes on from where the one before left the walk.
struct WalkCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<Step> steps;
};

// Readable values for the backward argument of SelectLink.
constexpr bool kTab = false, kShiftTab = true;

TEST_F(SessionTest, TabAndShiftTabWalkTheLinksInTurn) {
  const WalkCase cases[] = {
      {"a topic without links: nothing happens",
       {"plain", "text"},
       {{kTab, Link::kNone, 0, 0, ""}, {kShiftTab, Link::kNone, 0, 0, ""}}},
      {"the first Tab selects the first link, Tab on the last goes round to the first",
       {"see \x11One\x10", "and", "\x11Two\x10 then \x11Three\x10"},
       {{kTab, Link::kSelected, 1, 6, "One"},
        {kTab, Link::kSelected, 3, 2, "Two"},
        {kTab, Link::kSelected, 3, 13, "Three"},
        {kTab, Link::kSelected, 1, 6, "One"}}},
      {"the first Shift+Tab selects the last link, Shift+Tab on the first goes round to the last",
       {"see \x11One\x10", "and", "\x11Two\x10 then \x11Three\x10"},
       {{kShiftTab, Link::kSelected, 3, 13, "Three"},
        {kShiftTab, Link::kSelected, 3, 2, "Two"},
        {kShiftTab, Link::kSelected, 1, 6, "One"},
        {kShiftTab, Link::kSelected, 3, 13, "Three"}}},
      {"two links on one line: Tab from the first selects the second, Shift+Tab goes back",
       {"\x11"
        "A\x10 \x11"
        "B\x10"},
       {{kTab, Link::kSelected, 1, 2, "A"},
        {kTab, Link::kSelected, 1, 6, "B"},
        {kShiftTab, Link::kSelected, 1, 2, "A"}}},
      {"with one link, Tab and Shift+Tab select it again",
       {"", "only \x11Link\x10 here"},
       {{kTab, Link::kSelected, 2, 7, "Link"},
        {kTab, Link::kSelected, 2, 7, "Link"},
        {kShiftTab, Link::kSelected, 2, 7, "Link"}}},
      {"a start marker without an end marker is refused, the selection stays, the next Tab passes it",
       {"\x11Good\x10",
        "\x11"
        "broken"},
       {{kTab, Link::kSelected, 1, 2, "Good"},
        {kTab, Link::kNoEndMarker, 1, 2, "Good"},
        {kShiftTab, Link::kSelected, 1, 2, "Good"},
        {kShiftTab, Link::kNoEndMarker, 1, 2, "Good"},
        {kTab, Link::kSelected, 1, 2, "Good"}}},
      {"an empty link is refused as well, and passed by the next Tab either way",
       {"\x11"
        "A\x10 \x11\x10 \x11"
        "B\x10"},
       {{kTab, Link::kSelected, 1, 2, "A"},
        {kTab, Link::kNoEndMarker, 1, 2, "A"},
        {kTab, Link::kSelected, 1, 9, "B"},
        {kShiftTab, Link::kNoEndMarker, 1, 9, "B"},
        {kShiftTab, Link::kSelected, 1, 2, "A"}}},
      {"lines without markers are passed over both ways",
       {"\x11"
        "A\x10",
        "", "none", "",
        "\x11"
        "B\x10"},
       {{kShiftTab, Link::kSelected, 5, 2, "B"},
        {kShiftTab, Link::kSelected, 1, 2, "A"},
        {kTab, Link::kSelected, 5, 2, "B"}}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The topic is opened anew for each case, so the first step starts with nothing selected.
    Open({{"Contents", c.lines}});
    ASSERT_EQ(session_.ShowTopic("Contents"), engine::HelpSession::ShowResult::kShown);
    int n = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(testing::Message() << "step " << ++n << (s.backward ? " Shift+Tab" : " Tab"));
      EXPECT_EQ(session_.SelectLink(s.backward, {64, 17}), s.result);
      EXPECT_EQ(session_.LinkLine(), s.line);
      EXPECT_EQ(session_.LinkCol(), s.col);
      EXPECT_EQ(session_.LinkText(), s.text);
    }
  }
}

// Where the page goes to show the selected link.
TEST_F(SessionTest, TheSelectedLinkIsBroughtOntoThePage) {
  std::vector<std::string> lines(60, "text");
  lines[14 - 1] = "\x11Near\x10";  // line 14
  // The literal is split after the marker because F is a hex digit and would be read as part of
  // the \x11 escape.
  lines[30 - 1] = std::string(119, '.') +
                  "\x11"
                  "Far\x10";  // text from column 121
  lines[31 - 1] =
      "....\x11"
      "Left\x10";  // text from column 6
  engine::PageSize page{75, 10};
  Open({{"Contents", lines}});
  ASSERT_EQ(session_.ShowTopic("Contents"), engine::HelpSession::ShowResult::kShown);

  struct Move {
    const char* what;
    bool backward;
    std::int32_t top, left;
  };
  const Move moves[] = {
      {"a link below the page: its line becomes the last row", kTab, 14 - 10 + 1, 1},
      {"far right: the end marker in the last column", kTab, 30 - 10 + 1, 121 + 3 + 1 - 75},
      {"off the page to the left, it fits in the first columns: column 1", kTab, 31 - 10 + 1, 1},
      {"a link above the page: its line becomes the first row", kTab, 14, 1},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    ASSERT_EQ(session_.SelectLink(m.backward, page), engine::HelpSession::LinkResult::kSelected);
    EXPECT_EQ(session_.TopLine(), m.top);
    EXPECT_EQ(session_.LeftCol(), m.left);
  }
  // Shift+Tab from line 14 goes round to the last link, line 31, below the page.
  ASSERT_EQ(session_.SelectLink(kShiftTab, page), engine::HelpSession::LinkResult::kSelected);
  EXPECT_EQ(session_.LinkLine(), 31);
  EXPECT_EQ(session_.TopLine(), 31 - 10 + 1);
}

// 70 dots put the marker in column 71 and the text in column 72, so only four of its 17 characters
// fit in the 75 columns. A start that can be seen is enough to leave the page where it is.
TEST_F(SessionTest, ALinkThatStartsOnThePageButRunsPastItDoesNotScroll) {
  Open({{"Contents",
         {std::string(70, '.') + "\x11"
                                 "LongerThanThePage\x10"}}});
  ASSERT_EQ(session_.ShowTopic("Contents"), engine::HelpSession::ShowResult::kShown);
  ASSERT_EQ(session_.SelectLink(kTab, {75, 10}), engine::HelpSession::LinkResult::kSelected);
  EXPECT_EQ(session_.LinkCol(), 72);
  EXPECT_EQ(session_.LeftCol(), 1);
}

// With 0 rows, the rule for a link below the page would give 12 - 0 + 1 = 13, a page that begins
// after the link. The link's own line is expected instead.
TEST_F(SessionTest, APageWithoutRowsTakesTheLinksLineAsItsFirst) {
  std::vector<std::string> lines(20, "text");
  lines[12 - 1] = "\x11Here\x10";
  Open({{"Contents", lines}});
  ASSERT_EQ(session_.ShowTopic("Contents"), engine::HelpSession::ShowResult::kShown);
  ASSERT_EQ(session_.SelectLink(kTab, {75, 0}), engine::HelpSession::LinkResult::kSelected);
  EXPECT_EQ(session_.TopLine(), 12);
}

}  // namespace
}  // namespace sessiontest
