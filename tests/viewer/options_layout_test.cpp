// SPDX-License-Identifier: MIT
// Display options, the window's places and sizes, closing versus hiding.

#include "viewer_fixture.h"

namespace viewertest {
namespace {

// Checks how the options given to HelpSetOptions, and moves, resizes and key presses, show up in
// the viewer's window: which buttons stand on the bar, where the page lies, which colours apply,
// and whether closing hides the window or ends the run. The tests write this small two-topic help,
// start a viewer on it, and then change options or geometry inside the driver's Call. Results are
// read back from the session, the form's controls and the drawn screen. Tests that loop over cases
// stop the viewer after each one, so no options or geometry carry over.
const std::vector<std::string> kHelp = {".TOPIC:", "Contents", "line 1", "line 2", ".TOPIC:", "Other", "other"};

// Hidden buttons add nothing to the result, so its size is the number of visible buttons and an
// empty list means a bar without buttons.
std::vector<int> VisibleButtonLefts(ui::HeadlessDriver& d, forms::HelpForms& f) {
  std::vector<int> lefts;
  d.Call([&] {
    for (int i = 0; i < 5; ++i)
      if (f.Main().cmdButtonBar(i).Visible()) lefts.push_back(f.Main().cmdButtonBar(i).Left());
  });
  return lefts;
}

TEST_F(ViewerTest, ButtonBarLayoutByTheFlags) {
  struct Case {
    int viewer, flags;
    std::vector<int> lefts;
    int pageTop;
  };
  // Flags 8 to 128 each hide one button, and those left close up from column 0 in steps of 11 or
  // 13. 8 + 32 hides two and leaves three; 248 = 8 + 16 + 32 + 64 + 128 hides all five, and the
  // page then starts at row 0.
  const Case cases[] = {
      {1, 2, {0, 11, 22, 33, 44}, 3},
      {2, 2, {0, 13, 26, 39, 52}, 3},
      {1, 8 + 32, {0, 11, 22}, 3},
      {2, 8 + 32, {0, 13, 26}, 3},
      {2, 248, {}, 0},
      {2, 2 + 4 + 256, {0, 13, 26, 39, 52}, 3},  // bits without meaning
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "viewer " << c.viewer << " flags " << c.flags);
    WriteHelp(c.viewer, kHelp);
    Start(c.viewer);
    d->Call([&] {
      engine::HelpSetOptions(*s, -1, -1, -1, -1, -1, -1, c.flags);
      f->Main().SetHeight(f->Main().Height() - 1);  // a resize places the page under the bar
    });
    EXPECT_EQ(VisibleButtonLefts(*d, *f), c.lefts);
    EXPECT_EQ(s->Options().PageTop, c.pageTop);
    int pageTop = -1, pageRows = -1;
    d->Call([&] {
      pageTop = f->Main().pctBackground().Top();
      pageRows = f->Main().pctBackground().Height();
    });
    EXPECT_EQ(pageTop, c.pageTop);
    // The window has 20 inner rows and the resize took one: 19 - 3 = 16 rows are left under the
    // bar, all 19 without it.
    EXPECT_EQ(pageRows, 19 - c.pageTop);
    Stop();
  }
}

TEST_F(ViewerTest, HiddenButtonsLettersDoNothing) {
  WriteHelp(2, kHelp);
  Start(2);
  d->Call([&] { engine::HelpSetOptions(*s, -1, -1, -1, -1, -1, -1, 2 + 8); });  // Contents hidden
  Show("Other");
  d->Char('c');
  EXPECT_EQ(Caption(), "Help: Other");
  // The flags replace the earlier ones instead of adding to them, so leaving out 8 brings the
  // Contents button and its letter back.
  d->Call([&] { engine::HelpSetOptions(*s, -1, -1, -1, -1, -1, -1, 2); });
  d->Char('C');
  EXPECT_EQ(Caption(), "Help: Contents");
}

TEST_F(ViewerTest, ColoursOutOfRangeAreSkippedOneByOne) {
  WriteHelp(2, kHelp);
  Start(2);
  d->Call([&] {
    // -1 leaves a setting alone, and 16 and 99 lie outside the 16 colours, so only 14, 2 and 12
    // take effect here.
    engine::HelpSetOptions(*s, 16, 14, -1, 99, 2, 12, 2);
    engine::HelpShowTopic(*s, "Contents");
  });
  EXPECT_EQ(PageCell(0, 0).bg, 3);   // 16 left the page background as it was
  EXPECT_EQ(PageCell(0, 0).fg, 14);  // while the rest of the call applied
  EXPECT_EQ(s->Options().LinkColor, 12);
  EXPECT_EQ(s->Options().DialogBackColor, 7);
  EXPECT_EQ(s->Options().DialogForeColor, 0);
  int bar = -1;
  d->Call([&] { bar = f->Main().cmdButtonBar(0).BackColor(); });
  EXPECT_EQ(bar, 2);
}

TEST_F(ViewerTest, OptionsBeforeARegistrationAreRefused) {
  WriteHelp(2, kHelp);
  Start(2);
  d->Call([&] {
    s->Controller().CloseFile();
    engine::HelpSetOptions(*s, 1, 1, 1, 1, 1, 1, 248);
  });
  EXPECT_TRUE(d->Contains("You must call the HelpRegister procedure before calling HelpSetOptions."));
  d->PressKey(ui::Key::kEnter);
  // Flags 248 would have hidden all five buttons; five still visible shows that nothing of the
  // refused call was applied.
  EXPECT_EQ(VisibleButtonLefts(*d, *f).size(), 5u);
}

// Half of the spare room goes to each side, rounded down. Viewer 2's window is 66 by 22: on 80x25
// that gives (80 - 66) / 2 = 7 and (25 - 22) / 2 = 1, on 100x40 it gives 17 and 9. Viewer 1 on 40
// columns would start at a negative column and is held at 0.
TEST_F(ViewerTest, TheWindowIsCentredWhenItLoads) {
  struct Case {
    int viewer, width, height, left, top;
  };
  // A window wider than the screen is moved so that its title bar starts on it (not sized).
  const Case cases[] = {{1, 80, 25, 0, 1}, {2, 80, 25, 7, 1}, {1, 40, 25, 0, 1}, {2, 100, 40, 17, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "viewer " << c.viewer << " on " << c.width << "x" << c.height);
    WriteHelp(c.viewer, kHelp);
    Start(c.viewer, c.width, c.height);
    ui::Rect r;
    d->Call([&] { r = f->Main().ScreenRect(); });
    EXPECT_EQ(r.x, c.left);
    EXPECT_EQ(r.y, c.top);
    Stop();
  }
}

TEST_F(ViewerTest, SizingPlacesThePageUnderTheBarAndFitsTheScrollBars) {
  struct Case {
    int viewer;
    ui::Rect text;  // the page's text area on the screen at the design size
  };
  const Case cases[] = {{1, {2, 6, 75, 15}}, {2, {8, 5, 64, 17}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.viewer);
    WriteHelp(c.viewer, kHelp);
    Start(c.viewer);
    EXPECT_EQ(PageRect(), c.text);
    int large = 0;
    d->Call([&] {
      f->Main().Move(f->Main().Left(), f->Main().Top(), 50, 12);
      large = f->Main().vscHelp().LargeChange();
    });
    // Of the 12 rows, viewer 1 spends 7 on frames and bar and viewer 2 spends 5. Across, they
    // spend 4 and 2 of the 50 columns.
    EXPECT_EQ(large, c.viewer == 1 ? 5 : 7);  // the rows of text the page shows
    EXPECT_EQ(PageRect().w, c.viewer == 1 ? 46 : 48);
    EXPECT_EQ(PageRect().h, c.viewer == 1 ? 5 : 7);
    // Three inner rows or fewer: the page and the ranges stay, only a repaint.
    int vMax = 0;
    d->Call([&] {
      f->Main().Move(f->Main().Left(), f->Main().Top(), 50, 5);
      large = f->Main().vscHelp().LargeChange();
      vMax = f->Main().vscHelp().Max();
    });
    EXPECT_EQ(large, c.viewer == 1 ? 5 : 7);
    EXPECT_EQ(PageRect().h, c.viewer == 1 ? 5 : 7);
    // The topic's two lines fit on the page, so the range has the single position 1.
    EXPECT_EQ(vMax, 1);
    Stop();
  }
}

TEST_F(ViewerTest, MaximizingGivesThePageTheWholeScreenBelowTheBar) {
  WriteHelp(2, kHelp);
  Start(2);
  d->PressKey(ui::Key::kF10, ui::kCtrl);
  // The frame takes a row or column on each side and the bar three rows: 80 - 2 = 78 columns, 25 -
  // 2 - 3 = 20 rows, starting at row 1 + 3 = 4. The resize below follows the same sums.
  EXPECT_EQ(PageRect(), (ui::Rect{1, 4, 78, 20}));
  d->Resize(100, 30);
  EXPECT_EQ(PageRect(), (ui::Rect{1, 4, 98, 25}));
  EXPECT_EQ(PageText(0), "line 1");
}

TEST_F(ViewerTest, WithoutUnloadOnCloseClosingOnlyHidesAndTheNextTopicShowsTheWindowAgain) {
  WriteHelp(2, kHelp);
  Start(2);
  d->Call([&] {
    // Without the 2 in the flags, Alt+F4 hides the window and leaves the program running with the
    // file open.
    engine::HelpSetOptions(*s, -1, -1, -1, -1, -1, -1, 0);
    f->Main().Move(3, 2, 60, 20);
  });
  d->PressKey(ui::Key::kF4, ui::kAlt);
  EXPECT_FALSE(d->Finished());
  EXPECT_FALSE(d->Contains("Help: Contents"));
  EXPECT_TRUE(s->Session().IsOpen());
  Show("Other");
  ui::Rect r;
  d->Call([&] { r = f->Main().ScreenRect(); });
  // The window comes back where it was moved to and is not centred again, as it is on loading.
  EXPECT_EQ(r, (ui::Rect{3, 2, 60, 20}));
  EXPECT_TRUE(d->Contains("Help: Other"));
}

TEST_F(ViewerTest, EscapeClosesForGoodOnlyWithFlagsThree) {
  WriteHelp(2, kHelp);
  Start(2);
  d->PressKey(ui::Key::kEscape);  // flags 2: nothing
  EXPECT_TRUE(d->Contains("Help: Contents"));
  d->Call([&] { engine::HelpSetOptions(*s, -1, -1, -1, -1, -1, -1, 1); });
  d->PressKey(ui::Key::kEscape);  // EscCloses without UnloadOnClose: hidden, file open
  EXPECT_FALSE(d->Contains("Help: Contents"));
  EXPECT_TRUE(s->Session().IsOpen());
  EXPECT_FALSE(d->Finished());
  Show("Contents");
  // 3 joins 1, which lets Escape close the window, with 2, which makes closing final; only then
  // does the program finish.
  d->Call([&] { engine::HelpSetOptions(*s, -1, -1, -1, -1, -1, -1, 3); });
  d->PressKey(ui::Key::kEscape);
  EXPECT_TRUE(d->WaitFinished());
}

TEST_F(ViewerTest, AfterTheWindowClosedForGoodATopicRegistersTheFileAgain) {
  WriteHelp(1, kHelp);
  Start(1);
  d->Call([&] { engine::HelpCloseWindow(*s); });
  EXPECT_FALSE(s->Session().IsOpen());
  EXPECT_TRUE(s->Closing());
  Show("Other");  // the About window keeps the program alive meanwhile
  EXPECT_TRUE(s->Session().IsOpen());
  EXPECT_NE(d->Screen().find("ZAVO1: Other"), std::string::npos);
  EXPECT_EQ(History(), std::vector<std::string>({"Other"}));  // registering again emptied it
}

}  // namespace
}  // namespace viewertest
