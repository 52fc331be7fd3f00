// SPDX-License-Identifier: MIT
// The page's keys and mouse: scrolling, selecting links with Tab and Shift+Tab, following them.

#include "viewer_fixture.h"

namespace viewertest {
namespace {

using ui::kCtrl;
using ui::Key;
using ui::kShift;

std::vector<std::string> Numbered(int n, const std::string& prefix = "line ") {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

class NavigationTest : public ViewerTest {
 protected:
  void StartWith(std::vector<std::string> contentsBody, int viewer = 2) {
    std::vector<std::string> file = {".TOPIC:", "Contents"};
    file.insert(file.end(), contentsBody.begin(), contentsBody.end());
    for (const char* t : {"A", "B", "C", "Far"}) {
      file.push_back(".TOPIC:");
      file.push_back(t);
      file.push_back(std::string("This is ") + t + ".");
    }
    WriteHelp(viewer, file);
    Start(viewer);
    if (viewer == 1) d->Alt('o');  // the About window out of the way
  }
  // Page columns drawn in the selected-link colour, on page row `row`.
  std::string Lit(int row) {
    std::string out;
    std::string text = PageRow(row);
    std::string bytes = charset::cp437::FromUtf8(text);
    for (int x = 0; x < static_cast<int>(bytes.size()); ++x)
      if (PageCell(x, row).fg == 11) out += bytes[static_cast<size_t>(x)];
    return out;
  }
};

TEST_F(NavigationTest, ScrollKeysMoveThePageWithinItsRange) {
  std::vector<std::string> body = Numbered(40);
  body[0] = std::string(100, 'w');
  StartWith(body);
  struct Step {
    Key key;
    std::uint8_t mods;
    int top, left;
  };
  // 40 lines in 17 rows: vertical Max 24; 100 columns in 64: horizontal Max 37; a page is 17.
  const Step steps[] = {
      {Key::kUp, 0, 1, 1},        {Key::kLeft, 0, 1, 1},     {Key::kDown, 0, 2, 1},    {Key::kPageDown, 0, 19, 1},
      {Key::kPageDown, 0, 24, 1}, {Key::kDown, 0, 24, 1},    {Key::kPageUp, 0, 7, 1},  {Key::kPageUp, 0, 1, 1},
      {Key::kEnd, kCtrl, 24, 1},  {Key::kRight, 0, 24, 2},   {Key::kEnd, 0, 24, 37},   {Key::kRight, 0, 24, 37},
      {Key::kHome, 0, 24, 1},     {Key::kHome, kCtrl, 1, 1}, {Key::kUp, kShift, 1, 1},
  };
  int i = 0;
  for (const auto& st : steps) {
    SCOPED_TRACE(testing::Message() << "step " << i++);
    d->PressKey(st.key, st.mods);
    EXPECT_EQ(s->Session().TopLine(), st.top);
    EXPECT_EQ(s->Session().LeftCol(), st.left);
    EXPECT_EQ(ScrollValue(true), st.top);
    EXPECT_EQ(ScrollValue(false), st.left);
  }
  d->PressKey(Key::kEnd, kCtrl);
  EXPECT_EQ(PageText(16), "line 40");  // the last page
}

TEST_F(NavigationTest, TabAndShiftTabSelectLinksInTurnAndWrap) {
  StartWith({"first ◄A► and ◄B►", "plain", "last ◄C►"});
  d->PressKey(Key::kTab);
  EXPECT_EQ(Lit(0), "A");
  EXPECT_EQ(s->Session().LinkLine(), 1);
  EXPECT_EQ(s->Session().LinkCol(), 8);
  d->PressKey(Key::kTab);
  EXPECT_EQ(Lit(0), "B");
  d->PressKey(Key::kTab);
  EXPECT_EQ(Lit(0), "");
  EXPECT_EQ(Lit(2), "C");
  d->PressKey(Key::kTab);  // from the last link to the first
  EXPECT_EQ(Lit(0), "A");
  d->PressKey(Key::kTab, ui::kShift);  // and from the first back to the last
  EXPECT_EQ(Lit(2), "C");
  d->PressKey(Key::kTab, ui::kShift);
  EXPECT_EQ(Lit(0), "B");
  d->PressKey(Key::kTab, ui::kShift);
  EXPECT_EQ(Lit(0), "A");
  EXPECT_EQ(s->Session().LinkText(), "A");
}

TEST_F(NavigationTest, TheFirstShiftTabSelectsTheLastLinkAndASingleLinkSelectsItself) {
  StartWith({"◄A► one", "two ◄B►"});
  d->PressKey(Key::kTab, ui::kShift);
  EXPECT_EQ(Lit(1), "B");
  StartWith({"only ◄A► here"});
  for (bool back : {false, true, false}) {
    d->PressKey(Key::kTab, back ? ui::kShift : ui::kModNone);
    EXPECT_EQ(Lit(0), "A");
    EXPECT_EQ(s->Session().LinkCol(), 7);
  }
}

TEST_F(NavigationTest, ATopicWithoutLinksIgnoresTab) {
  StartWith({"no links here"});
  int presents = d->Backend().PresentCount();
  d->PressKey(Key::kTab);
  d->PressKey(Key::kTab, ui::kShift);
  EXPECT_EQ(s->Session().LinkLine(), 0);
  EXPECT_EQ(d->Backend().PresentCount(), presents);
}

TEST_F(NavigationTest, TabScrollsTheLinkOntoThePage) {
  std::vector<std::string> body = Numbered(60);
  body[26] = "line 27 ◄A►";  // 10 lines below the first page
  body[2] = "line 3 ◄B►";
  body[40] = std::string(119, '.') + "◄C►";  // C starts in column 121
  body[41] = "....◄A►";                      // starts in column 6
  StartWith(body);
  d->PressKey(Key::kTab);  // B on line 3 is on the page
  EXPECT_EQ(s->Session().TopLine(), 1);
  d->PressKey(Key::kTab);  // A on line 27: it becomes the last row
  EXPECT_EQ(s->Session().TopLine(), 27 - 17 + 1);
  EXPECT_EQ(Lit(16), "A");
  d->PressKey(Key::kTab);  // C: off to the right; its end marker goes into the last column
  EXPECT_EQ(s->Session().TopLine(), 41 - 17 + 1);
  EXPECT_EQ(s->Session().LeftCol(), 121 + 1 + 1 - 64);  // first character, its length, the end marker
  EXPECT_EQ(Lit(16), "C");
  d->PressKey(Key::kTab);  // A in column 6, left of the page: back to column 1
  EXPECT_EQ(s->Session().LeftCol(), 1);
  EXPECT_EQ(s->Session().TopLine(), 42 - 17 + 1);
  d->PressKey(Key::kTab, ui::kShift);
  d->PressKey(Key::kTab, ui::kShift);
  d->PressKey(Key::kTab, ui::kShift);  // B on line 3, above the page: its line becomes the first row
  EXPECT_EQ(s->Session().TopLine(), 3);
  EXPECT_EQ(Lit(0), "B");
}

TEST_F(NavigationTest, ScrollingKeepsTheSelection) {
  StartWith({"◄A►", "x", "y"});
  d->PressKey(Key::kTab);
  d->PressKey(Key::kEnd, kCtrl);
  d->PressKey(Key::kDown);
  EXPECT_EQ(s->Session().LinkLine(), 1);
  d->PressKey(Key::kHome, kCtrl);
  EXPECT_EQ(Lit(0), "A");
}

TEST_F(NavigationTest, AStartMarkerWithoutEndMarkerIsReported) {
  StartWith({"broken ◄link without end", "◄A►"});
  d->PressKey(Key::kTab);
  EXPECT_TRUE(d->Contains("No topic end marker found."));
  d->PressKey(Key::kEnter);
  EXPECT_EQ(s->Session().LinkLine(), 0);
  EXPECT_EQ(s->Session().LinkText(), "");
}

TEST_F(NavigationTest, EnterFollowsTheSelectedOrLastClickedLink) {
  StartWith({"go to ◄A►"});
  d->PressKey(Key::kEnter);  // nothing ever selected
  EXPECT_EQ(Caption(), "Help: Contents");
  d->PressKey(Key::kTab);
  d->PressKey(Key::kEnter);
  EXPECT_EQ(Caption(), "Help: A");
  EXPECT_EQ(PageText(0), "This is A.");
  d->PressKey(Key::kEnter);  // the highlight is gone but LinkText still names A
  EXPECT_EQ(History(), std::vector<std::string>({"Contents", "A", "A"}));
}

TEST_F(NavigationTest, AClickOnALinkOrItsMarkersFollowsIt) {
  // "see ◄A► or ◄B►": ◄ at column 5, A at 6, ► at 7, then " or ", ◄ at 12, B at 13, ► at 14.
  struct Case {
    int pageCol;
    std::string caption;
  };
  const Case cases[] = {{4, "Help: A"},        {5, "Help: A"},        {6, "Help: A"},        {13, "Help: B"},
                        {7, "Help: Contents"}, {0, "Help: Contents"}, {40, "Help: Contents"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pageCol);
    StartWith({"see ◄A► or ◄B►"});
    ClickPage(c.pageCol, 0);
    EXPECT_EQ(Caption(), c.caption);
    Stop();
  }
}

TEST_F(NavigationTest, AClickBesideALinkEmptiesLinkTextSoEnterDoesNothing) {
  StartWith({"see ◄A► or not", "", "", ""});
  d->PressKey(Key::kTab);
  ClickPage(10, 0);  // plain text
  EXPECT_EQ(s->Session().LinkText(), "");
  EXPECT_EQ(s->Session().LinkLine(), 1);  // the selection itself stays
  d->PressKey(Key::kEnter);
  EXPECT_EQ(Caption(), "Help: Contents");
  ClickPage(3, 10);  // below the topic's last line
  EXPECT_EQ(Caption(), "Help: Contents");
}

TEST_F(NavigationTest, ALinkToAMissingTopicIsReportedAndNothingChanges) {
  StartWith({"◄Nowhere►"});
  ClickPage(2, 0);
  EXPECT_TRUE(d->Contains("Help topic 'Nowhere' not found."));
  d->PressKey(Key::kEnter);
  EXPECT_EQ(Caption(), "Help: Contents");
  EXPECT_EQ(s->Session().LinkText(), "Nowhere");
}

TEST_F(NavigationTest, TheWheelScrollsThePageThreeLines) {
  StartWith(Numbered(40));
  ui::Rect r = PageRect();
  d->Wheel(r.x + 5, r.y + 5, true);
  EXPECT_EQ(s->Session().TopLine(), 4);
  EXPECT_EQ(PageText(0), "line 4");
}

TEST_F(NavigationTest, Viewer1TabSelectsLinksToo) {
  StartWith({"go ◄A►"}, 1);
  d->PressKey(Key::kTab);
  EXPECT_EQ(Lit(0), "A");
  d->PressKey(Key::kEnter);
  EXPECT_NE(d->Screen().find("KRUB Hypertext Documents ZAVO1: A"), std::string::npos);
}

TEST_F(NavigationTest, LetterShortcutsPressEnabledButtonsOnly) {
  StartWith({"◄A► ◄B►"});
  d->Char('b');  // Back disabled
  EXPECT_EQ(Caption(), "Help: Contents");
  ClickPage(1, 0);
  ClickPage(5, 0);
  EXPECT_EQ(History(), std::vector<std::string>({"Contents", "A"}));  // the page of A has no links
  Show("B");
  d->Char('B');  // Back: A
  EXPECT_EQ(Caption(), "Help: A");
  EXPECT_EQ(History(), std::vector<std::string>({"Contents", "A"}));
  d->Char('b');  // and Contents; Back and History go off
  EXPECT_EQ(Caption(), "Help: Contents");
  EXPECT_EQ(History(), std::vector<std::string>({"Contents"}));
  d->Char('b');
  EXPECT_EQ(History(), std::vector<std::string>({"Contents"}));
}

}  // namespace
}  // namespace viewertest
