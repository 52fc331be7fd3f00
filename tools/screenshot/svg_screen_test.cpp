// SPDX-License-Identifier: MIT
// The SVG picture of a cell grid: colours from the PC palette, glyphs at their cells, line
// characters as strokes, and text that an SVG reader can take as it is.

#include "svg_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Has(const std::string& svg, const std::string& part) { return svg.find(part) != std::string::npos; }

TEST(SvgScreen, IsAPictureOfTheGridsSizeInCells) {
  const std::string svg = screenshot::SvgScreen(ui::CellGrid(80, 25), "t");
  EXPECT_TRUE(Has(svg, "width=\"800\" height=\"500\"")) << svg;
  EXPECT_TRUE(Has(svg, "<title>t</title>"));
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

TEST(SvgScreen, BackgroundRunsAreOneRectangleAndWordsOneTextAtTheirCells) {
  ui::CellGrid g(10, 2, {' ', ui::kWhite, ui::kBlue});
  for (int x = 2; x < 6; ++x) g.At(x, 1) = {static_cast<std::uint8_t>("Ab<&"[x - 2]), ui::kYellow, ui::kMagenta};
  const std::string svg = screenshot::SvgScreen(g, "t");
  // Row 0 all blue; row 1 blue, magenta for the four cells of the word, blue again.
  EXPECT_TRUE(Has(svg, "<rect x=\"0\" y=\"0\" width=\"100\" height=\"20\" fill=\"#0000aa\"/>")) << svg;
  EXPECT_TRUE(Has(svg, "<rect x=\"20\" y=\"20\" width=\"40\" height=\"20\" fill=\"#aa00aa\"/>")) << svg;
  EXPECT_TRUE(Has(svg, "<rect x=\"60\" y=\"20\" width=\"40\" height=\"20\" fill=\"#0000aa\"/>")) << svg;
  // The word at its first cell, stretched over its four cells, its markup characters escaped.
  EXPECT_TRUE(Has(svg, "<text x=\"20\" y=\"35\" fill=\"#ffff55\" textLength=\"40\">Ab&lt;&amp;</text>")) << svg;
}

TEST(SvgScreen, GlyphsOfTheCodePageAndColourChangesSplitWords) {
  ui::CellGrid g(4, 1);
  g.At(0, 0) = {0x11, ui::kBrightWhite, ui::kBlack};  // ◄
  g.At(1, 0) = {'x', ui::kLightCyan, ui::kBlack};
  g.At(2, 0) = {0x10, ui::kBrightWhite, ui::kBlack};  // ►
  const std::string svg = screenshot::SvgScreen(g, "t");
  EXPECT_TRUE(Has(svg, "<text x=\"0\" y=\"15\" fill=\"#ffffff\">\u25c4</text>")) << svg;
  EXPECT_TRUE(Has(svg, "<text x=\"10\" y=\"15\" fill=\"#55ffff\">x</text>")) << svg;
  EXPECT_TRUE(Has(svg, "<text x=\"20\" y=\"15\" fill=\"#ffffff\">\u25ba</text>")) << svg;
}

TEST(SvgScreen, LineCharactersAreStrokesThatMeetAtTheCellsEdges) {
  ui::CellGrid g(3, 1);
  g.At(0, 0) = {0xC4, ui::kBlack, ui::kWhite};  // ─
  g.At(1, 0) = {0xCD, ui::kBlack, ui::kWhite};  // ═
  g.At(2, 0) = {0xDB, ui::kRed, ui::kWhite};    // █
  const std::string svg = screenshot::SvgScreen(g, "t");
  EXPECT_FALSE(Has(svg, "<text")) << svg;
  // One stroke across the first cell at its middle, from each edge to the centre; two across the
  // second, 2 above and below, each arm reaching past the centre so that they join unbroken.
  EXPECT_TRUE(Has(svg, "stroke=\"#000000\" d=\"M0 10L5 10M5 10L10 10M10 8L17 8M10 12L17 12M13 8L20 8M13 12L20 12\""))
      << svg;
  // The full block fills its cell.
  EXPECT_TRUE(Has(svg, "<rect x=\"20\" y=\"0\" width=\"10\" height=\"20\" fill=\"#aa0000\"/>")) << svg;
}

}  // namespace
