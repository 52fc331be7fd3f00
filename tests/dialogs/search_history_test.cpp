// SPDX-License-Identifier: MIT
// The Search and History modes of the utility dialog, and the buttons that open them.

#include "dialogs_fixture.h"

namespace viewertest {
namespace {

using ui::Key;

TEST_F(DialogTest, SearchListsEveryTopicSortedWithTheFirstSelectedAndEnterShowsIt) {
  StartViewer();
  d->Char('s');
  ASSERT_TRUE(DialogShown());
  EXPECT_EQ(DialogRect(), (ui::Rect{12, 2, 55, 21}));  // centred at its design size
  EXPECT_TRUE(d->Contains("Select topic to display:"));
  int selected = -1;
  EXPECT_EQ(Items(&forms::FrmHelpUtils::lstSearch, &selected),
            (std::vector<std::string>{"a", "B", "C", "Contents", "Twin", "Twin"}));
  EXPECT_EQ(selected, 0);
  // The list on the screen, first row in the selection colours.
  auto [x, y] = d->Find("a ");
  ASSERT_GE(x, 0);
  EXPECT_EQ(d->At(x, y).bg, d->App().Setting(ui::kSetSelectionBack));
  d->PressKey(Key::kDown);
  d->PressKey(Key::kEnter);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Caption(), "Help: B");
  EXPECT_EQ(PageText(0), "This is B.");
}

TEST_F(DialogTest, SearchCancelledByCancelEscapeOrTheCloseBoxShowsNothingNew) {
  struct Case {
    const char* how;
    std::function<void(DialogTest&)> act;
  };
  const Case cases[] = {
      {"Cancel", [](DialogTest& t) { t.d->Alt('e'); }},
      {"Escape", [](DialogTest& t) { t.d->PressKey(Key::kEscape); }},
      {"close box", [](DialogTest& t) { t.d->Click(t.DialogRect().x + 2, t.DialogRect().y); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    StartViewer();
    d->Char('s');
    d->PressKey(Key::kDown);
    c.act(*this);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Caption(), "Help: Contents");
    EXPECT_EQ(History().size(), 1u);
    ui::Control* focus = nullptr;
    d->Call([&] { focus = f->Main().ActiveControl(); });
    EXPECT_EQ(focus, &f->Main().pctBackground());
    Stop();
  }
}

TEST_F(DialogTest, SearchBuildsItsListAfreshAndEqualNamesShowTheFirst) {
  StartViewer();
  d->Char('s');
  d->PressKey(Key::kEnd);  // the second "Twin"
  d->PressKey(Key::kEnter);
  EXPECT_EQ(PageText(0), "first twin");
  d->Char('S');
  EXPECT_EQ(Items(&forms::FrmHelpUtils::lstSearch).size(), 6u);  // not twelve
  d->PressKey(Key::kEscape);
  d->Alt('s');  // the button's access key opens it too
  EXPECT_TRUE(DialogShown());
}

TEST_F(DialogTest, ASearchAfterACopyStartsFromTheDesign) {
  StartViewer();
  d->Char('p');
  d->PressKey(Key::kEscape);
  d->Char('s');
  EXPECT_EQ(DialogRect().w, 55);
  std::string caption, ok;
  int okLeft = 0;
  bool listShown = false, textShown = true;
  d->Call([&] {
    caption = f->Utils().Caption();
    ok = f->Utils().cmdOK().Caption();
    okLeft = f->Utils().cmdOK().Left();
    listShown = f->Utils().lstSearch().Visible();
    textShown = f->Utils().txtCopyArea().Visible();
  });
  EXPECT_EQ(caption, "Search");
  EXPECT_EQ(ok, "&OK");
  EXPECT_EQ(okLeft, 40);
  EXPECT_TRUE(listShown);
  EXPECT_FALSE(textShown);
}

TEST_F(DialogTest, HistoryListsNewestFirstWithThePreviousTopicSelected) {
  StartViewer();
  Show("A");
  Show("Contents");
  d->Char('t');
  int selected = -1;
  EXPECT_EQ(Items(&forms::FrmHelpUtils::lstHistory, &selected),
            (std::vector<std::string>{"Contents", "a", "Contents"}));
  EXPECT_EQ(selected, 1);
  std::string caption;
  d->Call([&] { caption = f->Utils().Caption(); });
  EXPECT_EQ(caption, "History");
  d->PressKey(Key::kEnter);
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "a", "Contents", "a"}));
  EXPECT_EQ(Caption(), "Help: a");
}

TEST_F(DialogTest, ADoubleClickOnAHistoryEntryShowsIt) {
  StartViewer();
  Show("B");
  Show("C");
  d->PressKey(Key::kF4, 0);  // nothing: F4 alone is no window key
  d->Char('T');
  int x = -1, y = -1;
  for (int row = 0; row < 25 && x < 0; ++row) {
    std::string bytes = d->RowBytes(row);
    size_t at = bytes.find("Contents");
    if (at != std::string::npos && static_cast<int>(at) > DialogRect().x) {
      x = static_cast<int>(at);
      y = row;
    }
  }
  ASSERT_GE(x, 0);
  d->DoubleClick(x, y);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Caption(), "Help: Contents");
  EXPECT_EQ(History().back(), "Contents");
  EXPECT_EQ(History().size(), 4u);
}

TEST_F(DialogTest, HistoryWithFiftyEntriesListsFiftyAndChoosingDropsTheOldest) {
  StartViewer();
  for (int i = 0; i < 49; ++i) Show(i % 2 ? "A" : "B");
  EXPECT_EQ(s->Session().HistoryCount(), 50);
  d->Char('t');
  EXPECT_EQ(Items(&forms::FrmHelpUtils::lstHistory).size(), 50u);
  d->PressKey(Key::kEnter);
  EXPECT_EQ(s->Session().HistoryCount(), 50);
  EXPECT_EQ(History().front(), "B");
}

TEST_F(DialogTest, BackWalksDownTheHistoryDroppingEntries) {
  StartViewer();
  Show("A");
  Show("B");
  d->Char('b');
  EXPECT_EQ(Caption(), "Help: a");
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "a"}));
  d->Alt('b');  // the Back button's access key
  EXPECT_EQ(Caption(), "Help: Contents");
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents"}));
  bool back = true, history = true;
  d->Call([&] {
    back = f->Main().cmdButtonBar(2).Enabled();
    history = f->Main().cmdButtonBar(3).Enabled();
  });
  EXPECT_FALSE(back);
  EXPECT_FALSE(history);
  d->Char('t');  // History is disabled: nothing opens
  EXPECT_FALSE(DialogShown());
}

TEST_F(DialogTest, AFailedBackKeepsTheShortenedCount) {
  StartViewer();
  Show("A");
  std::filesystem::remove("ZAVO2.TXT");  // the file stays open: Back still works
  d->Char('b');
  EXPECT_EQ(Caption(), "Help: Contents");
  // Back with a file that can no longer be read (emptied under the viewer): registering it again
  // fails before Back drops anything; the message says so and the window closes. (Back's own
  // failure after dropping both entries is the session test AFailedBackKeepsTheShortenedHistory.)
  Stop();
  StartViewer();
  Show("A");
  std::filesystem::resize_file("ZAVO2.TXT", 0);
  d->Char('b');
  EXPECT_TRUE(d->Contains("Insufficient memory to display Help."));
  int count = -1;
  d->Call([&] { count = Session().HistoryCount(); });
  EXPECT_EQ(count, 2);
  d->PressKey(Key::kEnter);
  EXPECT_TRUE(d->WaitFinished());
}

}  // namespace
}  // namespace viewertest
