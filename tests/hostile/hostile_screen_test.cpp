// SPDX-License-Identifier: MIT
// Screens the windows do not fit, and a terminal resized again and again under a modal dialog.

#include <string>

#include "hostile_help.h"
#include "ui/application.h"

namespace hostile {
namespace {

using testutil::ViewerSession;

std::string Help() {
  std::vector<std::string> lines = {".TOPIC:", "Contents",
                                    "See \x11Other\x10 and \x11"
                                    "Contents\x10."};
  for (int i = 1; i <= 40; ++i) lines.push_back("Line " + std::to_string(i));
  for (const char* l : {".TOPIC:", "Other", "The other topic.",
                        "Back to \x11"
                        "Contents\x10."})
    lines.push_back(l);
  return HelpFile(lines);
}

TEST(HostileScreen, SmallerThanEveryWindowBothViewersStillWork) {
  for (auto [w, h] : {std::pair{20, 6}, std::pair{1, 1}, std::pair{12, 3}}) {
    for (int viewer : {1, 2}) {
      SCOPED_TRACE("viewer " + std::to_string(viewer) + " at " + std::to_string(w) + "x" + std::to_string(h));
      ViewerSession v(viewer, Help(), w, h);
      if (viewer == 1) v.Key(ui::Key::kF4, ui::kAlt);
      ASSERT_TRUE(v.MainShown());
      EXPECT_SOUND(v, "start-up");
      v.Key(ui::Key::kTab);
      v.Key(ui::Key::kEnter);
      EXPECT_EQ(v.State().Session().History(v.State().Session().HistoryCount()), "Other");
      v.Key(ui::Key::kPageDown);
      v.Char('b');
      EXPECT_SOUND(v, "Tab, Enter, Page Down and Back");
      v.Char('p');
      ASSERT_TRUE(v.CopyDialogActive());
      const std::string text = v.TopicText();
      v.Key(ui::Key::kEnter);
      EXPECT_EQ(v.Driver().Clipboard(), text);
      v.Char('s');
      v.Key(ui::Key::kDown);
      v.Key(ui::Key::kEnter);
      EXPECT_EQ(v.State().Session().History(v.State().Session().HistoryCount()), "Other");
      EXPECT_SOUND(v, "Copy and Search");
      // Back at a usual size, everything is drawn within the screen.
      v.Send(ui::ResizeEvent{80, 25});
      EXPECT_SOUND(v, "the terminal grown to 80x25");
      v.Driver().Quit();
      EXPECT_FALSE(v.Running());
    }
  }
}

TEST(HostileScreen, ResizedOverAndOverWhileAModalDialogIsOpen) {
  for (int viewer : {1, 2}) {
    for (char opener : {'s', 'p', 't'}) {
      SCOPED_TRACE(std::string("viewer ") + std::to_string(viewer) + ", dialog " + opener);
      ViewerSession v(viewer, Help());
      if (viewer == 1) v.Key(ui::Key::kF4, ui::kAlt);
      v.Key(ui::Key::kTab);
      v.Key(ui::Key::kEnter);
      v.Char('c');  // three topics shown: History is enabled
      v.Char(opener);
      ui::Form* dialog = v.Driver().App().ActiveForm();
      ASSERT_EQ(dialog, &v.Forms().Utils());
      unsigned seed = 7;
      for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        int w = 1 + static_cast<int>((seed >> 8) % 160), h = 1 + static_cast<int>((seed >> 20) % 60);
        v.Send(ui::ResizeEvent{w, h});
        ASSERT_EQ(v.Driver().App().ActiveForm(), dialog) << "after a resize to " << w << "x" << h;
        EXPECT_SOUND(v, "a resize to " + std::to_string(w) + "x" + std::to_string(h));
      }
      v.Send(ui::ResizeEvent{80, 25});
      // The dialog still answers: Enter accepts (Search, History) or copies (Copy).
      const std::string text = v.TopicText();
      v.Key(ui::Key::kEnter);
      EXPECT_NE(v.Driver().App().ActiveForm(), dialog);
      if (opener == 'p') {
        EXPECT_EQ(v.Driver().Clipboard(), text);
      } else {
        EXPECT_EQ(v.State().Session().History(v.State().Session().HistoryCount()),
                  opener == 's' ? "Contents" : "Other");
      }
      EXPECT_SOUND(v, "the dialog closed after the resizes");
    }
  }
}

// Found by the session checks: viewer 1's framed page has no row of text in a window four inner
// rows high, and Tab to a link below the page put TopLine past the topic, so the page stayed
// blank when the window grew again.
TEST(HostileScreen, TabInAPageWithoutRowsKeepsThePageOnTheTopic) {
  std::vector<std::string> lines = {".TOPIC:", "Contents"};
  for (int i = 1; i <= 30; ++i) lines.push_back("Line " + std::to_string(i));
  lines.push_back(
      "last \x11"
      "Contents\x10");
  ViewerSession v(1, HelpFile(lines));
  v.Key(ui::Key::kF4, ui::kAlt);
  const ui::Rect r = v.Forms().Main().ScreenRect();
  // The bottom right corner dragged up: the window 6 high, 4 inner rows, the page 1 row framed.
  v.Driver().Drag(r.x + r.w - 1, r.y + r.h - 1, r.x + r.w - 1, r.y + 5);
  ASSERT_EQ(v.PageSize().second, 0);
  v.Key(ui::Key::kTab);
  EXPECT_EQ(v.State().Session().LinkLine(), 31);
  EXPECT_EQ(v.State().Session().TopLine(), 31);
  EXPECT_SOUND(v, "Tab in a page without rows");
  v.Driver().Drag(r.x + r.w - 1, r.y + 5, r.x + r.w - 1, r.y + r.h - 1);
  ASSERT_GT(v.PageSize().second, 1);
  EXPECT_EQ(Trimmed(v.PageRow(0)).substr(0, 4), "Line");
  EXPECT_SOUND(v, "the window grown again");
}

}  // namespace
}  // namespace hostile
