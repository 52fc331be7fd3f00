// SPDX-License-Identifier: MIT
// One user action paints the page once: the scroll bars' Change handling that the new position
// raises does not paint it again.

#include "viewer_fixture.h"

namespace viewertest {
namespace {

using ui::Key;

class PaintCountTest : public ViewerTest {
 protected:
  // Contents: 40 lines, one of them 100 characters wide, and a link to A on line 30.
  void StartScrolled() {
    std::vector<std::string> file = {".TOPIC:", "Contents"};
    for (int i = 1; i <= 40; ++i)
      file.push_back(i == 30 ? "Go to ◄A►." : i == 2 ? std::string(100, 'w') : "line " + std::to_string(i));
    file.insert(file.end(), {".TOPIC:", "A", "This is A."});
    WriteHelp(2, file);
    Start(2);
    for (int i = 0; i < 3; ++i) d->PressKey(Key::kDown);
    for (int i = 0; i < 10; ++i) d->PressKey(Key::kRight);  // past the link's first column
    ASSERT_EQ(ScrollValue(true), 4);
    ASSERT_EQ(ScrollValue(false), 11);
  }
  std::int64_t Paints() {
    std::int64_t n = 0;
    d->Call([&] { n = s->View().PaintCount(); });
    return n;
  }
};

TEST_F(PaintCountTest, ATabThatScrollsBothWaysPaintsOnce) {
  StartScrolled();
  const std::int64_t before = Paints();
  d->PressKey(Key::kTab);
  EXPECT_EQ(Paints() - before, 1);
  // Line 30 is the last row now, from column 1, with the link highlighted.
  EXPECT_EQ(ScrollValue(true), 30 - 17 + 1);
  EXPECT_EQ(ScrollValue(false), 1);
  EXPECT_EQ(PageText(16), "Go to ◄A►.");
  EXPECT_EQ(PageCell(7, 16).fg, 11);
}

TEST_F(PaintCountTest, ATopicChangeFromAScrolledPagePaintsOnce) {
  struct Case {
    const char* how;
    void (*act)(PaintCountTest&);
    const char* caption;
  };
  const Case cases[] = {
      {"Enter on a link selected by Tab",
       [](PaintCountTest& t) {
         t.d->PressKey(Key::kTab);
         t.d->PressKey(Key::kDown);  // scrolled again, the selection kept
         t.d->PressKey(Key::kRight);
       },
       "Help: A"},
      {"the Contents button's letter", [](PaintCountTest&) {}, "Help: Contents"},
      {"a program's HelpShowTopic", [](PaintCountTest&) {}, "Help: A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    StartScrolled();
    c.act(*this);
    ASSERT_GT(ScrollValue(true), 1);
    ASSERT_GT(ScrollValue(false), 1);
    const std::int64_t before = Paints();
    if (std::string(c.how).starts_with("Enter"))
      d->PressKey(Key::kEnter);
    else if (std::string(c.how).starts_with("the Contents"))
      d->Char('c');
    else
      Show("A");
    EXPECT_EQ(Paints() - before, 1);
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(ScrollValue(true), 1);
    EXPECT_EQ(ScrollValue(false), 1);
    EXPECT_EQ(PageText(0), c.caption == std::string("Help: A") ? "This is A." : "line 1");
    EXPECT_EQ(run_->Check(), "");
    Stop();
  }
}

TEST_F(PaintCountTest, EachMoveOfABarByTheUserScrollsThePageWithOnePaint) {
  StartScrolled();
  ui::Rect w;
  d->Call([&] { w = f->Main().ScreenRect(); });
  const int barX = w.x + w.w - 1, upArrowY = w.y + 1, downArrowY = w.y + w.h - 2;
  // Each case returns the moves of the bar it made: one paint each.
  struct Case {
    const char* how;
    int (*act)(PaintCountTest&, int barX, int upArrowY, int downArrowY);
    int top;  // the page's top line afterwards, and the bar's value
  };
  const Case cases[] = {
      {"a click on the down arrow",
       [](PaintCountTest& t, int x, int, int y) {
         t.d->Click(x, y);
         return 1;
       },
       5},
      {"the wheel",
       [](PaintCountTest& t, int, int, int) {
         t.d->Wheel(t.PageRect().x + 2, t.PageRect().y + 2, true);
         return 1;
       },
       8},
      {"the thumb dragged to the end, a cell at a time",
       [](PaintCountTest& t, int x, int up, int y) {
         int thumb = -1;
         for (int row = up + 1; row < y; ++row)
           if (t.d->At(x, row).ch == 0xDB) thumb = row;
         EXPECT_GT(thumb, 0);
         t.d->Drag(x, thumb, x, y - 1);
         return y - 1 - thumb;
       },
       40 - 17 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const std::int64_t before = Paints();
    const int moves = c.act(*this, barX, upArrowY, downArrowY);
    EXPECT_EQ(Paints() - before, moves);
    EXPECT_EQ(Session().TopLine(), c.top);
    EXPECT_EQ(ScrollValue(true), c.top);
    EXPECT_EQ(Session().LeftCol(), 11);  // the other bar stays
    EXPECT_EQ(run_->Check(), "");        // the page shows the lines of that position
  }
}

TEST_F(PaintCountTest, AnNThatGoesRoundPaintsOnceWithItsNote) {
  // "line 4" and "line 40" match; from line 40, n goes round to line 4 and a note shows.
  StartScrolled();
  d->Char('/');
  d->Type("line 4");
  d->PressKey(Key::kEnter);  // the marks stay for n
  d->Char('n');
  ASSERT_EQ(Session().CurrentMatch().line, 40);
  ASSERT_FALSE(d->Contains("Wrapped:"));
  const std::int64_t before = Paints();
  d->Char('n');
  EXPECT_EQ(Paints() - before, 1);
  EXPECT_TRUE(d->Contains("Wrapped:"));
  EXPECT_EQ(Session().CurrentMatch().line, 4);
  EXPECT_EQ(run_->Check(), "");
}

TEST_F(PaintCountTest, ASizeThatPullsBothBarsBackPaintsOnce) {
  // Scrolled to the last page and the last column, the window is maximized: both ranges shrink
  // under the bars' values, so the page moves back with them to stay full.
  StartScrolled();
  d->PressKey(Key::kEnd, ui::kCtrl);  // the last page
  d->PressKey(Key::kEnd);             // the last column
  ASSERT_EQ(ScrollValue(true), 40 - 17 + 1);
  ASSERT_EQ(ScrollValue(false), 100 - 64 + 1);
  const std::int64_t before = Paints();
  d->PressKey(Key::kF10, ui::kCtrl);
  EXPECT_EQ(Paints() - before, 1);
  const ui::Rect page = PageRect();
  EXPECT_EQ(ScrollValue(true), 40 - page.h + 1);
  EXPECT_EQ(ScrollValue(false), 100 - page.w + 1);
  EXPECT_EQ(Session().TopLine(), 40 - page.h + 1);
  EXPECT_EQ(Session().LeftCol(), 100 - page.w + 1);
  EXPECT_EQ(run_->Check(), "");  // the page shows the lines and columns of that position
}

}  // namespace
}  // namespace viewertest
