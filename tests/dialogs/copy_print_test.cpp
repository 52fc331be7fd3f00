// SPDX-License-Identifier: MIT
// The Copy mode of the utility dialog, the clipboard and the print bar.

#include "dialogs_fixture.h"

namespace viewertest {
namespace {

using ui::Key;

const std::string kContentsText =
    "See \x11"
    "A\x10, \x11"
    "B\x10 and \x11"
    "C\x10.\rSecond line    with a tab.\r";

ui::Control& OkButton(forms::FrmHelpUtils& u) { return u.cmdOK(); }
ui::Control& CancelButton(forms::FrmHelpUtils& u) { return u.cmdCancel(); }
ui::Control& PrintButton(forms::FrmHelpUtils& u) { return u.Command1(); }
ui::Control& PrintBar(forms::FrmHelpUtils& u) { return u.Picture2(); }

TEST_F(DialogTest, CopyOpensOverTheMainWindowsPlaceWithItsOwnLayout) {
  struct Case {
    int viewer, left;
  };
  for (const Case c : {Case{1, 0}, Case{2, 7}}) {
    SCOPED_TRACE(c.viewer);
    StartViewer(c.viewer);
    d->Char('p');
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(DialogRect(), (ui::Rect{c.left, 1, 63, 21}));
    std::string caption, ok;
    d->Call([&] {
      caption = f->Utils().Caption();
      ok = f->Utils().cmdOK().Caption();
    });
    EXPECT_EQ(caption, "Copy");
    EXPECT_EQ(ok, "Copy");  // no access key
    EXPECT_EQ(Where(OkButton), std::make_pair(c.left + 1 + 48, 4));
    EXPECT_EQ(Where(CancelButton), std::make_pair(c.left + 1 + 48, 7));
    EXPECT_EQ(Where(PrintButton), std::make_pair(c.left + 1 + 40, 10));
    EXPECT_EQ(Where(PrintBar), std::make_pair(c.left + 1, 18));
    EXPECT_TRUE(d->Contains("Select text to copy to the Clipboard:"));
    EXPECT_FALSE(d->Contains("Select topic to display:"));
    EXPECT_TRUE(d->Contains(" Print Bar (ALT-I) Prints ONLY the Clipboard Text."));
    std::string text;
    d->Call([&] { text = f->Utils().txtCopyArea().Text(); });
    EXPECT_EQ(text, kContentsText);  // every line, as held, each followed by a CR
    Stop();
  }
}

TEST_F(DialogTest, CopyWithNothingSelectedPutsTheWholeTextOnTheClipboard) {
  StartViewer();
  d->Char('p');
  d->PressKey(Key::kEnter);  // "Copy" is the default button
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(d->Clipboard(), kContentsText);
  ASSERT_FALSE(d->Backend().exported.empty());
  EXPECT_EQ(d->Backend().exported.back(), kContentsText);  // offered to the terminal's clipboard too
  EXPECT_EQ(Caption(), "Help: Contents");
  EXPECT_EQ(History().size(), 1u);
}

TEST_F(DialogTest, CopyWithASelectionPutsExactlyTheSelection) {
  StartViewer();
  d->Char('p');
  d->PressKey(Key::kRight);
  for (int i = 0; i < 3; ++i) d->PressKey(Key::kRight, ui::kShift);
  d->Click(Where(OkButton).first + 3, Where(OkButton).second + 1);
  EXPECT_EQ(d->Clipboard(), "ee ");
  // A whole line with its line end: the CR comes along.
  d->Char('p');
  d->PressKey(Key::kDown, ui::kShift);
  d->PressKey(Key::kEnter);
  EXPECT_EQ(d->Clipboard(), kContentsText.substr(0, kContentsText.find('\r') + 1));
}

TEST_F(DialogTest, CancelLeavesTheClipboardAndEditsAreNotWrittenBack) {
  StartViewer();
  d->Call([&] { d->App().SetClipboardText("before"); });
  d->Char('p');
  d->Type("XYZ");
  d->PressKey(Key::kEscape);
  EXPECT_EQ(d->Clipboard(), "before");
  d->Char('p');
  d->Type("XYZ");
  d->PressKey(Key::kEnter);
  EXPECT_EQ(d->Clipboard(), "XYZ" + kContentsText);
  EXPECT_EQ(PageText(0), "See ◄A►, ◄B► and ◄C►.");
  EXPECT_EQ(s->Session().Lines()[1], charset::cp437::FromUtf8("See ◄A►, ◄B► and ◄C►."));
  d->Char('p');  // a fresh dialog: the topic's own text again
  std::string text;
  d->Call([&] { text = f->Utils().txtCopyArea().Text(); });
  EXPECT_EQ(text, kContentsText);
}

// A UTF-8 help file of `lines`, with its byte-order mark.
std::string Utf8HelpText(const std::vector<std::string>& lines) {
  std::string out = "\xEF\xBB\xBF\r\n";
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The dialog shows the topic's own lines and copies a line only when it is edited: what Copy
// gives is the text as edited, the lines not edited as they were, in the file's encoding.
TEST_F(DialogTest, EditedAndUneditedLinesCopyAsTheDialogShowsThemInEitherEncoding) {
  const std::vector<std::string> topic = {".TOPIC:", "Contents", "one café", "two Äpfel", "three ñu", "four ½", "five"};
  struct Case {
    const char* name;
    std::string file;
    bool utf8;
  };
  const Case cases[] = {{"cp437", HelpText(topic), false}, {"utf-8", Utf8HelpText(topic), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("ZAVO2.TXT", c.file);
    Start(2);
    ASSERT_EQ(Session().Encoding(), c.utf8 ? charset::Encoding::kUtf8 : charset::Encoding::kCp437);
    auto held = [&](const std::string& utf8) { return c.utf8 ? utf8 : charset::cp437::FromUtf8(utf8); };
    auto press = [&](Key key, int times = 1, std::uint8_t mods = ui::kModNone) {
      for (int i = 0; i < times; ++i) d->PressKey(key, mods);
    };
    // An edit in the middle, one at the start of the last line, and one joining an unedited
    // line to the edited one.
    d->Char('p');
    press(Key::kDown, 2);
    press(Key::kEnd);
    d->Type("!");
    press(Key::kLeft, 2);
    press(Key::kBackspace);  // the ñ, one character
    press(Key::kDown, 2);
    press(Key::kHome);
    press(Key::kDelete);  // five becomes ive
    press(Key::kHome, 1, ui::kCtrl);
    press(Key::kDown);
    press(Key::kEnd);
    press(Key::kDelete);  // two Äpfel takes in the edited line after it
    EXPECT_TRUE(d->Contains("one café"));
    EXPECT_TRUE(d->Contains("two Äpfelthree u!"));
    EXPECT_TRUE(d->Contains("four ½"));
    press(Key::kEnter);
    EXPECT_EQ(d->Clipboard(), held("one café\rtwo Äpfelthree u!\rfour ½\rive\r"));
    // A fresh dialog with one line edited: the selection from an unedited line across it into
    // the next one, by cells.
    d->Char('p');
    press(Key::kDown, 2);
    press(Key::kEnd);
    d->Type("!");
    press(Key::kHome, 1, ui::kCtrl);
    press(Key::kDown);
    press(Key::kRight, 5);
    press(Key::kDown, 2, ui::kShift);
    press(Key::kEnter);
    EXPECT_EQ(d->Clipboard(), held("pfel\rthree ñu!\rfour "));
    Stop();
  }
}

TEST_F(DialogTest, ThePrintBarPrintsTheWholeTextBoxEditsIncludedAndTheDialogStays) {
  StartViewer();
  d->Char('p');
  d->Type("Q");
  d->PressKey(Key::kRight, ui::kShift);  // a selection does not narrow the print
  bool hiddenWhilePrinting = false;
  d->Backend().printHandler = [&](std::string_view) {
    hiddenWhilePrinting = d->App().FormsHidden();
    return ui::PrintResult{};
  };
  d->Alt('i');
  ASSERT_EQ(d->Backend().printed.size(), 1u);
  EXPECT_EQ(d->Backend().printed[0], "Q" + kContentsText);
  EXPECT_TRUE(hiddenWhilePrinting);
  EXPECT_TRUE(DialogShown());
  EXPECT_TRUE(d->Contains("Select text to copy to the Clipboard:"));
  EXPECT_EQ(d->Clipboard(), "");
}

TEST_F(DialogTest, InSearchModeThePrintBarPrintsAnEmptyLine) {
  StartViewer();
  d->Char('s');
  d->Click(Where(PrintButton).first + 2, Where(PrintButton).second + 1);
  ASSERT_EQ(d->Backend().printed.size(), 1u);
  EXPECT_EQ(d->Backend().printed[0], "");
  EXPECT_TRUE(DialogShown());
}

TEST_F(DialogTest, APrinterFailureIsShownAndTheDialogStaysUsable) {
  StartViewer();
  d->Backend().printHandler = [](std::string_view) {
    return ui::PrintResult{false, "No printer: no lp or lpr, and /dev/lp0: No such file or directory"};
  };
  d->Char('p');
  d->Alt('i');
  EXPECT_TRUE(d->Contains("No printer: no lp or lpr"));
  EXPECT_TRUE(d->Contains("Select text to copy to the Clipboard:"));  // the windows are back behind it
  d->PressKey(Key::kEnter);
  EXPECT_TRUE(DialogShown());
  EXPECT_FALSE(d->Contains("No printer"));
  d->Click(Where(OkButton).first + 3, Where(OkButton).second + 1);
  EXPECT_EQ(d->Clipboard(), kContentsText);
}

// A printer that did not finish in time: OK leaves it to finish, Cancel (the button, Escape or
// closing the box) stops it; either way the dialog stays usable.
TEST_F(DialogTest, APrinterThatDidNotFinishIsLeftOrStoppedAsTheUserChooses) {
  struct Case {
    const char* what;
    bool cancelled;
  };
  const Case cases[] = {{"Enter (OK)", false}, {"Escape", true}, {"the Cancel button", true}, {"Alt+F4", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartViewer();
    int stops = 0;
    d->Backend().printHandler = [&](std::string_view) {
      ui::PrintResult late;
      late.ok = false;
      late.error = "The printer did not finish: lp is still running and may print the text later.";
      late.cancelJob = [&] { ++stops; };
      return late;
    };
    d->Char('p');
    d->Alt('i');
    ASSERT_TRUE(d->Contains("The printer did not finish"));
    ASSERT_TRUE(d->Contains("Cancel"));
    const std::string what = c.what;
    if (what == "Enter (OK)") {
      d->PressKey(Key::kEnter);
    } else if (what == "Escape") {
      d->PressKey(Key::kEscape);
    } else if (what == "Alt+F4") {
      d->PressKey(Key::kF4, ui::kAlt);
    } else {
      auto [x, y] = d->Find("Cancel ");
      d->Click(x + 1, y);
    }
    EXPECT_FALSE(d->Contains("The printer did not finish"));
    EXPECT_EQ(stops, c.cancelled ? 1 : 0);
    EXPECT_TRUE(DialogShown());
    d->Click(Where(OkButton).first + 3, Where(OkButton).second + 1);
    EXPECT_EQ(d->Clipboard(), kContentsText);
  }
}

// A quit asked for while the printer ran (a signal, Ctrl+C) ends the program at once.
TEST_F(DialogTest, AQuitWhilePrintingEndsTheProgram) {
  StartViewer();
  d->Backend().printHandler = [](std::string_view) {
    ui::PrintResult quit;
    quit.ok = false;
    quit.quit = true;
    return quit;
  };
  d->Char('p');
  d->Alt('i');
  EXPECT_TRUE(d->WaitFinished());
}

}  // namespace
}  // namespace viewertest
