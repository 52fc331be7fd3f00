// SPDX-License-Identifier: MIT
// Nothing lost: whatever a session does, the help file keeps its bytes and its modification
// time, and the clipboard (the program's and the terminal's) changes only when Copy is chosen.

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "hostile_help.h"
#include "ui/application.h"

namespace hostile {
namespace {

using testutil::ViewerSession;

const std::string kHelp = HelpFile({".TOPIC:", "Contents", "See \x11Other\x10.", "\tTabbed line", ".TOPIC:", "Other",
                                    "Back to \x11"
                                    "Contents\x10."});

struct Stamp {
  std::string bytes;
  long long sec = 0, nsec = 0;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

Stamp StampOf(const std::string& path) {
  Stamp s;
  std::ifstream in(path, std::ios::binary);
  s.bytes.assign(std::istreambuf_iterator<char>(in), {});
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  s.sec = st.st_mtim.tv_sec;
  s.nsec = st.st_mtim.tv_nsec;
  return s;
}

TEST(NothingLost, TheHelpFileKeepsItsBytesAndTimeWhateverTheSessionDoes) {
  for (int viewer : {1, 2}) {
    SCOPED_TRACE("viewer " + std::to_string(viewer));
    ViewerSession v(viewer, kHelp);
    const Stamp before = StampOf(v.FilePath());
    if (viewer == 1) {
      v.Char('2', ui::kAlt);  // the sibling viewers (recorded, not run, by the headless screen)
      v.Key(ui::Key::kF4, ui::kAlt);
    }
    v.Key(ui::Key::kTab);
    v.Key(ui::Key::kEnter);
    v.Char('s');
    v.Key(ui::Key::kEnter);
    v.Char('t');
    v.Key(ui::Key::kEnter);
    v.Char('b');
    // Copy with the text edited: typed over, deleted, the whole text printed, then copied.
    v.Char('p');
    ASSERT_TRUE(v.CopyDialogActive());
    v.Key(ui::Key::kEnd, ui::kCtrl);
    for (char c : std::string("written into the text box")) v.Char(c);
    v.Key(ui::Key::kHome, ui::kCtrl);
    v.Key(ui::Key::kDelete);
    v.Char('i', ui::kAlt);
    // The print bar has the focus now; the Copy button is clicked.
    auto [x, y] = v.Driver().Find("║   Copy   ║");
    ASSERT_GE(x, 0);
    v.Click(x + 5, y);
    EXPECT_SOUND(v, "a session of every command");
    ASSERT_EQ(v.Driver().Backend().printed.size(), 1u) << ::testing::PrintToString(v.Driver().Backend().printed);
    EXPECT_NE(v.Driver().Backend().printed[0].find("written into the text box"), std::string::npos);
    v.Driver().Quit();
    EXPECT_FALSE(v.Running());
    EXPECT_TRUE(StampOf(v.FilePath()) == before) << "the help file changed";
  }
}

TEST(NothingLost, TheClipboardChangesOnlyOnACopy) {
  ViewerSession v(2, kHelp);
  const auto& exported = v.Driver().Backend().exported;
  // Everything but Copy's accept: navigation, Search, History, a Copy cancelled three ways.
  v.Key(ui::Key::kTab);
  v.Key(ui::Key::kEnter);
  v.Char('s');
  v.Key(ui::Key::kEscape);
  v.Char('c');
  v.Char('t');
  v.Key(ui::Key::kEnter);
  v.Char('p');
  v.Key(ui::Key::kEscape);
  v.Char('p');
  v.Char('e', ui::kAlt);  // Cancel's access key
  v.Char('p');
  ASSERT_TRUE(v.CopyDialogActive());
  v.Key(ui::Key::kF4, ui::kAlt);  // the close box
  EXPECT_FALSE(v.CopyDialogActive());
  EXPECT_TRUE(exported.empty());
  EXPECT_EQ(v.Driver().Clipboard(), "");
  EXPECT_SOUND(v, "a session without Copy");
  // Copy: once, with the topic's text.
  v.Char('p');
  const std::string text = v.TopicText();
  v.Key(ui::Key::kEnter);
  ASSERT_EQ(exported.size(), 1u);
  EXPECT_EQ(exported[0], text);
  EXPECT_EQ(v.Driver().Clipboard(), text);
  EXPECT_SOUND(v, "a Copy");
}

}  // namespace
}  // namespace hostile
