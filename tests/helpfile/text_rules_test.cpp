// SPDX-License-Identifier: MIT
// The line rules of the format: which lines are topic markers, and where tabs stop.

#include "helpfile/text_rules.h"

#include <string>
#include <vector>

#include "index_check.h"

namespace helpfile_test {
namespace {

TEST(IsTopicMarker, OnlyTheExactMarkerFromColumnOneWithTrailingSpaces) {
  struct MarkerCase {
    std::string Line;
    bool Marker;
  };
  const std::vector<MarkerCase> cases = {
      {".TOPIC:", true},
      {".TOPIC:   ", true},
      {".TOPIC:" + std::string(500, ' '), true},
      {" .TOPIC:", false},
      {".topic:", false},
      {".Topic:", false},
      {".TOPIC: Intro", false},
      {".TOPIC:\t", false},
      {".TOPIC:  x ", false},
      {".TOPIC", false},
      {"TOPIC:", false},
      {"", false},
      {".TOPIC:\r", false},
      {std::string(".TOPIC:\0", 8), false},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE("\"" + Escaped(c.Line) + "\"");
    EXPECT_EQ(helpfile::IsTopicMarker(c.Line), c.Marker);
  }
}

TEST(ExpandTabs, EachTabMovesToTheNextMultipleOfFourInTheExpandedLine) {
  struct TabCase {
    std::string Line;
    std::string Expanded;
  };
  const std::vector<TabCase> cases = {
      {"\t\tx", "       x"},     // 3 + 4 spaces, x in column 8
      {"a\t\tb", "a      b"},    // a, 2 + 4 spaces, b in column 8
      {"\tx", "   x"},           // p = 1: 3 spaces
      {"abc\tx", "abc    x"},    // p = 4: 4 spaces
      {"abcde\tx", "abcde  x"},  // p = 6: 2 spaces
      {"ab\tx", "ab x"},         // p = 3: 1 space
      {"x\t", "x  "},
      {"\t", "   "},
      {"no tabs", "no tabs"},
      {"", ""},
      {"a\tb\tc\td", "a  b   c   d"},
      {"\x11Link\x10\tz", "\x11Link\x10 z"},  // p = 7: 1 space, z in column 8
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE("\"" + Escaped(c.Line) + "\"");
    EXPECT_EQ(helpfile::ExpandTabs(c.Line), c.Expanded);
  }
}

}  // namespace
}  // namespace helpfile_test
