// SPDX-License-Identifier: MIT
#pragma once
// How a cell of the PC text screen is shown on a terminal: its colours by the terminal's
// palette, and which bytes are line-drawing characters. Pure, so it is tested without a terminal.

#include <cstdint>

namespace ui::terminal {

// The ANSI number (0–15) of a DOS colour: DOS counts blue as 1 and red as 4, ANSI the other way.
int AnsiColor(int dosColor);

enum class ColorMode : std::uint8_t {
  kNone,   // no colours: reverse video stands for a light background
  kEight,  // 8 colours: a bright foreground is the bold base colour, a bright background its base
  kSixteen,
  // NO_COLOR: the terminal's own colours everywhere, and only its attributes mark what colour
  // marked: reverse for a highlight (the selected link, the active title bar, a selection),
  // bold for a coloured letter (an access key).
  kMonochrome,
};
ColorMode ChooseColorMode(int colors, int colorPairs);
// The mode for a terminal of `colors` and `colorPairs` when the user has set NO_COLOR or not.
ColorMode ChooseColorMode(int colors, int colorPairs, bool noColor);

// What a cell's two DOS colours become: ANSI colours (-1 without colours) and attributes.
struct CellLook {
  int fg = -1, bg = -1;
  bool bold = false;
  bool reverse = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};
CellLook LookFor(ColorMode mode, int dosFg, int dosBg);

// The line-drawing shapes a terminal without UTF-8 can still draw (its alternate character set).
// Double lines have no such characters and are drawn as single ones.
enum class LineShape : std::uint8_t {
  kNone,
  kHLine,
  kVLine,
  kULCorner,
  kURCorner,
  kLLCorner,
  kLRCorner,
  kLTee,
  kRTee,
  kTTee,
  kBTee,
  kPlus,
  kBlock,
  kShade,
};
LineShape LineShapeOf(std::uint8_t cp437Byte);

}  // namespace ui::terminal
