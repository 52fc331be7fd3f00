// SPDX-License-Identifier: MIT
// What the layer draws: frames, title bars, buttons, picture boxes and labels, cell by cell.

#include <gtest/gtest.h>

#include "test_forms.h"
#include "ui/headless.h"

namespace uitest {
namespace {

// Gives the tests a fixed window of 24 by 9 cells with controls at known places, so that they can
// compare exact screen cells. The form starts at column 2, row 1, and its frame is one cell thick,
// so client cell (0, 0) is screen cell (3, 2).
class Small : public Form {
 public:
  explicit Small(Application& app)
      : Form(app, {.caption = "Demo",
                   .top = 1,
                   .left = 2,
                   .height = 9,
                   .width = 24,
                   .borderStyle = ui::BorderStyle::kFixed,
                   .minButton = false,
                   .maxButton = false}) {
    // The box's own frame leaves 8 by 2 of its 10 by 4 cells to print in, the first at screen cell
    // (4, 3).
    pic = &Add<PictureBox>({.kind = ControlKind::kPictureBox,
                            .name = "Picture1",
                            .top = 0,
                            .left = 0,
                            .height = 4,
                            .width = 10,
                            .backColor = kBlue,
                            .foreColor = kBrightWhite,
                            .borderStyle = ui::BorderStyle::kFixed});
    btn = &Add<CommandButton>({.kind = ControlKind::kCommandButton,
                               .name = "Command1",
                               .top = 4,
                               .left = 11,
                               .height = 3,
                               .width = 8,
                               .caption = "&OK"});
    // Nine cells hold "a label t"; the rest of the caption is cut, not wrapped.
    lbl = &Add<Label>({.kind = ControlKind::kLabel,
                       .name = "Label1",
                       .top = 5,
                       .left = 0,
                       .height = 1,
                       .width = 9,
                       .caption = "a label that is long"});
    btn->onClick = [this] { Unload(); };
  }
  PictureBox* pic;
  CommandButton* btn;
  Label* lbl;
};

// Start returns while Execute still runs the form, so tests reach the form through d.Call. The
// pointer is to a local of the callable and holds only until Execute returns.
struct SmallProgram {
  HeadlessDriver d{40, 12};
  Small* form = nullptr;
  SmallProgram() {
    d.Start([this](Application& app) {
      Small s(app);
      form = &s;
      app.Execute([&] { s.Show(); });
    });
  }
};

TEST(Rendering, FramedWindowWithTitleBarPictureButtonAndClippedLabel) {
  SmallProgram p;
  p.d.Call([&] { p.form->pic->Print("Hello, world"); });
  std::string expected =
      "║┌────────┐            ║\n"
      "║│Hello, w│            ║\n"
      "║│        │            ║\n"
      "║└────────┘            ║\n"
      "║           ┌──────┐   ║\n"
      "║a label t  │  OK  │   ║\n"
      "║           └──────┘   ║\n"
      "╚══════════════════════╝";
  EXPECT_EQ(p.d.Text(2, 2, 24, 8), expected);
  // The top frame line is the title bar: close box, caption centred in the rest, title colours.
  std::string title = p.d.Text(2, 1, 24, 1);
  // The corner and close box take 4 cells, the right corner 1. Of the 19 between, "Demo" leaves
  // 15: 7 before it and 8 after.
  EXPECT_EQ(title, "╔[■]       Demo        ╗");
  EXPECT_EQ(p.d.At(10, 1).bg, p.d.App().Setting(kSetTitleBackActive));
}

TEST(Rendering, PictureBoxPrintsAtThePrintPositionWithoutWrappingAndClsEmptiesIt) {
  SmallProgram p;
  int x = -1, y = -1;
  p.d.Call([&] {
    PictureBox& pic = *p.form->pic;
    pic.Print("ab");
    // "ab" ended its line, so this goes to row 1. With false the position stays after the text:
    // "ef" follows "cd" and the column becomes 4.
    pic.Print("cd", false);
    pic.Print("ef", false);
    x = pic.CurrentX();
    y = pic.CurrentY();
    pic.SetCurrentY(5);  // outside: nothing drawn, no fault
    pic.Print("zz");
  });
  EXPECT_EQ(p.d.Text(4, 3, 8, 1), "ab      ");
  EXPECT_EQ(p.d.Text(4, 4, 8, 1), "cdef    ");
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(p.d.At(4, 3).fg, kBrightWhite);
  EXPECT_EQ(p.d.At(4, 3).bg, kBlue);
  p.d.Call([&] { p.form->pic->Cls(); });
  EXPECT_EQ(p.d.Text(4, 3, 8, 1), "        ");
  // Cls must also take the print position back to the top left, or "q" would land outside the box
  // as "zz" did.
  p.d.Call([&] { p.form->pic->Print("q"); });
  EXPECT_EQ(p.d.Text(4, 3, 1, 1), "q");
}

TEST(Rendering, EveryByteIsDrawnAsAGlyph) {
  SmallProgram p;
  // Eight bytes, exactly the box's inner width, so none is clipped. The escape sequence must fill
  // cells like other text instead of acting on the screen.
  std::string bytes = "\x1b[2J\x07\x11x\x10";
  p.d.Call([&] { p.form->pic->Print(bytes); });
  EXPECT_EQ(p.d.RowBytes(3).substr(4, bytes.size()), bytes);
  EXPECT_EQ(p.d.Text(4, 3, 8, 1), "←[2J•◄x►");
}

TEST(Rendering, OnlyChangedScreensAreSentAgain) {
  SmallProgram p;
  int before = p.d.Backend().PresentCount();
  p.d.Call([] {});  // nothing changed
  EXPECT_EQ(p.d.Backend().PresentCount(), before);
  p.d.Call([&] { p.form->pic->Print("x"); });
  EXPECT_EQ(p.d.Backend().PresentCount(), before + 1);
}

TEST(Rendering, ClosingAWindowLeavesNothingOfItOnTheScreen) {
  SmallProgram p;
  HeadlessDriver& d = p.d;
  // A second window on top, then closed: the first shows again exactly as before.
  std::string before = d.Screen();
  // Call comes back with the box still open, so the next line sees the covered screen.
  d.Call([&] { d.App().MsgBox("covering", "Note"); });
  EXPECT_NE(d.Screen(), before);
  d.PressKey(Key::kEnter);
  EXPECT_EQ(d.Screen(), before);
  d.Alt('o');  // the small window's OK unloads it, and with it the program ends
  EXPECT_TRUE(d.WaitFinished());
}

TEST(Rendering, HideAllFormsShowsOnlyTheDesktopUntilShowAll) {
  SmallProgram p;
  std::string hidden;
  p.d.Call([&] {
    p.d.App().HideAllForms();
    // Read inside the call, since the forms are shown again before it returns.
    hidden = p.d.Screen();
    p.d.App().ShowAllForms();
  });
  EXPECT_EQ(hidden.find("Demo"), std::string::npos);
  EXPECT_TRUE(p.d.Contains("Demo"));
}

}  // namespace
}  // namespace uitest
