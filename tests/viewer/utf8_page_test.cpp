// SPDX-License-Identifier: MIT
// The page of a help file written in UTF-8: characters in terminal cells (tabs to stops counted
// in cells, wide characters whole or not at all, combining marks on their character, invalid
// bytes and characters never sent to a terminal as stand-ins), both forms of link markers, the
// caption, the Search list and the Copy box.

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "charset/unicode.h"
#include "forms/find/frm_find_all.h"
#include "forms/help_forms.h"
#include "forms/utils/frm_help_utils.h"
#include "ui/text_layout.h"
#include "viewer_fixture.h"

namespace viewertest {
namespace {

using ui::Key;

// A UTF-8 help file (the bytes as given, not code page 437) with a byte-order mark, so that even
// a file of invalid sequences reads as UTF-8: lines joined with CR LF.
std::string Utf8Help(const std::vector<std::string>& lines) {
  std::string out = "\xEF\xBB\xBF\r\n";
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// Viewer 2's page is 64 cells wide.
constexpr int kPageWidth = 64;

TEST_F(ViewerTest, Utf8LinesAreShownInCells) {
  struct Case {
    const char* what;
    std::string line;   // the topic's one line, UTF-8
    int leftCol;        // the page's first column
    std::string shown;  // the page's first row as UTF-8, trailing spaces dropped
  };
  const std::string wideAtRight = std::string(kPageWidth - 1, 'x') + "漢";
  const Case cases[] = {
      {"accents", "café – naïve ☺", 1, "café – naïve ☺"},
      // A tab in column p takes 4 - p mod 4 cells, as in a code page 437 file, counted in cells.
      {"a tab after a wide character counts its two cells", "漢\tx|a\tb", 1, "漢 x|a b"},
      {"a tab after two wide characters", "漢字\tz", 1, "漢字   z"},
      {"a tab in column 4", "漢é\tz", 1, "漢é    z"},
      {"combining marks stay on their character", "e\u0301t\u0308e\u0301", 1, "e\u0301t\u0308e\u0301"},
      {"a mark at the line's start sits on a space", "\u0301x", 1, " \u0301x"},
      {"an invalid byte is U+FFFD, one cell",
       "a\xFF"
       "b\xC3(c",
       1, "a\uFFFDb\uFFFD(c"},
      {"C0 and DEL are control pictures",
       "a\x01"
       "b\x7F"
       "c\x1B"
       "d",
       1, "a\u2401b\u2421c\u241Bd"},
      {"C1 controls, bidirectional overrides and zero-width characters are stand-ins", "a\u0085b\u202Ec\u2066d\u200Be",
       1, "a\uFFFDb\uFFFDc\uFFFDd\uFFFDe"},
      {"a wide character cut by the right edge is a space", wideAtRight, 1, std::string(kPageWidth - 1, 'x')},
      {"the same line scrolled by one shows it whole", wideAtRight, 2, std::string(kPageWidth - 2, 'x') + "漢"},
      {"a wide character cut by the left edge is a space", "漢ab", 2, " ab"},
      {"scrolled past it", "漢ab", 3, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("ZAVO2.TXT", Utf8Help({".TOPIC:", "Contents", c.line, std::string(100, 'w') + "é"}));
    Start(2);
    ASSERT_EQ(Session().Encoding(), charset::Encoding::kUtf8);
    d->Call([&] { f->Main().hscHelp().SetValue(c.leftCol); });
    ASSERT_EQ(Session().LeftCol(), c.leftCol);
    EXPECT_EQ(PageText(0), c.shown);
    // Every cell of the page is one the terminal can be given: no control code point.
    ui::Rect r = PageRect();
    for (int x = 0; x < r.w; ++x) {
      const ui::Cell cell = d->At(r.x + x, r.y);
      EXPECT_FALSE(cell.cp != 0 && charset::unicode::DrawnAsStandIn(cell.cp)) << "cell " << x;
      for (char32_t m : cell.marks) EXPECT_FALSE(m != 0 && charset::unicode::DrawnAsStandIn(m)) << "cell " << x;
    }
    Stop();
  }
}

TEST_F(ViewerTest, Utf8ScrollRangeCountsCells) {
  // 70 wide characters: 210 bytes, 140 cells.
  std::string wide;
  for (int i = 0; i < 70; ++i) wide += "漢";
  Write("ZAVO2.TXT", Utf8Help({".TOPIC:", "Contents", wide}));
  Start(2);
  EXPECT_EQ(Session().MaxLineLen(), 140);
  EXPECT_EQ(ScrollValue(false), 1);
  int hMax = 0;
  d->Call([&] { hMax = f->Main().hscHelp().Max(); });
  EXPECT_EQ(hMax, 140 - kPageWidth + 1);
  d->Call([&] { f->Main().hscHelp().SetValue(hMax); });
  std::string last;
  for (int i = 0; i < kPageWidth / 2; ++i) last += "漢";
  EXPECT_EQ(PageText(0), last);
}

// A topic with both forms of link, behind wide and accented characters so that bytes and cells
// differ before each.
std::string LinksFile() {
  return Utf8Help({".TOPIC:", "Contents", "漢字 ◄Ünïcode► and ·\x11Other\x10·", ".TOPIC:", "Ünïcode", "über alles",
                   ".TOPIC:", "Other", "other page"});
}

TEST_F(ViewerTest, Utf8LinksOfBothFormsAreWalkedHighlightedAndFollowed) {
  Write("ZAVO2.TXT", LinksFile());
  Start(2);
  // The markers of both forms are drawn as ◄ ►.
  EXPECT_EQ(PageText(0), "漢字 ◄Ünïcode► and ·◄Other►·");
  const int linkColor = s->Options().LinkColor;
  struct Step {
    Key key;
    std::uint8_t mods;
    int firstCell, cells;  // the highlight on the page's first row
    const char* link;
  };
  const Step steps[] = {
      {Key::kTab, ui::kModNone, 6, 7, "Ünïcode"},
      {Key::kTab, ui::kModNone, 21, 5, "Other"},
      {Key::kTab, ui::kModNone, 6, 7, "Ünïcode"},  // round past the last
      {Key::kTab, ui::kShift, 21, 5, "Other"},     // and back
  };
  for (const Step& st : steps) {
    d->PressKey(st.key, st.mods);
    EXPECT_EQ(Session().LinkText(), st.link);
    for (int x = 0; x < 30; ++x) {
      const bool inLink = x >= st.firstCell && x < st.firstCell + st.cells;
      EXPECT_EQ(PageCell(x, 0).fg == linkColor, inLink) << st.link << ", cell " << x;
    }
  }
  d->PressKey(Key::kEnter);
  EXPECT_EQ(PageText(0), "other page");
  d->Call([&] { engine::HelpBack(*s); });
  d->PressKey(Key::kTab);
  d->PressKey(Key::kEnter);
  EXPECT_EQ(PageText(0), "über alles");
  // The caption shows the name in cells too.
  EXPECT_TRUE(d->Contains("Help: Ünïcode"));
}

TEST_F(ViewerTest, Utf8LinkPastThePagesRightEdgeScrollsIntoViewByCells) {
  // 40 wide characters (80 cells, 120 bytes), then the link.
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += "漢";
  Write("ZAVO2.TXT", Utf8Help({".TOPIC:", "Contents", wide + "◄Far►", ".TOPIC:", "Far", "far page"}));
  Start(2);
  d->PressKey(Key::kTab);
  // The link's last cell and its end marker on the page's last cells: from column 22, whose first
  // cell is the right half of a wide character, a space.
  EXPECT_EQ(Session().LeftCol(), 22);
  const std::string row = PageText(0);
  EXPECT_EQ(row.substr(0, 4), " 漢");
  EXPECT_EQ(row.substr(row.size() - std::string("◄Far►").size()), "◄Far►");
  const int linkColor = s->Options().LinkColor;
  for (int x = 58; x < 64; ++x) EXPECT_EQ(PageCell(x, 0).fg == linkColor, x >= 60 && x < 63) << "cell " << x;
  d->PressKey(Key::kEnter);
  EXPECT_EQ(PageText(0), "far page");
}

TEST_F(ViewerTest, Utf8LinksAreFollowedByAClickOnTheirCells) {
  struct Case {
    int cell;
    const char* page;  // the first row after the click; "" = the topic stays
  };
  // A marker is part of its link; the cells between links and after the last are not.
  const Case cases[] = {{4, ""},  {5, "über alles"},  {12, "über alles"}, {13, "über alles"},
                        {14, ""}, {20, "other page"}, {26, "other page"}, {27, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    Write("ZAVO2.TXT", LinksFile());
    Start(2);
    ClickPage(c.cell, 0);
    EXPECT_EQ(PageText(0), *c.page ? std::string(c.page) : "漢字 ◄Ünïcode► and ·◄Other►·");
    Stop();
  }
}

TEST_F(ViewerTest, Utf8FindInThePageMarksTheCellsOfTheMatch) {
  Write("ZAVO2.TXT", Utf8Help({".TOPIC:", "Contents", "漢字 ab ü ab", "ab"}));
  Start(2);
  d->Char('/');
  d->Type("ab");
  // The current match (the first) from cell 5, the other on its line from cell 10, both two
  // cells; nothing else in a match's colour.
  const int current = s->Options().currentMatchBack, other = s->Options().matchBack;
  for (int x = 0; x < 14; ++x) {
    const int bg = PageCell(x, 0).bg;
    const int want = x == 5 || x == 6 ? current : x == 10 || x == 11 ? other : PageCell(13, 0).bg;
    EXPECT_EQ(bg, want) << "cell " << x;
  }
  EXPECT_EQ(PageText(0), "漢字 ab ü ab");
  d->PressKey(Key::kEscape);
}

// A key gives the code page's byte for its character (here é and É); in a UTF-8 file the find
// bar and the find-all dialog hold the character, and letter case is Unicode's.
TEST_F(ViewerTest, Utf8FindTakesTypedCharactersInTheFilesEncoding) {
  Write("ZAVO2.TXT", Utf8Help({".TOPIC:", "Contents", "Été et été", ".TOPIC:", "Autre", "un été"}));
  Start(2);
  d->Char('/');
  d->Type("\x82t\x82");  // été
  const int current = s->Options().currentMatchBack, other = s->Options().matchBack;
  for (int x = 0; x < 10; ++x) {
    const int want = x < 3 ? current : x >= 7 ? other : PageCell(3, 0).bg;
    EXPECT_EQ(PageCell(x, 0).bg, want) << "cell " << x;
  }
  d->PressKey(Key::kEscape);

  d->Char('F');
  d->Type("\x90T\x90");  // ÉTÉ
  d->PressKey(Key::kEnter);
  bool listed = false;
  for (int i = 0; i < 2000 && !listed; ++i) {
    d->Call([&] { listed = f->FindAll().lstResults().ListCount() == 2; });
    if (!listed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(listed) << "both lines found";
  EXPECT_TRUE(d->Contains("Contents ─ line 1: Été et été"));
  EXPECT_TRUE(d->Contains("Autre ─ line 1: un été"));
  d->PressKey(Key::kEscape);
}

TEST_F(ViewerTest, Utf8TopicNamesShowInTheSearchAndHistoryLists) {
  Write("ZAVO2.TXT", LinksFile());
  Start(2);
  d->Char('s');
  EXPECT_TRUE(d->Contains("Ünïcode"));
  EXPECT_TRUE(d->Contains("Contents"));
  d->PressKey(Key::kEscape);
  d->PressKey(Key::kTab);
  d->PressKey(Key::kEnter);
  d->Call([&] { engine::HelpShowTopic(*s, "Other"); });
  ASSERT_FALSE(d->Contains("Ünïcode"));  // neither the page nor the caption shows it now
  d->Char('t');
  EXPECT_TRUE(d->Contains("Ünïcode"));
  d->PressKey(Key::kEscape);
}

// A letter typed in the Search list of a UTF-8 file goes to the names that begin with it, letter
// case folded as the names are sorted; the key gives the code page's byte (here é and É).
TEST_F(ViewerTest, Utf8SearchListJumpsToAFoldedFirstLetter) {
  Write("ZAVO2.TXT", Utf8Help({".TOPIC:", "Contents", "x", ".TOPIC:", "Été", "x", ".TOPIC:", "école", "x",
                               ".TOPIC:", "zèbre", "x"}));
  Start(2);
  d->Char('s');
  auto selected = [&] {
    std::string item;
    d->Call([&] {
      ui::ListBox& l = f->Utils().lstSearch();
      if (l.ListIndex() >= 0) item = l.List(l.ListIndex());
    });
    return item;
  };
  struct Step {
    std::string key;
    const char* want;
  };
  for (const Step& st :
       {Step{"\x82", "école"}, Step{"\x82", "Été"}, Step{"\x90", "école"}, Step{"z", "zèbre"}, Step{"\x82", "école"}}) {
    d->Type(st.key);
    EXPECT_EQ(selected(), st.want) << "after the key " << static_cast<int>(static_cast<unsigned char>(st.key[0]));
  }
  d->PressKey(Key::kEscape);
}

TEST_F(ViewerTest, Utf8CopyBoxMovesByCharactersAndTheClipboardGetsUtf8) {
  Write("ZAVO2.TXT", Utf8Help({".TOPIC:", "Contents", "a漢e\u0301b ◄Other►", ".TOPIC:", "Other", "x"}));
  Start(2);
  d->Char('p');
  ASSERT_TRUE(d->Contains("a漢e\u0301b ◄Other►"));
  struct Case {
    int rights;    // Right presses from the start
    int selected;  // then Shift+Right presses
    const char* copied;
  };
  const Case cases[] = {{0, 1, "a"}, {1, 1, "漢"}, {2, 1, "e\u0301"}, {1, 3, "漢e\u0301b"}, {5, 7, "◄Other►"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copied);
    d->Call([&] { f->Utils().txtCopyArea().SetSelStart(0); });
    for (int i = 0; i < c.rights; ++i) d->PressKey(Key::kRight);
    for (int i = 0; i < c.selected; ++i) d->PressKey(Key::kRight, ui::kShift);
    std::string sel;
    d->Call([&] { sel = ui::TextAsUtf8(f->Utils().txtCopyArea().SelText(), charset::Encoding::kUtf8); });
    EXPECT_EQ(sel, c.copied);
  }
  // The caret stands after the wide character: two cells on from the box's first.
  d->Call([&] { f->Utils().txtCopyArea().SetSelStart(0); });
  std::optional<std::pair<int, int>> before, after;
  d->Call([&] { before = f->Utils().txtCopyArea().Caret(); });
  d->PressKey(Key::kRight);
  d->PressKey(Key::kRight);
  d->Call([&] { after = f->Utils().txtCopyArea().Caret(); });
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->first - before->first, 3);
  // Back one character, then the wide character selected whole and copied.
  d->PressKey(Key::kLeft);
  d->PressKey(Key::kRight, ui::kShift);
  d->PressKey(Key::kEnter);  // Copy
  EXPECT_EQ(d->Clipboard(), "漢");
  ASSERT_FALSE(d->Backend().exported.empty());
  EXPECT_EQ(d->Backend().exported.back(), "漢");
  // Nothing selected: the whole topic, its link markers as ◄ ►, in UTF-8.
  d->Char('p');
  d->PressKey(Key::kEnter);
  EXPECT_EQ(d->Clipboard(), "a漢e\u0301b ◄Other►\r");
}

TEST_F(ViewerTest, ThePrintBarPrintsInTheFilesEncoding) {
  struct Case {
    std::string file;
    charset::Encoding encoding;
    std::string printed;
  };
  const Case cases[] = {
      {Utf8Help({".TOPIC:", "Contents", "漢 ◄Other►", ".TOPIC:", "Other", "x"}), charset::Encoding::kUtf8,
       "漢 ◄Other►\r"},
      {".TOPIC:\r\nContents\r\ncaf\x82\r\n", charset::Encoding::kCp437, "caf\x82\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(charset::EncodingName(c.encoding));
    Write("ZAVO2.TXT", c.file);
    Start(2);
    d->Char('p');
    d->Alt('i');
    ASSERT_EQ(d->Backend().printed.size(), 1u);
    EXPECT_EQ(d->Backend().printed[0], c.printed);
    ASSERT_EQ(d->Backend().printedEncodings.size(), 1u);
    EXPECT_EQ(d->Backend().printedEncodings[0], c.encoding);
    d->PressKey(Key::kEscape);
    Stop();
  }
}

// C1 controls (U+009B is CSI to some terminals), bidirectional overrides and isolates and C0
// controls reach the clipboard as the stand-ins the page draws for them, never as themselves: the
// text copied is the text read, and pasting it elsewhere cannot act on a terminal.
TEST_F(ViewerTest, CopyPutsThePagesStandInsOnTheClipboard) {
  const std::string line = "x\u009B[31my\u0085z\u202Eabc\u2066w\x01v\x7F ◄Other►";
  const std::string shown = "x\uFFFD[31my\uFFFDz\uFFFDabc\uFFFDw\u2401v\u2421 ◄Other►";
  Write("ZAVO2.TXT", Utf8Help({".TOPIC:", "Contents", line, ".TOPIC:", "Other", "x"}));
  Start(2);
  ASSERT_EQ(Session().Encoding(), charset::Encoding::kUtf8);
  EXPECT_EQ(PageText(0), shown);
  d->Char('p');
  d->PressKey(Key::kEnter);  // Copy, nothing selected: the whole topic
  EXPECT_EQ(d->Clipboard(), shown + "\r");
  ASSERT_FALSE(d->Backend().exported.empty());
  EXPECT_EQ(d->Backend().exported.back(), shown + "\r");
  // The Print bar hands the printer the same text.
  d->Char('p');
  d->Alt('i');
  ASSERT_EQ(d->Backend().printed.size(), 1u);
  EXPECT_EQ(d->Backend().printed[0], shown + "\r");
  d->PressKey(Key::kEscape);
}

// A message that quotes a topic's name shows it as the help file spells it, one that quotes a
// path as the locale does (here UTF-8): neither is drawn byte by byte as code page 437, and the
// box is as wide as the text's cells.
TEST(Utf8Messages, NamesAndPathsAreShownAsTheyAreSpelt) {
  // A UTF-8 locale for the test, whatever the run's is; the old one back at its end.
  struct Utf8Locale {
    std::optional<std::string> old;
    Utf8Locale() {
      if (const char* l = std::getenv("LC_ALL")) old = l;
      setenv("LC_ALL", "C.UTF-8", 1);
    }
    ~Utf8Locale() {
      if (old)
        setenv("LC_ALL", old->c_str(), 1);
      else
        unsetenv("LC_ALL");
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;
  } locale;
  testutil::TempDir files;
  const std::string gone = (files.path() / "Größe" / "ZAVO2.TXT").string();
  const std::string noHelp = files.Write("Grüße.txt", "no topic in here, ä\r\n");
  struct Case {
    const char* what;
    engine::StartOptions start;
    bool clickLink;
    std::string message;
  };
  const Case cases[] = {
      {"a link to a missing topic", {}, true, "Help topic 'Fehlerhäft' not found."},
      {"--topic", {.topic = "Nöpe"}, false, "Help topic 'Nöpe' not found."},
      {"a missing file", {.file = gone}, false, "Help file " + gone + " not found."},
      {"no help file", {.file = noHelp}, false, noHelp + " is not a valid Help file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testutil::ViewerSession v(2, Utf8Help({".TOPIC:", "Contents", "see ◄Fehlerhäft►", ".TOPIC:", "Größe", "g"}), 80, 25,
                              c.start);
    if (c.clickLink) v.ClickPage(5, 0);
    ASSERT_TRUE(v.MessageBoxActive());
    std::pair<int, int> at = v.Driver().Find(c.message);
    ASSERT_GE(at.first, 0) << v.Driver().Screen();
    // Two cells of margin, then the box's right edge.
    const int cells = ui::TextCellCount(c.message, charset::Encoding::kUtf8);
    EXPECT_EQ(v.Driver().Text(at.first - 3, at.second, cells + 6, 1), "║  " + c.message + "  ║");
    v.DismissMessages();
  }
}

TEST_F(ViewerTest, Cp437FilesKeepTheirBytesOnTheClipboard) {
  Write("ZAVO2.TXT", ".TOPIC:\r\nContents\r\ncaf\x82 \x11Other\x10\r\n.TOPIC:\r\nOther\r\nx\r\n");
  Start(2);
  ASSERT_EQ(Session().Encoding(), charset::Encoding::kCp437);
  EXPECT_EQ(PageText(0), "café ◄Other►");
  d->Char('p');
  d->PressKey(Key::kEnter);
  EXPECT_EQ(d->Clipboard(), "caf\x82 \x11Other\x10\r");
}

}  // namespace
}  // namespace viewertest
