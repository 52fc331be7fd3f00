// SPDX-License-Identifier: MIT
// The forms runtime driven as a program drives it: loading, modal dialogs, unloading, focus and keys.

#include <gtest/gtest.h>

#include "test_forms.h"
#include "ui/headless.h"

namespace uitest {
namespace {

// A program with the main-like window shown; the test acts through the driver.
struct Program {
  HeadlessDriver d{80, 25};
  // Both pointers refer to forms that live inside the lambda given to Start. They are valid only
  // while Execute runs and are null once it has returned.
  MainLike* main = nullptr;
  DialogLike* dlg = nullptr;
  // Stays -1 until Execute returns. It is copied out because the form's own counter goes away with
  // the form.
  int unloadRequestsAtExit = -1;

  Program() {
    d.Start([this](Application& app) {
      MainLike m(app);
      DialogLike g(app);
      main = &m;
      dlg = &g;
      app.Execute([&] { m.Show(); });
      unloadRequestsAtExit = m.unloadRequests;
      main = nullptr;
      dlg = nullptr;
    });
  }
};

TEST(FormLifetime, LoadsOnFirstUseAndStartsFromItsDesignOnEveryLoad) {
  Program p;
  int loadsBefore = -1, loadsAfter = -1;
  std::string caption;
  int left = 0;
  std::string pageRow;
  p.d.Call([&] {
    DialogLike& g = *p.dlg;
    // Asking Loaded() must not itself load the form, or the first expectation below would see 1.
    loadsBefore = g.Loaded() ? 1 : 0;
    g.SetCaption("Changed");  // first use: loads
    g.SetLeft(3);
    g.strip->Print("printed");
    g.Unload();
    caption = g.Caption();  // loads again, from the design
    left = g.Left();
    pageRow = g.strip->Buffer().RowText(0);
    loadsAfter = g.Loaded() ? 1 : 0;
    g.Unload();
  });
  EXPECT_EQ(loadsBefore, 0);
  EXPECT_EQ(loadsAfter, 1);
  EXPECT_EQ(caption, "Search");
  EXPECT_EQ(left, 10);
  // The strip's first row is blank again: the printed text went with the unloaded form, as did the
  // caption and the position.
  EXPECT_EQ(pageRow, std::string(51, ' '));
}

TEST(FormLifetime, LoadEventRaisedOncePerLoad) {
  Program p;
  int loads = 0;
  p.d.Call([&] {
    MainLike& m = *p.main;
    // Counting from here separates loads caused by the two reads from the one that Show already
    // caused.
    int before = m.loads;
    m.Caption();
    m.page->ScaleWidth();
    loads = m.loads - before;
  });
  EXPECT_EQ(loads, 0);  // already loaded by Show
  EXPECT_EQ(p.main->loads, 1);
}

// Call returns while Show(true) is still waiting inside it, which is why `returned` is false at
// first. The action then ends the dialog, and the rest of the lambda runs and fills in the tag.
// The lambda captures by reference, so `returned` and `tag` must stay in scope until after the
// action.
TEST(ModalDialog, ShowReturnsWhenTheDialogIsHiddenAndTheCallerReadsItsTag) {
  struct Case {
    const char* name;
    std::function<void(HeadlessDriver&)> act;
    std::string tag;
  };
  std::vector<Case> cases = {
      {"Enter presses the default button", [](HeadlessDriver& d) { d.PressKey(Key::kEnter); }, "ok"},
      {"Escape presses the cancel button", [](HeadlessDriver& d) { d.PressKey(Key::kEscape); }, ""},
      {"Alt+O is the OK button's access key", [](HeadlessDriver& d) { d.Alt('o'); }, "ok"},
      {"the close box unloads; the tag reads as designed", [](HeadlessDriver& d) { d.Click(13, 2); }, ""},
      {"Alt+F4 closes as the close box does", [](HeadlessDriver& d) { d.PressKey(Key::kF4, kAlt); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    bool returned = false;
    std::string tag = "unset";
    p.d.Call([&] {
      // Differs from each expected tag. After the close box has unloaded the dialog, Tag() loads
      // it again and reads the empty design value instead of this one.
      p.dlg->SetTag("before");
      // Places the dialog at column 12, row 2, so that its close box lies under the click at (13,
      // 2) in the table.
      p.dlg->SetLeft(12);
      p.dlg->SetTop(2);
      p.dlg->Show(true);
      returned = true;
      tag = p.dlg->Tag();
      // Reading the tag may have loaded the dialog again; this leaves it unloaded in every case.
      p.dlg->Unload();
    });
    EXPECT_FALSE(returned);
    EXPECT_TRUE(p.d.Contains("Select topic to display:"));
    c.act(p.d);
    EXPECT_TRUE(returned);
    EXPECT_EQ(tag, c.tag);
    EXPECT_FALSE(p.d.Contains("Select topic to display:"));
  }
}

TEST(ModalDialog, KeysAndClicksOutsideTheDialogDoNotReachOtherWindows) {
  Program p;
  p.d.Call([&] { p.dlg->Show(true); });
  // Taken with the dialog already open, so the difference below counts the refused click alone.
  int beeps = p.d.Backend().beeps;
  p.d.Click(5, 4);  // the main window's Contents button, beneath the dialog's left edge
  EXPECT_TRUE(p.main->clicks.empty());
  EXPECT_EQ(p.d.Backend().beeps, beeps + 1);
  p.d.Char('c');
  EXPECT_TRUE(p.main->keyPresses.empty());
  p.d.PressKey(Key::kEscape);
  // The same key as before, now with the dialog gone: it arrives once, so it was the dialog that
  // held back the first one.
  p.d.Char('c');
  EXPECT_EQ(p.main->keyPresses, std::vector<int>({'c'}));
}

TEST(Unloading, ACancelledUnloadKeepsTheFormLoadedAndTheProgramRunning) {
  Program p;
  p.main->cancelUnload = true;
  p.d.Click(3, 2);  // close box
  EXPECT_EQ(p.main->unloadRequests, 1);
  EXPECT_FALSE(p.d.Finished());
  // Both start as the opposite of what is expected, so a Call that did not run would fail the
  // test.
  bool loaded = false, visible = true;
  p.d.Call([&] {
    loaded = p.main->Loaded();
    visible = p.main->Visible();
  });
  EXPECT_TRUE(loaded);
  // A refused unload still hides the window: the form stays loaded but is no longer on the screen.
  EXPECT_FALSE(visible);
  EXPECT_FALSE(p.d.Contains("Main"));

  p.main->cancelUnload = false;
  // The window is hidden at this point and has to be shown again before Alt+F4 can close it.
  p.d.Call([&] { p.main->Show(); });
  p.d.PressKey(Key::kF4, kAlt);
  EXPECT_TRUE(p.d.WaitFinished());  // no form is loaded any more: the program ends
}

TEST(Unloading, CtrlCUnloadsEveryFormAndEndsTheProgram) {
  Program p;
  p.d.Call([&] { p.dlg->Show(true); });
  // Read before Quit, because `main` is null once the program has ended; the final count comes
  // from unloadRequestsAtExit.
  int requests = p.main->unloadRequests;
  p.d.Quit();
  EXPECT_TRUE(p.d.WaitFinished());
  // The main form is asked exactly once, even though a modal dialog was open.
  EXPECT_EQ(p.unloadRequestsAtExit, requests + 1);
}

TEST(ScrollBar, ProgramSetValueRaisesChangeAtOnceAndOnlyOnARealChange) {
  Program p;
  std::vector<int> seenInside;
  p.d.Call([&] {
    ScrollBar& v = *p.main->vsc;
    v.SetValue(5);
    seenInside = p.main->vChanges;  // raised inside the call
    v.SetValue(5);                  // no change: no event
    v.SetMax(3);                    // moves Value into range: Change
    v.SetMin(1);                    // no move
    v.SetValue(100);                // clamped to Max 3: no change
    v.SetValue(-4);                 // clamped to Min 1
  });
  EXPECT_EQ(seenInside, std::vector<int>({5}));
  // Six calls give three events: 0 to 5, 5 to 3 by the new maximum, and 3 to 1 by the clamped -4.
  EXPECT_EQ(p.main->vChanges, std::vector<int>({5, 3, 1}));
}

TEST(ScrollBar, MirrorSetsRangeAndValueWithoutChange) {
  Program p;
  int value = 0, max = 0;
  p.d.Call([&] {
    ScrollBar& v = *p.main->vsc;
    v.Mirror(1, 40, 30);
    v.Mirror(1, 10, 30);  // clamped into the new range, quietly
    value = v.Value();
    max = v.Max();
    v.SetValue(4);  // the program's own SetValue still raises Change
  });
  EXPECT_EQ(value, 10);
  EXPECT_EQ(max, 10);
  // Neither Mirror call left an entry, although the second moved the value from 30 to 10; the 4
  // comes from SetValue alone.
  EXPECT_EQ(p.main->vChanges, std::vector<int>({4}));
}

TEST(Focus, TabMovesBetweenTabStopsAndReachesTheControlOnlyWhenThereIsNoOther) {
  Program p;
  Control* focus = nullptr;
  // Reads the active control inside the program and hands the pointer out for comparison only.
  auto focused = [&] {
    p.d.Call([&] { focus = p.main->ActiveControl(); });
    return focus;
  };
  EXPECT_EQ(focused(), p.main->page);  // TabIndex 0 has the focus when the window opens
  p.d.PressKey(Key::kTab);
  EXPECT_EQ(focused(), p.main->sib);  // the bar buttons and scroll bars are no tab stops
  p.d.PressKey(Key::kTab);
  EXPECT_EQ(focused(), p.main->page);
  p.d.PressKey(Key::kTab, kShift);
  EXPECT_EQ(focused(), p.main->sib);
  // While Tab had another stop to go to, it moved the focus and the form saw no key event.
  EXPECT_TRUE(p.main->keyUps.empty());

  p.d.Call([&] {
    // Leaves the page as the only tab stop. The focus was on the hidden control, so it is set back
    // to the page explicitly.
    p.main->sib->SetVisible(false);
    p.main->page->SetFocus();
  });
  p.d.PressKey(Key::kTab);
  p.d.PressKey(Key::kTab, kShift);
  EXPECT_EQ(focused(), p.main->page);
  // Tab now reaches the control as code 9, with shift state 0 and then 1 for Shift+Tab; both also
  // raise KeyPress 9.
  EXPECT_EQ(p.main->keyUps, (std::vector<std::pair<int, int>>{{9, 0}, {9, 1}}));
  EXPECT_EQ(p.main->keyPresses, std::vector<int>({9, 9}));
}

// The shift state adds 1 for Shift and 2 for Ctrl, so Up with both held is code 38, state 3.
TEST(Keys, KeyUpCodesAndShiftStates) {
  struct Case {
    Key key;
    std::uint8_t mods;
    int code, shift;
  };
  const Case cases[] = {
      {Key::kPageUp, 0, 33, 0},  {Key::kPageDown, 0, 34, 0},  {Key::kEnd, 0, 35, 0},
      {Key::kHome, 0, 36, 0},    {Key::kLeft, 0, 37, 0},      {Key::kUp, 0, 38, 0},
      {Key::kRight, 0, 39, 0},   {Key::kDown, 0, 40, 0},      {Key::kHome, kCtrl, 36, 2},
      {Key::kEnd, kCtrl, 35, 2}, {Key::kDown, kShift, 40, 1}, {Key::kUp, kShift | kCtrl, 38, 3},
  };
  Program p;
  for (const auto& c : cases) {
    // Cleared for each case so that a size of 1 proves one KeyUp per key; the assertion also
    // guards the index that follows.
    p.main->keyUps.clear();
    p.d.PressKey(c.key, c.mods);
    ASSERT_EQ(p.main->keyUps.size(), 1u) << "key " << static_cast<int>(c.key);
    EXPECT_EQ(p.main->keyUps[0], std::make_pair(c.code, c.shift)) << "key " << static_cast<int>(c.key);
  }
  p.d.Type("cS");
  p.d.PressKey(Key::kEnter);
  p.d.PressKey(Key::kEscape);
  // keyPresses is not cleared after the loop, so this also shows that the navigation keys above
  // raised no KeyPress.
  EXPECT_EQ(p.main->keyPresses, std::vector<int>({'c', 'S', 13, 27}));
}

TEST(Keys, AccessKeysPressEnabledVisibleButtonsOnly) {
  Program p;
  p.d.Alt('s');
  p.d.Call([&] { p.main->bar[1]->SetEnabled(false); });
  p.d.Alt('s');
  p.d.Alt('T');
  p.d.Call([&] { p.main->bar[3]->SetVisible(false); });
  p.d.Alt('t');
  // Four presses give two clicks: the first 's' on button 1 and 'T' on button 3. The others met a
  // disabled and a hidden button. Upper and lower case both match.
  EXPECT_EQ(p.main->clicks, std::vector<int>({1, 3}));
}

TEST(Keys, AccessKeyLetterIsDrawnInScreenSettingZero) {
  Program p;
  auto [x, y] = p.d.Find("Contents");
  // Stops the test here if the caption is not on the screen, before x and y are used as
  // coordinates.
  ASSERT_GE(x, 0);
  EXPECT_EQ(p.d.At(x, y).fg, p.d.App().Setting(kSetAccessKey));
  EXPECT_EQ(p.d.At(x + 1, y).fg, kBlack);
  // Nothing else touches the window afterwards, so the new colour must reach the screen through
  // the setting alone.
  p.d.Call([&] { p.d.App().SetSetting(kSetAccessKey, kYellow); });
  EXPECT_EQ(p.d.At(x, y).fg, kYellow);
  auto [hx, hy] = p.d.Find("History");
  EXPECT_EQ(p.d.At(hx + 3, hy).fg, kYellow);  // His&tory: the t
}

TEST(FrameScrollBars, StayOnTheFrameLinesWhenTheWindowMovesOrChangesSize) {
  Program p;
  // Window at column 1, row 2, 79 × 22: bottom frame line row 23, right frame line column 79.
  EXPECT_EQ(p.d.At(2, 23).ch, 0x11);   // ◄
  EXPECT_EQ(p.d.At(78, 23).ch, 0x10);  // ►
  EXPECT_EQ(p.d.At(79, 3).ch, 0x1E);   // ▲
  EXPECT_EQ(p.d.At(79, 22).ch, 0x1F);  // ▼
  int resizes = p.main->resizes;
  // The window now spans columns 0 to 59 and rows 0 to 14. The arrows sit just inside the corners:
  // columns 1 and 58 on row 14, rows 1 and 13 on column 59.
  p.d.Call([&] { p.main->Move(0, 0, 60, 15); });
  EXPECT_EQ(p.main->resizes, resizes + 1);
  EXPECT_EQ(p.d.At(1, 14).ch, 0x11);
  EXPECT_EQ(p.d.At(58, 14).ch, 0x10);
  EXPECT_EQ(p.d.At(59, 1).ch, 0x1E);
  EXPECT_EQ(p.d.At(59, 13).ch, 0x1F);
  int top = 0, width = 0;
  p.d.Call([&] {
    top = p.main->hsc->Top();  // the stored design values do not follow
    width = p.main->hsc->Width();
  });
  EXPECT_EQ(top, 23);
  // 77 is the inner width of the original 79-cell window, not the 58 cells of the present one.
  EXPECT_EQ(width, 77);
}

TEST(MessageBox, ModalCentredSizedToItsTextAndClosedByOK) {
  Program p;
  bool returned = false;
  p.d.Call([&] {
    // Does not return until the box is closed, so `returned` stays false until Enter is pressed
    // below.
    p.d.App().MsgBox("Help file /home/u/ZAVO1.TXT not found.", "Help");
    returned = true;
  });
  EXPECT_FALSE(returned);
  auto [tx, ty] = p.d.Find("Help file /home/u/ZAVO1.TXT not found.");
  ASSERT_GE(tx, 0);
  std::string text = "Help file /home/u/ZAVO1.TXT not found.";
  // Three cells on each side of the text. Its 38 characters make a box 44 wide, which starts at
  // column 18 with the text at column 21.
  int width = static_cast<int>(text.size()) + 6;
  EXPECT_EQ(tx, (80 - width) / 2 + 3);  // centred: frame, two cells of margin, the text
  EXPECT_TRUE(p.d.Contains(" Help "));
  EXPECT_TRUE(p.d.Contains("OK"));
  p.d.PressKey(Key::kEnter);
  EXPECT_TRUE(returned);
  EXPECT_FALSE(p.d.Contains("not found"));
}

TEST(MessageBox, LongTextWrapsWithinTheScreen) {
  Program p;
  std::string word = "abcdefghij ";
  std::string text;
  for (int i = 0; i < 20; ++i) text += word;
  p.d.Call([&] { p.d.App().MsgBox(text, "Help"); });
  int rows = 0;
  for (int y = 0; y < 25; ++y)
    if (p.d.Row(y).find("abcdefghij") != std::string::npos) ++rows;
  // At most seven of these words fit in 80 columns, since eight need 87 cells, so twenty words
  // take three rows or more.
  EXPECT_GE(rows, 3);
  // Two words without a space between them would mean that the wrapping had dropped a separator
  // within a row.
  for (int y = 0; y < 25; ++y) EXPECT_EQ(p.d.Row(y).find("abcdefghijabcdefghij"), std::string::npos);
  // Clicks where the button was found, so it must still be on the screen below the wrapped text.
  p.d.Click(p.d.Find("OK").first, p.d.Find("OK").second);
  EXPECT_FALSE(p.d.Contains("abcdefghij"));
}

TEST(Screen, DesktopColourFollowsSettingFiveAndTheTerminalSize) {
  Program p;
  EXPECT_EQ(p.d.At(0, 0).bg, p.d.App().Setting(kSetDesktopBack));
  p.d.Call([&] { p.d.App().SetSetting(kSetDesktopBack, kCyan); });
  EXPECT_EQ(p.d.At(0, 0).bg, kCyan);
  p.d.Resize(100, 30);
  EXPECT_EQ(p.d.Backend().Grid().Width(), 100);
  // The far corner of the enlarged screen: the desktop fills the added cells in the colour set
  // before the resize.
  EXPECT_EQ(p.d.At(99, 29).bg, kCyan);
  int w = 0, h = 0;
  p.d.Call([&] {
    w = p.d.App().Width();
    h = p.d.App().Height();
  });
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 30);
}

TEST(WindowState, MaximizedWindowFollowsTheScreenAndRaisesResize) {
  Program p;
  int resizes = p.main->resizes;
  p.d.Call([&] { p.main->SetWindowState(ui::WindowState::kMaximized); });
  // Maximizing, the terminal's resize and minimizing each raise Resize once, which gives the +1,
  // +2 and +3 in this test.
  EXPECT_EQ(p.main->resizes, resizes + 1);
  int sw = 0, sh = 0;
  p.d.Call([&] {
    sw = p.main->ScaleWidth();
    sh = p.main->ScaleHeight();
  });
  // The frame takes one cell on each side, so 80 × 25 leaves 78 × 23, and a width of 120 leaves
  // 118.
  EXPECT_EQ(sw, 78);
  EXPECT_EQ(sh, 23);
  p.d.Resize(120, 40);
  EXPECT_EQ(p.main->resizes, resizes + 2);
  p.d.Call([&] { sw = p.main->ScaleWidth(); });
  EXPECT_EQ(sw, 118);
  EXPECT_EQ(p.d.At(119, 1).ch, 0x1E);  // the vertical bar on the new right edge
  p.d.Call([&] { p.main->SetWindowState(ui::WindowState::kMinimized); });
  p.d.Call([&] { sh = p.main->ScaleHeight(); });
  EXPECT_EQ(sh, 0);
  EXPECT_EQ(p.main->resizes, resizes + 3);
}

}  // namespace
}  // namespace uitest
