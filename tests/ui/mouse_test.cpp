// SPDX-License-Identifier: MIT
// The mouse on windows: moving, sizing, title-bar buttons, scroll bars, the wheel, MouseUp and clicks.

#include <gtest/gtest.h>

#include "test_forms.h"
#include "ui/headless.h"

namespace uitest {
namespace {

struct Program {
  HeadlessDriver d{80, 25};
  MainLike* main = nullptr;
  Program() {
    d.Start([this](Application& app) {
      MainLike m(app);
      main = &m;
      app.Execute([&] { m.Show(); });
    });
  }
  Rect rect() {
    Rect r;
    d.Call([&] { r = main->ScreenRect(); });
    return r;
  }
  ui::WindowState state() {
    ui::WindowState s = ui::WindowState::kNormal;
    d.Call([&] { s = main->WindowState(); });
    return s;
  }
};

TEST(Mouse, DraggingTheTitleBarMovesTheWindow) {
  Program p;
  int resizes = p.main->resizes;
  p.d.Drag(30, 2, 25, 4);
  EXPECT_EQ(p.rect(), (Rect{-4, 4, 79, 22}));
  EXPECT_EQ(p.main->resizes, resizes);  // a move is no resize
}

TEST(Mouse, DraggingACornerResizesAndRaisesResize) {
  Program p;
  int resizes = p.main->resizes;
  p.d.Drag(79, 23, 60, 15);  // the bottom-right corner
  EXPECT_EQ(p.rect(), (Rect{1, 2, 60, 14}));
  EXPECT_GT(p.main->resizes, resizes);
  EXPECT_EQ(p.d.At(60, 15).ch, 0xBC);  // ╝ at the new corner
  p.d.Drag(1, 2, 5, 4);                // the top-left corner
  EXPECT_EQ(p.rect(), (Rect{5, 4, 56, 12}));
}

TEST(Mouse, AWindowDraggedSmallerThanItsMinimumStopsWithItsRightEdgeInPlace) {
  Program p;
  p.d.Drag(1, 12, 75, 12);  // the left edge, far past the right one
  EXPECT_EQ(p.rect(), (Rect{80 - Form::kMinUserWidth, 2, Form::kMinUserWidth, 22}));
  p.d.Drag(68, 23, 68, 0);  // the bottom-left corner up past the top
  EXPECT_EQ(p.rect().h, Form::kMinUserHeight);
  EXPECT_EQ(p.rect().y, 2);
}

TEST(Mouse, TitleBarButtonsMaximizeMinimizeAndRestore) {
  Program p;
  p.d.Click(77, 2);  // [↑]
  ui::WindowState state = ui::WindowState::kNormal;
  p.d.Call([&] { state = p.main->WindowState(); });
  EXPECT_EQ(state, ui::WindowState::kMaximized);
  EXPECT_EQ(p.rect(), (Rect{0, 0, 80, 25}));
  p.d.Click(77, 0);  // now [↕]: restore
  EXPECT_EQ(p.rect(), (Rect{1, 2, 79, 22}));
  p.d.Click(74, 2);  // [↓]
  p.d.Call([&] { state = p.main->WindowState(); });
  EXPECT_EQ(state, ui::WindowState::kMinimized);
  EXPECT_TRUE(p.d.Row(24).find("Main") != std::string::npos);
  p.d.Click(2, 24);
  p.d.Call([&] { state = p.main->WindowState(); });
  EXPECT_EQ(state, ui::WindowState::kNormal);
}

TEST(Mouse, ATitleBarBoxWithoutRoomIsNeitherDrawnNorHit) {
  Program p;
  p.d.Call([&] { p.main->Move(1, 2, 9, 22); });
  // [■] and [↑] fill the bar of a window nine cells wide; there is no room left for [↓].
  EXPECT_EQ(p.d.Text(1, 2, 9, 1), "╔[■] [↑]╗");
  p.d.Click(5, 2);  // where [↓] would be if it fitted
  EXPECT_EQ(p.state(), ui::WindowState::kNormal);
  EXPECT_EQ(p.rect(), (Rect{1, 2, 9, 22}));
  p.d.Click(7, 2);  // [↑]
  EXPECT_EQ(p.state(), ui::WindowState::kMaximized);
}

TEST(Mouse, AFrameScrollBarHitsByTheWindowsSizeEvenBeforeItIsDrawnAgain) {
  Program p;
  // The window shrinks and the click follows in the same batch of events, with no screen
  // composed between them: the bar is hit as it lies on the new frame.
  p.d.Backend().Push(InvokeEvent{[&] {
    p.main->vsc->SetMax(100);
    p.main->vsc->SetLargeChange(10);
    p.main->Move(1, 2, 79, 12);
  }});
  p.d.Click(79, 12);  // ▼ of the shorter bar
  EXPECT_EQ(p.main->vChanges, std::vector<int>({2}));
}

TEST(Mouse, FrameScrollBarArrowsTrackAndThumb) {
  Program p;
  p.d.Call([&] {
    p.main->vsc->SetMax(100);
    p.main->vsc->SetLargeChange(10);
  });
  p.d.Click(79, 22);  // ▼
  p.d.Click(79, 22);
  EXPECT_EQ(p.main->vChanges, std::vector<int>({2, 3}));
  p.d.Click(79, 20);  // the track below the thumb
  EXPECT_EQ(p.main->vChanges.back(), 13);
  p.d.Click(79, 3);  // ▲
  EXPECT_EQ(p.main->vChanges.back(), 12);
  int thumbRow = -1;
  for (int y = 4; y < 22; ++y)
    if (p.d.At(79, y).ch == 0xDB) thumbRow = y;
  ASSERT_GT(thumbRow, 0);
  p.d.Drag(79, thumbRow, 79, 21);  // the thumb to the last track cell
  EXPECT_EQ(p.main->vChanges.back(), 100);
}

// The frame note stands at the right end of the bottom frame line; the horizontal bar stops
// short of it, a press on it is on the frame (it sizes the window), and a window too narrow to
// leave the bar room shows no note.
TEST(Mouse, TheFrameNoteStandsBesideTheHorizontalBar) {
  Program p;
  p.d.Call([&] {
    p.main->hsc->SetMax(100);
    p.main->SetFrameNote("12/345 3%");
  });
  // The window spans columns 1..79 on row 23, its bottom frame line: the bar 2..67, the note after it.
  EXPECT_EQ(p.d.Text(68, 23, 11, 1), " 12/345 3% ");
  EXPECT_EQ(p.d.At(67, 23).ch, 0x10);  // the bar's right arrow
  EXPECT_EQ(p.d.At(79, 23).ch, 0xBC);  // the corner
  p.d.Click(67, 23);
  int h = 0;
  p.d.Call([&] { h = p.main->hsc->Value(); });
  EXPECT_EQ(h, 2);
  p.d.Click(72, 23);  // on the note: the bar does not move
  p.d.Call([&] { h = p.main->hsc->Value(); });
  EXPECT_EQ(h, 2);
  p.d.Drag(72, 23, 72, 21);  // the bottom edge, dragged up
  EXPECT_EQ(p.rect(), (Rect{1, 2, 79, 20}));
  p.d.Call([&] { p.main->SetWidth(17); });  // 15 inner cells: 11 for the note would leave 4
  EXPECT_EQ(p.d.At(16, 21).ch, 0x10);
  EXPECT_EQ(p.d.Text(1, 21, 17, 1).find("12/345"), std::string::npos);
}

TEST(Mouse, WheelOverTheWindowMovesItsVerticalBarByThreeSteps) {
  Program p;
  p.d.Call([&] { p.main->vsc->SetMax(100); });
  p.d.Wheel(20, 10, true);
  p.d.Wheel(20, 10, true);
  p.d.Wheel(20, 10, false);
  EXPECT_EQ(p.main->vChanges, std::vector<int>({4, 7, 4}));
  int h = 0;
  p.d.Wheel(20, 10, true, kShift);
  p.d.Call([&] { h = p.main->hsc->Value(); });
  EXPECT_EQ(h, 4);
}

TEST(Mouse, MouseUpReportsCellsInsideTheControlAndClickFollows) {
  Program p;
  // The page is framed: its first text cell is at screen (3, 7).
  p.d.Click(3, 7);
  p.d.Click(12, 9, 2);
  p.d.Click(2, 6);  // on the page's frame: outside its text area
  ASSERT_EQ(p.main->mouseUps.size(), 3u);
  EXPECT_EQ(p.main->mouseUps[0], std::vector<int>({1, 0, 0}));
  EXPECT_EQ(p.main->mouseUps[1], std::vector<int>({2, 9, 2}));
  EXPECT_EQ(p.main->mouseUps[2], std::vector<int>({1, -1, -1}));
  p.d.Click(5, 4);   // Contents
  p.d.Press(16, 4);  // Search: pressed, released elsewhere: no click
  p.d.Release(40, 12);
  EXPECT_EQ(p.main->clicks, std::vector<int>({0}));
}

TEST(Mouse, DisabledButtonsIgnoreClicks) {
  Program p;
  p.d.Call([&] { p.main->bar[2]->SetEnabled(false); });
  p.d.Click(27, 4);
  p.d.Click(38, 4);
  EXPECT_EQ(p.main->clicks, std::vector<int>({3}));
}

}  // namespace
}  // namespace uitest
