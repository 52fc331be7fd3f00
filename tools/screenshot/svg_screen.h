// SPDX-License-Identifier: MIT
#pragma once
// A screen of character cells drawn as an SVG picture: each cell's background colour, its
// glyph in its foreground colour, line-drawing characters as lines that join their neighbours,
// and the block and shade characters as filled cells, in the PC text palette.

#include <string>

#include "ui/cell_grid.h"

namespace screenshot {

// The whole grid as an SVG document; `title` becomes its <title>.
std::string SvgScreen(const ui::CellGrid& grid, const std::string& title);

}  // namespace screenshot
