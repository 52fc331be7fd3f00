// SPDX-License-Identifier: MIT
// Lines wrapped at the page's width: the rows each line takes, and the position, the link walk,
// clicks and the find's match counted in those rows.

#include <memory>
#include <string>
#include <vector>

#include "helpfile/text_pattern.h"
#include "session_fixture.h"

namespace sessiontest {
namespace {

using Link = engine::HelpSession::LinkResult;
using Click = engine::HelpSession::ClickResult;

// The bytes each row of the topic shows, found through the rows' cells.
std::vector<std::string> RowTexts(const engine::HelpSession& s) {
  std::vector<std::string> texts;
  for (std::int32_t r = 1; r <= s.RowCount(); ++r) {
    const engine::DisplayRow row = s.Row(r);
    const std::string_view line = s.Lines()[static_cast<std::size_t>(row.line)];
    const std::int64_t from = s.ByteColumn(row.line, row.col);
    const std::int64_t to = s.ByteColumn(row.line, static_cast<std::int64_t>(row.col) + row.cells);
    texts.emplace_back(line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from)));
  }
  return texts;
}

TEST_F(SessionTest, LinesWrapAtTheWidthAtASpaceWhereThereIsOne) {
  struct Case {
    const char* what;
    std::string line;  // a file of one topic of this line (UTF-8 when it holds more than ASCII)
    std::int32_t width;
    std::vector<std::string> rows;
    std::vector<std::int32_t> cells;  // each row's cells
  };
  const Case cases[] = {
      {"a line that fits is one row", "short", 10, {"short"}, {5}},
      {"an empty line is one empty row", "", 10, {""}, {0}},
      {"after the last space that fits", "the quick brown fox", 10, {"the quick ", "brown fox"}, {10, 9}},
      {"a line exactly as wide as the page", "0123456789", 10, {"0123456789"}, {10}},
      {"a space that does not fit ends the row and is not shown", "aaaa bbbb", 4, {"aaaa", "bbbb"}, {4, 4}},
      {"no row starts with the spaces of a break", "aaaa   bbbb", 5, {"aaaa ", "bbbb"}, {5, 4}},
      {"a word longer than the page breaks in its middle",
       "abcdefghijklmno",
       6,
       {"abcdef", "ghijkl", "mno"},
       {6, 6, 3}},
      {"an indentation is no place to break", "  abcdef", 4, {"  ab", "cdef"}, {4, 4}},
      {"a link's text breaks at its space",
       "see \x11Two words\x10 end",
       10,
       {"see \x11Two ", "words\x10 end"},
       {9, 10}},
      {"wide characters count two cells and never split",
       "日本語テキスト",
       5,
       {"日本", "語テ", "キス", "ト"},
       {4, 4, 4, 2}},
      {"a wide character that does not fit goes to the next row", "ab日本", 3, {"ab", "日", "本"}, {2, 2, 2}},
      {"accents are one cell each", "café naïve olé", 6, {"café ", "naïve ", "olé"}, {5, 6, 3}},
      // The tab after "ab é" is three spaces: two end the row, the third does not fit.
      {"a tab is the spaces it takes to its stop", "ab é\tef", 6, {"ab é  ", "ef"}, {6, 2}},
      {"a width of one cell", "abc", 1, {"a", "b", "c"}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": '" + c.line + "' at " + std::to_string(c.width));
    testutil::TempDir dir;
    const std::string path = dir.Write("HELP.TXT", HelpBytes({{"Contents", {c.line}}}));
    engine::HelpSession session;
    ASSERT_EQ(session.Open(path, path), helpfile::HelpFile::Status::kOk);
    ASSERT_EQ(session.ShowTopic("Contents"), engine::HelpSession::ShowResult::kShown);
    EXPECT_EQ(session.RowCount(), 1);
    session.SetWrapWidth(c.width);
    EXPECT_EQ(RowTexts(session), c.rows);
    std::vector<std::int32_t> cells;
    for (std::int32_t r = 1; r <= session.RowCount(); ++r) {
      EXPECT_EQ(session.Row(r).line, 1);
      cells.push_back(session.Row(r).cells);
    }
    EXPECT_EQ(cells, c.cells);
    // Unwrapped again, the line is one row, shown from the page's first column.
    session.SetWrapWidth(0);
    EXPECT_EQ(session.RowCount(), 1);
    EXPECT_EQ(session.Row(1).col, 1);
  }
}

// Three lines on a page 10 wide: the third takes two rows, its link split over them.
//   1 first
//   2 second
//   3 see ◄Two      (9 cells)
//   4 words► end
class WrappedLinkTest : public SessionTest {
 protected:
  void SetUp() override {
    Open({{"Contents", {"first", "second", "see \x11Two words\x10 end"}}, {"Two words", {"there"}}});
    ASSERT_EQ(session_.ShowTopic("Contents"), engine::HelpSession::ShowResult::kShown);
    session_.SetWrapWidth(10);
  }
};

TEST_F(WrappedLinkTest, TheRowsAreCountedAndTheTopRowKeepsItsLine) {
  EXPECT_EQ(session_.RowCount(), 4);
  EXPECT_EQ(session_.LastTopLine(2), 3);
  EXPECT_EQ(session_.LastLeftCol(5), 1);  // wrapped lines all fit: no scrolling sideways
  ASSERT_TRUE(session_.ScrollTo(4, 1));
  EXPECT_EQ(session_.TopRowLine(), 3);
  EXPECT_EQ(session_.RowOf(3, 1), 3);
  EXPECT_EQ(session_.RowOf(3, 9), 3);
  EXPECT_EQ(session_.RowOf(3, 10), 4);  // "words" starts in byte 10 of the line
  // Unwrapped, the top row is the line's own; narrower, the line's first row.
  session_.SetWrapWidth(0);
  EXPECT_EQ(session_.TopLine(), 3);
  EXPECT_EQ(session_.LastLeftCol(5), session_.MaxLineLen() - 5 + 1);
  session_.SetWrapWidth(4);
  EXPECT_EQ(session_.TopRowLine(), 3);
  EXPECT_EQ(session_.TopLine(), 5);  // "firs", "t", "seco", "nd", then line 3
}

TEST_F(WrappedLinkTest, AReloadKeepsThePlaceOfTheTopRowInItsLine) {
  ASSERT_TRUE(session_.ScrollTo(4, 1));  // "words► end", line 3's second row
  // The first line grows to two rows: the top row's place is a row further down now.
  dir_.Write("HELP.TXT",
             HelpBytes({{"Contents",
                         {"first and longer", "second", "see \x11Two words\x10 end", "more", "lines", "to", "scroll"}},
                        {"Two words", {"there"}}}));
  ASSERT_EQ(session_.Reload({10, 2}), engine::HelpSession::ReloadResult::kKept);
  EXPECT_EQ(session_.RowCount(), 9);
  EXPECT_EQ(session_.TopLine(), 5);
  EXPECT_EQ(session_.TopRowLine(), 3);
  EXPECT_EQ(session_.Row(5).col, 10);
}

TEST_F(WrappedLinkTest, TabBringsBothRowsOfASplitLinkOnThePage) {
  ASSERT_EQ(session_.SelectLink(false, {10, 2}), Link::kSelected);
  EXPECT_EQ(session_.LinkText(), "Two words");
  EXPECT_EQ(session_.LinkLine(), 3);
  EXPECT_EQ(session_.LinkCol(), 6);
  EXPECT_EQ(session_.TopLine(), 3);  // rows 3 and 4 on a page of two
  EXPECT_EQ(session_.LeftCol(), 1);
  // On a page of one row, its first row.
  ASSERT_TRUE(session_.ScrollTo(1, 1));
  ASSERT_EQ(session_.SelectLink(true, {10, 1}), Link::kSelected);
  EXPECT_EQ(session_.TopLine(), 3);
}

TEST_F(WrappedLinkTest, AClickOnEitherRowOfTheLinkFindsIt) {
  ASSERT_TRUE(session_.ScrollTo(3, 1));
  struct Case {
    int x, y;
    Click result;
    const char* linkText;
  };
  const Case cases[] = {
      {6, 0, Click::kLink, "Two words"},     // "Two" on the first row
      {2, 1, Click::kLink, "Two words"},     // "words" on the second
      {5, 1, Click::kLink, "Two words"},     // its end marker
      {9, 0, Click::kNoLink, ""},            // past the first row's end: not the second row's "w"
      {8, 1, Click::kNoLink, ""},            // "end"
      {0, 2, Click::kNothing, "Two words"},  // below the last row: LinkText stays as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    session_.LinkAt(0, 0);  // "see": no link, LinkText empty
    if (c.result == Click::kNothing) session_.LinkAt(6, 0);
    EXPECT_EQ(session_.LinkAt(c.x, c.y), c.result);
    EXPECT_EQ(session_.LinkText(), c.linkText);
  }
}

TEST_F(WrappedLinkTest, AMatchOnALaterRowOfItsLineIsBroughtOnThePage) {
  helpfile::PatternOptions options;
  session_.SetFindPattern(
      std::make_shared<const helpfile::TextPattern>(helpfile::TextPattern::Compile("end", options)));
  ASSERT_EQ(session_.FindFrom(1, 1, false, {10, 1}), engine::HelpSession::FindResult::kFound);
  EXPECT_EQ(session_.CurrentMatch(), (engine::HelpSession::FindMatch{3, 17, 3}));
  EXPECT_EQ(session_.TopLine(), 4);  // the row of "end"
  EXPECT_EQ(session_.LeftCol(), 1);
}

}  // namespace
}  // namespace sessiontest
