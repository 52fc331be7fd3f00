// SPDX-License-Identifier: MIT
// A UTF-8 topic's lines as the page holds them: link markers written as characters become the
// marker bytes, tabs run to stops counted in cells, and the longest line is measured in cells.

#include <gtest/gtest.h>

#include <string>

#include "helpfile/topic_text.h"

namespace helpfile {
namespace {

TEST(TopicTextUtf8, LinesAreFoldedExpandedInCellsAndMeasuredInCells) {
  struct Case {
    const char* what;
    std::string line;  // as the file holds it
    std::string held;  // as the topic holds it
    int cells;         // MaxLineLen of a topic of this line alone
  };
  const Case cases[] = {
      {"plain ASCII", "abc", "abc", 3},
      {"the character markers become the marker bytes", "a\u25C4Name\u25BAb",
       "a\x11Name\x10"
       "b",
       8},
      {"the byte markers stay", "\x11Name\x10", "\x11Name\x10", 6},
      // A tab in column p takes 4 - p mod 4 cells, as in a code page 437 file, counted in cells.
      {"a tab after a wide character counts two cells", "\u6F22\tx", "\u6F22 x", 4},
      {"a tab after a combining mark counts its base", "e\u0301\tx", "e\u0301  x", 4},
      {"a tab after an invalid byte counts one cell", "\xFF\tx", "\xFF  x", 4},
      {"a tab in column 4 takes four cells", "\u6F22\u00E9\tx", "\u6F22\u00E9    x", 8},
      {"a character sharing the markers' first byte is kept", "\u2500\u25C5", "\u2500\u25C5", 2},
      {"a marker cut by the line's end is kept", "a\xE2\x97", "a\xE2\x97", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TopicText text;
    text.SetEncoding(charset::Encoding::kUtf8);
    text.AppendLine(c.line);
    ASSERT_EQ(text.LineCount(), 1u);
    EXPECT_EQ(text.Line(0), c.held);
    EXPECT_EQ(text.MaxLineLen(), c.cells);
  }
}

TEST(TopicTextUtf8, Cp437LinesStayBytes) {
  TopicText text;
  text.AppendLine("\xE2\x97\x84\tx");  // three CP437 glyphs, then a tab in column 4
  EXPECT_EQ(text.Line(0), "\xE2\x97\x84    x");
  EXPECT_EQ(text.MaxLineLen(), 8);
}

}  // namespace
}  // namespace helpfile
