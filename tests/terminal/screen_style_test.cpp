// SPDX-License-Identifier: MIT
// The colours and line characters a terminal shows for the PC text screen's cells.

#include "terminal/screen_style.h"

#include <gtest/gtest.h>

namespace ui::terminal {
namespace {

TEST(ScreenStyle, DosColoursMapToTheAnsiColoursOfTheSameLook) {
  // DOS: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white, then bright.
  // ANSI: 0 black, 1 red, 2 green, 3 yellow/brown, 4 blue, 5 magenta, 6 cyan, 7 white.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(AnsiColor(dos), expected[dos]) << "DOS " << dos;
}

TEST(ScreenStyle, ColourModeFollowsWhatTheTerminalHas) {
  EXPECT_EQ(ChooseColorMode(256, 65536), ColorMode::kSixteen);
  EXPECT_EQ(ChooseColorMode(16, 257), ColorMode::kSixteen);
  EXPECT_EQ(ChooseColorMode(16, 64), ColorMode::kEight);  // too few pairs for all 256
  EXPECT_EQ(ChooseColorMode(8, 64), ColorMode::kEight);
  EXPECT_EQ(ChooseColorMode(0, 0), ColorMode::kNone);
  EXPECT_EQ(ChooseColorMode(2, 0), ColorMode::kNone);
  EXPECT_EQ(ChooseColorMode(256, 65536, true), ColorMode::kMonochrome);
  EXPECT_EQ(ChooseColorMode(0, 0, true), ColorMode::kMonochrome);
  EXPECT_EQ(ChooseColorMode(256, 65536, false), ColorMode::kSixteen);
}

TEST(ScreenStyle, CellLooks) {
  struct Case {
    ColorMode mode;
    int fg, bg;
    CellLook look;
  };
  const Case cases[] = {
      // Yellow on blue, light cyan on red.
      {ColorMode::kSixteen, 14, 1, {11, 4, false, false}},
      {ColorMode::kSixteen, 11, 4, {14, 1, false, false}},
      // Eight colours: bright foregrounds in bold, bright backgrounds lose their brightness.
      {ColorMode::kEight, 14, 1, {3, 4, true, false}},
      {ColorMode::kEight, 1, 9, {4, 4, false, false}},
      {ColorMode::kEight, 7, 0, {7, 0, false, false}},
      // No colours: a light background shows as reverse video.
      {ColorMode::kNone, 0, 7, {-1, -1, false, true}},
      {ColorMode::kNone, 1, 11, {-1, -1, false, true}},
      {ColorMode::kNone, 7, 1, {-1, -1, false, false}},
      {ColorMode::kNone, 15, 0, {-1, -1, true, false}},
      // NO_COLOR: plain page and window text, reverse for the selected link (light cyan on the
      // page's cyan), the active title bar (bright white on magenta) and a selection (on blue),
      // bold for a red access key.
      {ColorMode::kMonochrome, 0, 3, {-1, -1, false, false}},
      {ColorMode::kMonochrome, 0, 7, {-1, -1, false, false}},
      {ColorMode::kMonochrome, 11, 3, {-1, -1, false, true}},
      {ColorMode::kMonochrome, 15, 5, {-1, -1, false, true}},
      {ColorMode::kMonochrome, 15, 1, {-1, -1, false, true}},
      {ColorMode::kMonochrome, 4, 7, {-1, -1, true, false}},
      {ColorMode::kMonochrome, 8, 7, {-1, -1, false, false}},
  };
  for (const auto& c : cases) {
    CellLook got = LookFor(c.mode, c.fg, c.bg);
    EXPECT_EQ(got, c.look) << "mode " << static_cast<int>(c.mode) << " fg " << c.fg << " bg " << c.bg << ": got "
                           << got.fg << "/" << got.bg << " bold " << got.bold << " reverse " << got.reverse;
  }
}

TEST(ScreenStyle, BoxBytesHaveLineShapes) {
  struct Case {
    unsigned char byte;
    LineShape shape;
  };
  const Case cases[] = {
      {0xDA, LineShape::kULCorner}, {0xBF, LineShape::kURCorner}, {0xC0, LineShape::kLLCorner},
      {0xD9, LineShape::kLRCorner}, {0xC4, LineShape::kHLine},    {0xB3, LineShape::kVLine},
      {0xC9, LineShape::kULCorner}, {0xBB, LineShape::kURCorner}, {0xC8, LineShape::kLLCorner},
      {0xBC, LineShape::kLRCorner}, {0xCD, LineShape::kHLine},    {0xBA, LineShape::kVLine},
      {0xC3, LineShape::kLTee},     {0xB4, LineShape::kRTee},     {0xC2, LineShape::kTTee},
      {0xC1, LineShape::kBTee},     {0xC5, LineShape::kPlus},     {0xCE, LineShape::kPlus},
      {0xD5, LineShape::kULCorner}, {0xB7, LineShape::kURCorner}, {0xCC, LineShape::kLTee},
      {0xB0, LineShape::kShade},    {0xDB, LineShape::kBlock},    {'A', LineShape::kNone},
      {0x10, LineShape::kNone},     {0xDC, LineShape::kNone},     {0xB2, LineShape::kShade},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineShapeOf(c.byte), c.shape) << "byte 0x" << std::hex << int{c.byte};
  }
  for (int b = 0xB3; b <= 0xDA; ++b) {
    EXPECT_NE(LineShapeOf(static_cast<unsigned char>(b)), LineShape::kNone) << "byte " << b;
  }
}

}  // namespace
}  // namespace ui::terminal
