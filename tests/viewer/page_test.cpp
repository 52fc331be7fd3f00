// SPDX-License-Identifier: MIT
// Showing a topic and painting the page: lookup, tabs, scroll ranges, caption, history, highlight.

#include "viewer_fixture.h"

namespace viewertest {
namespace {

std::vector<std::string> Topic(const std::string& name, std::vector<std::string> body) {
  body.insert(body.begin(), {".TOPIC:", name});
  return body;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(ViewerTest, LinesBeforeTheFirstMarkerAreNeverShown) {
  WriteHelp(2, Concat({{"preamble one", "preamble two"}, Topic("Contents", {"body"})}));
  Start(2);
  EXPECT_EQ(PageText(0), "body");
  EXPECT_FALSE(d->Contains("preamble"));
  EXPECT_EQ(s->Session().Index().Topics[0].LineCount, 2);
}

TEST_F(ViewerTest, TabsExpandToStopsEveryFourColumns) {
  WriteHelp(2, Topic("Contents", {"\t\tx", "a\t\tb", "abc\td"}));
  Start(2);
  EXPECT_EQ(PageText(0), "       x");
  EXPECT_EQ(PageText(1), "a      b");
  EXPECT_EQ(PageText(2), "abc    d");  // a TAB in column 4 is four spaces
}

TEST_F(ViewerTest, ScrollBarRangesFollowTheTopicAndThePage) {
  struct Case {
    int viewer, lines, longest;
    int vMax, hMax;
  };
  // Viewer 2's page: 64 × 17 cells; viewer 1's: 75 × 15 inside its frame.
  const Case cases[] = {
      {2, 10, 20, 1, 1},     {2, 17, 64, 1, 1},   {2, 18, 65, 2, 2},
      {2, 100, 100, 84, 37}, {1, 10, 100, 1, 26}, {1, 40, 75, 26, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "viewer " << c.viewer << ", " << c.lines << " lines, longest " << c.longest);
    std::vector<std::string> body(static_cast<size_t>(c.lines), "x");
    body[0] = std::string(static_cast<size_t>(c.longest), 'w');
    WriteHelp(c.viewer, Topic("Contents", body));
    Start(c.viewer);
    int vMax = 0, hMax = 0, large = 0;
    d->Call([&] {
      vMax = f->Main().vscHelp().Max();
      hMax = f->Main().hscHelp().Max();
      large = f->Main().vscHelp().LargeChange();
    });
    EXPECT_EQ(vMax, c.vMax);
    EXPECT_EQ(hMax, c.hMax);
    EXPECT_EQ(large, c.viewer == 1 ? 15 : 17);  // sizing the window: the page's text rows
    EXPECT_EQ(s->Session().MaxLineLen(), c.longest);
    Show("Contents");
    d->Call([&] { large = f->Main().vscHelp().LargeChange(); });
    EXPECT_EQ(large, c.viewer == 1 ? 15 : 17);  // showing a topic: the page's text rows
    Stop();
  }
}

TEST_F(ViewerTest, LookupIgnoresLetterCaseButNotSpacesAndTakesTheFirstOfEqualNames) {
  WriteHelp(2, Concat({Topic("Contents", {"home"}), Topic("Twin", {"first twin"}), Topic("TWIN", {"second twin"}),
                       Topic(" Spaced ", {"spaced"}), Topic("\u00DCber", {"uber"})}));
  Start(2);
  Show("contents");
  EXPECT_EQ(Caption(), "Help: contents");   // the caption shows the name as asked for
  EXPECT_EQ(History().back(), "Contents");  // the history keeps it as stored
  Show("twin");
  EXPECT_EQ(PageText(0), "first twin");
  Show("\u00FCBER");  // ü and Ü are one letter
  EXPECT_EQ(PageText(0), "uber");
  Show("Spaced");
  EXPECT_TRUE(d->Contains("Help topic 'Spaced' not found."));
  d->PressKey(ui::Key::kEnter);
  EXPECT_EQ(PageText(0), "uber");  // nothing changed
  EXPECT_EQ(History().back(),
            "\x9A"
            "ber");
  Show(" SPACED ");
  EXPECT_EQ(PageText(0), "spaced");
}

TEST_F(ViewerTest, AnEmptyTopicNameIsRefused) {
  WriteHelp(1, Topic("Contents", {"home"}));
  Start(1);
  d->Alt('o');
  Show("");
  EXPECT_TRUE(d->Contains("A ZAVO1 topic must be supplied"));
  d->PressKey(ui::Key::kEnter);
  EXPECT_EQ(History().size(), 1u);
}

TEST_F(ViewerTest, HistoryKeepsTheLastFiftyTopicsAndRepeats) {
  std::vector<std::string> file = Topic("Contents", {"home"});
  for (int i = 1; i <= 60; ++i) file = Concat({file, Topic("T" + std::to_string(i), {"t"})});
  WriteHelp(2, file);
  Start(2);
  Show("Contents");
  EXPECT_EQ(History(), std::vector<std::string>({"Contents", "Contents"}));
  bool backEnabled = false, historyEnabled = true;
  d->Call([&] {
    backEnabled = f->Main().cmdButtonBar(2).Enabled();
    historyEnabled = f->Main().cmdButtonBar(3).Enabled();
  });
  EXPECT_TRUE(backEnabled);
  EXPECT_FALSE(historyEnabled);
  for (int i = 1; i <= 49; ++i) Show("T" + std::to_string(i));
  EXPECT_EQ(s->Session().HistoryCount(), 50);  // the 51st topic shown dropped the oldest entry
  std::vector<std::string> h = History();
  EXPECT_EQ(h.front(), "Contents");
  EXPECT_EQ(h.back(), "T49");
  EXPECT_EQ(h.size(), 50u);
  EXPECT_EQ(h[1], "T1");
}

TEST_F(ViewerTest, ATopicThatIsNotThereLeavesEverythingAsItWas) {
  WriteHelp(2, Concat({Topic("Contents", {"home"}), Topic("A", {"in A"})}));
  Start(2);
  Show("A");
  Show("Nowhere");
  EXPECT_TRUE(d->Contains("Help topic 'Nowhere' not found."));
  d->PressKey(ui::Key::kEnter);
  EXPECT_EQ(Caption(), "Help: A");
  EXPECT_EQ(History(), std::vector<std::string>({"Contents", "A"}));
  EXPECT_EQ(PageText(0), "in A");
}

TEST_F(ViewerTest, PaintingFillsEveryRowAndIgnoresATopBeyondTheLastLine) {
  WriteHelp(2, Topic("Contents", {"one", "two", "three", "four", "five", "0123456789"}));
  Start(2);
  for (int r = 6; r < 17; ++r) EXPECT_EQ(PageRow(r), std::string(64, ' ')) << r;
  d->Call([&] { engine::HelpPaintPage(*s, 3, 1); });
  EXPECT_EQ(PageText(0), "three");
  EXPECT_EQ(PageRow(4), std::string(64, ' '));        // nothing of the earlier page remains
  d->Call([&] { engine::HelpPaintPage(*s, 7, 1); });  // beyond line 6: nothing at all
  EXPECT_EQ(s->Session().TopLine(), 3);
  EXPECT_EQ(PageText(0), "three");
  d->Call([&] { engine::HelpPaintPage(*s, 6, 40); });
  NoCheckAtEnd("a program's HelpPaintPage past the scroll bars' range leaves them behind the page");
  EXPECT_EQ(PageRow(0), std::string(64, ' '));  // ten characters, shown from column 40: all spaces
  EXPECT_EQ(s->Session().TopLine(), 6);
  EXPECT_EQ(s->Session().LeftCol(), 40);
}

TEST_F(ViewerTest, TheSelectedLinkIsDrawnInTheLinkColourClippedToThePage) {
  // A link whose text (6 characters) starts in column 5 of line 1.
  WriteHelp(2, Topic("Contents", {"abc◄Target► and more", "second line"}));
  Start(2);
  struct Case {
    int linkLine, col;
    std::vector<int> litColumns;  // page columns drawn in the link colour
  };
  const Case cases[] = {
      {1, 1, {4, 5, 6, 7, 8, 9}},  // whole text, from page column LinkCol − col
      {1, 8, {0, 1, 2}},           // the last three characters at page columns 0–2
      {1, 11, {}},                 // the link ends at column 10: nothing
      {0, 1, {}},                  // no link selected, whatever LinkText holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "LinkLine " << c.linkLine << ", col " << c.col);
    // Tab selects the link (LinkText "Target", LinkCol 5); showing the topic again clears the
    // selection and keeps LinkText.
    Show("Contents");
    d->PressKey(ui::Key::kTab);
    ASSERT_EQ(Session().LinkText(), "Target");
    ASSERT_EQ(Session().LinkCol(), 5);
    if (c.linkLine == 0) Show("Contents");
    ASSERT_EQ(Session().LinkLine(), c.linkLine);
    d->Call([&] { engine::HelpPaintPage(*s, 1, c.col); });
    std::vector<int> lit;
    for (int x = 0; x < 64; ++x)
      if (PageCell(x, 0).fg == 11) lit.push_back(x);
    EXPECT_EQ(lit, c.litColumns);
    EXPECT_EQ(PageCell(0, 1).fg, 0);  // later rows in the normal colour
  }
}

TEST_F(ViewerTest, ALinkJustPastTheRightEdgeIsNotVisible) {
  std::string line(63, '.');
  WriteHelp(2, Topic("Contents", {line + "◄Far►"}));
  Start(2);
  d->PressKey(ui::Key::kTab);  // selects it, and scrolls to show it
  ASSERT_EQ(Session().LinkLine(), 1);
  ASSERT_EQ(Session().LinkCol(), 65);  // drawn from page column 64, one past the last
  d->Call([&] { engine::HelpPaintPage(*s, 1, 1); });
  for (int x = 0; x < 64; ++x) EXPECT_NE(PageCell(x, 0).fg, 11) << x;
  std::string row = PageRow(0);
  EXPECT_EQ(row.substr(row.size() - 3), "◄");
}

TEST_F(ViewerTest, ATopicWithoutLinesShowsAnEmptyPage) {
  WriteHelp(2, Concat({Topic("Contents", {"◄Empty►"}), {".TOPIC:", "Empty"}}));
  Start(2);
  d->PressKey(ui::Key::kTab);
  d->PressKey(ui::Key::kEnter);
  EXPECT_EQ(Caption(), "Help: Empty");
  for (int r = 0; r < 17; ++r) EXPECT_EQ(PageRow(r), std::string(64, ' '));
  d->PressKey(ui::Key::kTab);
  d->PressKey(ui::Key::kDown);
  ClickPage(0, 0);
  EXPECT_EQ(Caption(), "Help: Empty");
}

// Cut short under the viewer, the file is registered again: the topic shows the lines that are
// left. (A file that can no longer be read at all is in tests/hostile/changed_file_test.cpp.)
TEST_F(ViewerTest, AFileTruncatedAfterStartUpShowsTheLinesThatAreLeft) {
  std::vector<std::string> body(200, "line of the long topic");
  WriteHelp(2, Concat({Topic("Contents", {"◄Long►"}), Topic("Long", body)}));
  Start(2);
  std::filesystem::resize_file("ZAVO2.TXT", 120);
  Show("Long");
  EXPECT_FALSE(d->Contains("Insufficient memory to display Help."));
  EXPECT_EQ(Caption(), "Help: Long");
  EXPECT_EQ(PageText(0), "line of the long topic");
  EXPECT_LT(Session().LineCount(), 200);
  EXPECT_GT(Session().LineCount(), 0);
}

}  // namespace
}  // namespace viewertest
