// SPDX-License-Identifier: MIT
// w and --wrap: lines longer than the page shown on the rows they need, the links on them walked,
// highlighted and followed, and the lines wrapped anew when the page changes width.

#include <string>
#include <vector>

#include "viewer_fixture.h"

namespace viewertest {
namespace {

using ui::Key;

const std::string kAlphas = "alpha alpha alpha alpha alpha alpha alpha alpha alpha ";  // 54 cells
// Its second line is 88 cells: on viewer 2's page, 64 wide, it wraps after "Two ", inside the
// first link, and the second link is on its second row.
const std::vector<std::string> kFile = {
    ".TOPIC:",   "Contents", "first line", kAlphas + "see \u25C4Two words\u25BA and \u25C4Contents\u25BA too",
    "last line", ".TOPIC:",  "Two words",  "You followed the link.",
};
const std::string kRow1 = kAlphas + "see \u25C4Two";  // trailing space dropped
const std::string kRow2 = "words\u25BA and \u25C4Contents\u25BA too";

class WrapTest : public ViewerTest {
 protected:
  int LinkColour() { return s->Options().LinkColor; }
  std::string Checked() { return run_->Check(); }
};

TEST_F(WrapTest, WWrapsLongLinesAndWAgainCutsThemAtThePageEdge) {
  WriteHelp(2, kFile);
  Start(2);
  ASSERT_EQ(PageRect().w, 64);
  const std::vector<std::string> cut = {"first line", kAlphas + "see \u25C4Two w", "last line", ""};
  const std::vector<std::string> wrapped = {"first line", kRow1, kRow2, "last line", ""};
  auto rows = [&](std::size_t n) {
    std::vector<std::string> shown;
    for (std::size_t r = 0; r < n; ++r) shown.push_back(PageText(static_cast<int>(r)));
    return shown;
  };
  EXPECT_EQ(rows(4), cut);
  d->Char('w');
  EXPECT_EQ(rows(5), wrapped);
  EXPECT_EQ(Checked(), "");
  // Nothing to scroll sideways; the rows, not the lines, are what End goes to the end of.
  d->PressKey(Key::kEnd);
  EXPECT_EQ(ScrollValue(false), 1);
  EXPECT_EQ(rows(5), wrapped);
  d->Char('w');
  EXPECT_EQ(rows(4), cut);
  EXPECT_EQ(Checked(), "");
}

TEST_F(WrapTest, TabWalksLinksOnBothRowsAndEnterAndClicksFollowThem) {
  WriteHelp(2, kFile);
  Start(2);
  d->Char('w');
  d->PressKey(Key::kTab);  // "Two words": "Two " on the first row, "words" on the second
  EXPECT_EQ(Session().LinkText(), "Two words");
  for (int x = 59; x < 63; ++x) EXPECT_EQ(PageCell(x, 1).fg, LinkColour()) << x;
  for (int x = 0; x < 5; ++x) EXPECT_EQ(PageCell(x, 2).fg, LinkColour()) << x;
  EXPECT_NE(PageCell(5, 2).fg, LinkColour());   // its end marker
  EXPECT_NE(PageCell(58, 1).fg, LinkColour());  // its start marker
  EXPECT_EQ(Checked(), "");

  d->PressKey(Key::kTab);  // Contents, wholly on the second row
  EXPECT_EQ(Session().LinkText(), "Contents");
  EXPECT_EQ(PageCell(0, 2).fg, PageCell(0, 0).fg);
  for (int x = 12; x < 20; ++x) EXPECT_EQ(PageCell(x, 2).fg, LinkColour()) << x;
  EXPECT_EQ(Checked(), "");
  d->PressKey(Key::kTab, ui::kShift);
  d->PressKey(Key::kEnter);
  EXPECT_EQ(Caption(), "Help: Two words");

  d->Char('b');
  ClickPage(2, 2);  // "words", on the second row
  EXPECT_EQ(Caption(), "Help: Two words");
  d->Char('b');
  ClickPage(14, 2);  // Contents
  EXPECT_EQ(Caption(), "Help: Contents");
  EXPECT_EQ((History()), (std::vector<std::string>{"Contents", "Contents"}));
  ClickPage(63, 1);  // past the first row's end, where the unwrapped line had its "o"
  EXPECT_EQ(Session().LinkText(), "");
  EXPECT_EQ(Caption(), "Help: Contents");
}

TEST_F(WrapTest, AWiderPageWrapsTheLinesAnew) {
  WriteHelp(2, kFile);
  Start(2);
  d->Char('w');
  d->PressKey(Key::kF10, ui::kCtrl);  // maximized: 78 wide
  ASSERT_EQ(PageRect().w, 78);
  EXPECT_EQ(PageText(1), kAlphas + "see \u25C4Two words\u25BA and");
  EXPECT_EQ(PageText(2), "\u25C4Contents\u25BA too");
  EXPECT_EQ(PageText(3), "last line");
  EXPECT_EQ(Checked(), "");
  d->Resize(100, 30);  // 98 wide: the line is one row again
  EXPECT_EQ(PageText(1), kAlphas + "see \u25C4Two words\u25BA and \u25C4Contents\u25BA too");
  EXPECT_EQ(PageText(2), "last line");
  EXPECT_EQ(Checked(), "");
  // The choice holds from topic to topic.
  d->Resize(60, 20);
  d->PressKey(Key::kTab);
  d->PressKey(Key::kEnter);
  d->Char('b');
  EXPECT_TRUE(Session().Wrapping());
  EXPECT_EQ(Session().WrapWidth(), PageRect().w);
}

TEST_F(WrapTest, TheFindsMatchOnASecondRowIsScrolledOnThePage) {
  std::vector<std::string> file = {".TOPIC:", "Contents"};
  for (int i = 1; i <= 30; ++i) file.push_back("line " + std::to_string(i));
  file.push_back(kAlphas + "and here the word needle at the end");
  WriteHelp(2, file);
  Start(2);
  d->Char('w');
  d->Char('/');
  d->Type("needle");
  d->PressKey(Key::kEnter);
  // The match is on the line's second row, which is the page's last row of text.
  const int rows = PageRect().h;
  EXPECT_EQ(PageText(rows - 1), "the word needle at the end");
  EXPECT_EQ(Session().TopLine(), 32 - rows + 1);
  EXPECT_EQ(Checked(), "");
  // Page Down, Ctrl+End and the wheel go by rows: the last page ends with the line's last row.
  d->PressKey(Key::kHome, ui::kCtrl);
  for (int i = 0; i < 4; ++i) d->PressKey(Key::kPageDown);
  EXPECT_EQ(Session().TopLine(), 32 - rows + 1);
  EXPECT_EQ(PageText(rows - 1), "the word needle at the end");
  const ui::Rect page = PageRect();
  run_->Send(ui::MouseEvent{ui::MouseAction::kWheelUp, 0, page.x + 2, page.y + 2, ui::kModNone, run_->Tick()});
  EXPECT_EQ(Session().TopLine(), 32 - rows + 1 - 3);
  d->PressKey(Key::kEnd, ui::kCtrl);
  EXPECT_EQ(Session().TopLine(), 32 - rows + 1);
  EXPECT_EQ(Checked(), "");

  // n from the first page goes round to it, and its note over the last row keeps it above.
  d->PressKey(Key::kHome, ui::kCtrl);
  d->Char('n');
  const int at = 32 - Session().TopLine();
  EXPECT_LT(at, rows - 1);
  EXPECT_EQ(PageText(at), "the word needle at the end");
  EXPECT_EQ(Checked(), "");
}

TEST_F(WrapTest, TheFindBarFindsFromTheLineOfTheTopRow) {
  std::vector<std::string> file = {".TOPIC:", "Contents", kAlphas + "and a line long enough to wrap"};
  for (int i = 2; i <= 40; ++i) file.push_back("line " + std::to_string(i));
  WriteHelp(2, file);
  Start(2);
  d->Char('w');
  d->PressKey(Key::kDown);
  d->PressKey(Key::kDown);  // row 3: line 2, below the two rows of line 1
  ASSERT_EQ(Session().TopRowLine(), 2);
  d->Char('/');
  d->Type("line ");
  EXPECT_EQ(Session().CurrentMatch().line, 2);  // not line 3, the row's number
  EXPECT_EQ(Session().TopLine(), 3);
  d->PressKey(Key::kEnter);
  EXPECT_EQ(Checked(), "");
}

// Viewer 1's page has a frame of its own inside the window: its rows wrap at its inner width.
TEST_F(WrapTest, ViewerOnesFramedPageWrapsAtItsInnerWidth) {
  WriteHelp(1, kFile);
  Start(1);
  d->Alt('o');  // the About window closed
  const int width = PageRect().w;
  ASSERT_LT(width, 88);
  EXPECT_NE(PageText(1).substr(PageText(1).size() - 3), "too");
  d->Char('w');
  const std::string first = PageText(1), second = PageText(2);
  EXPECT_EQ(first + " " + second, kAlphas + "see \u25C4Two words\u25BA and \u25C4Contents\u25BA too");
  EXPECT_EQ(PageText(3), "last line");
  EXPECT_EQ(Checked(), "");
}

// --wrap: the first page is already wrapped, before any key.
TEST(WrapStartTest, WrapOnTheCommandLineWrapsTheFirstPage) {
  engine::StartOptions start;
  start.wrap = true;
  testutil::ViewerSession run(2, HelpText(kFile), 80, 25, start);
  ASSERT_TRUE(run.MainShown());
  EXPECT_EQ(charset::cp437::ToUtf8(run.PageRow(1)).substr(0, kRow1.size()), kRow1);
  EXPECT_EQ(charset::cp437::ToUtf8(run.PageRow(2)).substr(0, kRow2.size()), kRow2);
  EXPECT_EQ(run.Check(), "");
}

}  // namespace
}  // namespace viewertest
