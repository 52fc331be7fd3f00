// SPDX-License-Identifier: MIT
// --watch: the help file is edited while the viewer shows it. The watch's own thread sees each
// save, and the viewer shows the new version where the user was; a version that is invalid for a
// moment (emptied, no topic yet, something else in its place) leaves the last good one on the
// screen and the caption says why, until the next good one comes.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hostile_help.h"
#include "ui/application.h"

namespace hostile {
namespace {

using testutil::ViewerSession;

// The watch reacts on its own thread; a step is over when the screen shows its result. The
// limit is far beyond the watch's settle time: it only keeps a broken watch from hanging the run.
constexpr auto kPatience = std::chrono::seconds(20);

bool WaitFor(const std::function<bool()>& seen) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < until) {
    if (seen()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string Caption(ViewerSession& v) {
  std::string c;
  v.Call([&] { c = v.Forms().Main().Caption(); });
  return c;
}

// Saved as an editor does: the whole file written again, its time a moment later (the size alone
// may not tell).
void Save(const std::string& path, const std::string& bytes) {
  std::filesystem::remove_all(path);  // a directory left by a step before
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static int saves = 0;
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++saves));
}

// Long's lines say `word` N; line 30 also holds a link, at the same place in each version.
std::vector<std::string> LongFile(const std::string& word) {
  std::vector<std::string> lines = {".TOPIC:", "Contents", "To \x11Long\x10.", ".TOPIC:", "Long"};
  for (int n = 1; n <= 60; ++n) {
    lines.push_back(word + " " + std::to_string(n) +
                    (n == 30 ? " see \x11"
                               "Contents\x10"
                             : ""));
  }
  return lines;
}

engine::StartOptions Watching() {
  engine::StartOptions start;
  start.watch = true;
  return start;
}

// The user is in Long, a page down, on its link; then the file is saved again and again.
TEST(Watch, EachSaveIsShownWhereTheUserWasAndAnInvalidOneLeavesTheLastGoodOne) {
  for (int viewer : {1, 2}) {
    SCOPED_TRACE("viewer " + std::to_string(viewer));
    ViewerSession v(viewer, HelpFile(LongFile("line")), 80, 25, Watching());
    v.AllowFileChanges();
    if (viewer == 1) v.Key(ui::Key::kF4, ui::kAlt);  // the About window first
    v.Key(ui::Key::kTab);
    v.Key(ui::Key::kEnter);
    const std::string caption = Caption(v);
    ASSERT_NE(caption.find("Long"), std::string::npos) << caption;
    v.Key(ui::Key::kPageDown);
    v.Key(ui::Key::kTab);  // the link in line 30
    const std::string top = Trimmed(v.PageRow(0));
    ASSERT_TRUE(top.starts_with("line ") && top != "line 1") << top;
    const std::string newTop = "LINE" + top.substr(4);
    std::int32_t topLine = 0, linkLine = 0;
    v.Call([&] {
      topLine = v.State().Session().TopLine();
      linkLine = v.State().Session().LinkLine();
    });
    ASSERT_EQ(linkLine, 30);

    // A good save: the new text at the same line, the link still selected.
    Save(v.FilePath(), HelpFile(LongFile("LINE")));
    ASSERT_TRUE(WaitFor([&] { return Trimmed(v.PageRow(0)) == newTop; })) << Trimmed(v.PageRow(0));
    v.Call([&] {
      EXPECT_EQ(v.State().Session().TopLine(), topLine);
      EXPECT_EQ(v.State().Session().LinkLine(), linkLine);
    });
    EXPECT_EQ(Caption(v), caption);
    EXPECT_SOUND(v, "a good save");

    // Invalid versions, one after the other, as an editor may leave them for a moment.
    struct Invalid {
      const char* what;
      std::function<void(const std::string&)> write;
      std::string reason;
    };
    const Invalid invalid[] = {
        {"emptied", [](const std::string& p) { Save(p, ""); }, "it has no topics"},
        {"text without a topic yet", [](const std::string& p) { Save(p, "just text\r\nno marker\r\n"); },
         "it has no topics"},
        {"deleted, nothing in its place", [](const std::string& p) { std::filesystem::remove_all(p); },
         "the file is gone"},
        {"a directory in its place",
         [](const std::string& p) {
           std::filesystem::remove(p);
           std::filesystem::create_directory(p);
         },
         "the file cannot be opened"},
    };
    for (const Invalid& c : invalid) {
      SCOPED_TRACE(c.what);
      c.write(v.FilePath());
      const std::string note = caption + " - not reloaded: " + c.reason;
      ASSERT_TRUE(WaitFor([&] { return Caption(v) == note; })) << Caption(v);
      EXPECT_TRUE(v.MainShown()) << "the window stays";
      EXPECT_FALSE(v.MessageBoxActive());
      EXPECT_EQ(Trimmed(v.PageRow(0)), newTop) << "the last good version stays on the screen";
      EXPECT_SOUND(v, c.what);
    }
    // Following a link meanwhile shows nothing of the invalid file; the window stays.
    v.Key(ui::Key::kEnter);
    EXPECT_TRUE(v.MainShown());
    EXPECT_EQ(Trimmed(v.PageRow(0)), newTop);

    // The next good version without Long: Contents, and a message says so.
    Save(v.FilePath(), HelpFile({".TOPIC:", "Contents", "Only \x11Other\x10 now.", ".TOPIC:", "Other", "other"}));
    ASSERT_TRUE(WaitFor([&] { return v.MessageBoxActive(); }));
    EXPECT_NE(v.MessageText().find("'Long' is no longer in the help file"), std::string::npos) << v.MessageText();
    v.Key(ui::Key::kEnter);
    EXPECT_NE(Caption(v).find("Contents"), std::string::npos) << Caption(v);
    EXPECT_EQ(Trimmed(v.PageRow(0)), "Only \x11Other\x10 now.");
    EXPECT_SOUND(v, "the topic gone");

    // History and Back keep what the file still has, by name.
    v.Key(ui::Key::kTab);
    v.Key(ui::Key::kEnter);
    EXPECT_NE(Caption(v).find("Other"), std::string::npos) << Caption(v);
    v.Char('b');
    EXPECT_NE(Caption(v).find("Contents"), std::string::npos) << Caption(v);
    EXPECT_SOUND(v, "Back after the reloads");
  }
}

// The topic list of Search reads the index it was opened on: a save under it leaves the list as it
// was, and a name the new file no longer has is not found there, as any name is.
TEST(Watch, TheSearchListKeepsItsNamesUnderASaveAndAGoneOneIsNotFound) {
  ViewerSession v(
      2,
      HelpFile({".TOPIC:", "Contents", "c", ".TOPIC:", "Alpha", "a", ".TOPIC:", "Beta", "b", ".TOPIC:", "Zeta", "z"}),
      80, 25, Watching());
  v.AllowFileChanges();
  v.Char('s');
  ASSERT_TRUE(v.Driver().Contains("Select topic to display:"));
  Save(v.FilePath(), HelpFile({".TOPIC:", "Contents", "only this now"}));
  ASSERT_TRUE(WaitFor([&] {
    std::size_t names = 0;
    v.Call([&] { names = v.State().Session().Index().TopicNames.size(); });
    return names == 2;
  }));
  v.Key(ui::Key::kEnd);  // to the last name of the list as it was opened
  EXPECT_TRUE(v.Driver().Contains("Zeta"));
  v.Key(ui::Key::kEnter);
  ASSERT_TRUE(v.MessageBoxActive());
  EXPECT_NE(v.MessageText().find("'Zeta' not found"), std::string::npos) << v.MessageText();
  v.DismissMessages();
  EXPECT_EQ(Trimmed(v.PageRow(0)), "only this now");
  EXPECT_SOUND(v, "the list after the save");
}

// History and Copy show copies of names and the topic's own lines, held while they are up: a save
// under them changes nothing they show, and the page has the new version when they close.
TEST(Watch, HistoryAndCopyShowWhatTheyOpenedWithUnderASave) {
  struct Case {
    const char* dialog;
    char key;
    const char* shown;  // in the dialog, of the version it was opened on
  };
  const Case cases[] = {{"History", 't', "Other"}, {"Copy", 'p', "old text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    ViewerSession v(2, HelpFile({".TOPIC:", "Contents", "old text", "\x11Other\x10", ".TOPIC:", "Other", "o"}), 80, 25,
                    Watching());
    v.AllowFileChanges();
    v.Key(ui::Key::kTab);  // Other, then Contents: History has three names to show
    v.Key(ui::Key::kEnter);
    v.Char('c');
    v.Char(c.key);
    auto dialogUp = [&] {
      bool up = false;
      v.Call([&] { up = v.Forms().Utils().Shown() && v.Forms().Utils().Caption() == c.dialog; });
      return up;
    };
    ASSERT_TRUE(dialogUp());
    ASSERT_TRUE(v.Driver().Contains(c.shown));
    std::uint64_t generation = 0;
    v.Call([&] { generation = v.State().Session().IndexGeneration(); });
    Save(v.FilePath(), HelpFile({".TOPIC:", "Contents", "new text"}));
    ASSERT_TRUE(WaitFor([&] {
      std::uint64_t now = 0;
      v.Call([&] { now = v.State().Session().IndexGeneration(); });
      return now != generation;
    }));
    EXPECT_TRUE(dialogUp());
    EXPECT_TRUE(v.Driver().Contains(c.shown)) << v.Driver().Screen();
    EXPECT_SOUND(v, "the dialog under the save");
    v.Key(ui::Key::kEscape);
    EXPECT_FALSE(dialogUp());
    EXPECT_EQ(Trimmed(v.PageRow(0)), "new text");
    EXPECT_SOUND(v, "after the dialog");
  }
}

// The topic on display taken out of a UTF-8 file: the message names it as the file spelt it.
TEST(Watch, TheMessageForATopicGoneNamesItInTheFilesEncoding) {
  const std::string bom = "\xEF\xBB\xBF\r\n";
  engine::StartOptions start = Watching();
  start.topic = "Größe";
  ViewerSession v(2, bom + HelpFile({".TOPIC:", "Contents", "home", ".TOPIC:", "Größe", "groß"}), 80, 25, start);
  v.AllowFileChanges();
  ASSERT_TRUE(v.Driver().Contains("groß"));
  Save(v.FilePath(), bom + HelpFile({".TOPIC:", "Contents", "home again"}));
  ASSERT_TRUE(WaitFor([&] { return v.MessageBoxActive(); }));
  // On the screen (the box wraps the text after "shown").
  EXPECT_TRUE(v.Driver().Contains("The topic 'Größe' is no longer in the help file: 'Contents' is shown"))
      << v.Driver().Screen();
  v.DismissMessages();
  EXPECT_TRUE(v.Driver().Contains("home again"));
  EXPECT_SOUND(v, "the topic gone");
}

}  // namespace
}  // namespace hostile
