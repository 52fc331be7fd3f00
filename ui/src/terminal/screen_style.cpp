// SPDX-License-Identifier: MIT
#include "terminal/screen_style.h"

#include <array>
#include <cstddef>

namespace ui::terminal {

int AnsiColor(int dosColor) {
  static constexpr std::array<int, 8> kBase = {0, 4, 2, 6, 1, 5, 3, 7};
  int c = dosColor & 15;
  return kBase[static_cast<size_t>(c & 7)] + (c & 8);
}

ColorMode ChooseColorMode(int colors, int colorPairs) {
  // One pair per foreground and background, besides pair 0 that curses reserves.
  if (colors >= 16 && colorPairs > 16 * 16) return ColorMode::kSixteen;
  if (colors >= 8 && colorPairs > 1) return ColorMode::kEight;
  return ColorMode::kNone;
}

ColorMode ChooseColorMode(int colors, int colorPairs, bool noColor) {
  return noColor ? ColorMode::kMonochrome : ChooseColorMode(colors, colorPairs);
}

CellLook LookFor(ColorMode mode, int dosFg, int dosBg) {
  CellLook look;
  int fg = AnsiColor(dosFg), bg = AnsiColor(dosBg);
  switch (mode) {
    case ColorMode::kSixteen:
      look.fg = fg;
      look.bg = bg;
      break;
    case ColorMode::kEight:
      look.fg = fg & 7;
      look.bg = bg & 7;
      look.bold = fg >= 8;
      break;
    case ColorMode::kNone: {
      // Light grey and the bright colours except dark grey read as a light background.
      int b = dosBg & 15;
      look.reverse = b == 7 || b >= 9;
      look.bold = (dosFg & 15) >= 8 && !look.reverse;
      break;
    }
    case ColorMode::kMonochrome: {
      // The plain backgrounds are those of the desktop's text, pages and windows: black, cyan,
      // grey and white. Any other (magenta title bar, blue selection, focused button) is a
      // highlight, and so is a bright colour's text on a plain one (the selected link).
      int f = dosFg & 15, b = dosBg & 15;
      bool plainBack = b == 0 || b == 3 || b == 7 || b == 8 || b == 15;
      bool brightText = f >= 9 && f <= 14;
      look.reverse = !plainBack || brightText;
      look.bold = f >= 1 && f <= 6;  // red access keys and the other dark colours' letters
      break;
    }
  }
  return look;
}

LineShape LineShapeOf(std::uint8_t b) {
  using S = LineShape;
  // Code page 437's box-drawing block, 0xB3–0xDA, by the shape each byte has.
  static constexpr std::array<S, 0xDA - 0xB3 + 1> kBox = {
      // B3–B8
      S::kVLine,
      S::kRTee,
      S::kRTee,
      S::kRTee,
      S::kURCorner,
      S::kURCorner,
      // B9–BE
      S::kRTee,
      S::kVLine,
      S::kURCorner,
      S::kLRCorner,
      S::kLRCorner,
      S::kLRCorner,
      // BF–C4
      S::kURCorner,
      S::kLLCorner,
      S::kBTee,
      S::kTTee,
      S::kLTee,
      S::kHLine,
      // C5–CA
      S::kPlus,
      S::kLTee,
      S::kLTee,
      S::kLLCorner,
      S::kULCorner,
      S::kBTee,
      // CB–D0
      S::kTTee,
      S::kLTee,
      S::kHLine,
      S::kPlus,
      S::kBTee,
      S::kBTee,
      // D1–D6
      S::kTTee,
      S::kTTee,
      S::kLLCorner,
      S::kLLCorner,
      S::kULCorner,
      S::kULCorner,
      // D7–DA
      S::kPlus,
      S::kPlus,
      S::kLRCorner,
      S::kULCorner,
  };
  if (b >= 0xB3 && b <= 0xDA) return kBox[static_cast<size_t>(b - 0xB3)];
  if (b >= 0xB0 && b <= 0xB2) return S::kShade;
  if (b == 0xDB) return S::kBlock;
  return S::kNone;
}

}  // namespace ui::terminal
