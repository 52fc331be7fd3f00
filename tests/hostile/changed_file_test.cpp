// SPDX-License-Identifier: MIT
// The help file changed on disk after the viewer registered it: cut short, grown, rewritten or
// replaced. Before it shows a topic the viewer registers the file again and shows what is there
// now, keeping the user's topic (Contents when it is gone); only a file that can no longer be
// read as a help file gives the memory message, and the window closes.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/help.h"
#include "hostile_help.h"
#include "ui/application.h"

namespace hostile {
namespace {

using testutil::ViewerSession;

const std::string kHelp =
    HelpFile({".TOPIC:", "Contents", "Go to \x11Second\x10 or \x11Third\x10.", ".TOPIC:", "Second", "The second topic.",
              "Its second line.", ".TOPIC:", "Third", "The third topic."});

void Overwrite(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Rewritten to the same size, as an editor saves a moment later: the size alone does not tell.
void SaveInPlace(const std::string& path, const std::string& bytes) {
  Overwrite(path, bytes);
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(1));
}

std::string Caption(ViewerSession& v) {
  std::string c;
  v.Call([&] { c = v.Forms().Main().Caption(); });
  return c;
}

// Each change, then Tab and Enter on Contents (the link to Second): what the user sees.
TEST(ChangedFile, TheNextTopicComesFromTheFileAsItIsNow) {
  struct Case {
    const char* what;
    void (*change)(const std::string& path);
    std::string caption;  // of the window afterwards
    std::string row0, row1;
    std::string message;  // "" for none
  };
  const std::size_t second = kHelp.find("The second");
  static const std::size_t cutInside = second + 5;  // the first line of Second cut to "The s"
  const Case cases[] = {
      {"cut inside the topic: the lines that are there",
       [](const std::string& p) { std::filesystem::resize_file(p, cutInside); }, "Help: Second", "The s", "", ""},
      {"grown: the topic as before",
       [](const std::string& p) {
         std::ofstream(p, std::ios::binary | std::ios::app) << HelpFile({".TOPIC:", "Added", "new"});
       },
       "Help: Second", "The second topic.", "Its second line.", ""},
      {"rewritten in place, the same size: the topic as the new text has it",
       [](const std::string& p) {
         std::string rewritten = kHelp;
         rewritten.replace(rewritten.find("The second topic."), 17, "The 2nd topic now");
         SaveInPlace(p, rewritten);
       },
       "Help: Second", "The 2nd topic now", "Its second line.", ""},
      {"rewritten with the topic's place holding a marker line: Second is empty now",
       [](const std::string& p) {
         std::string rewritten = kHelp;
         rewritten.replace(rewritten.find("The second topic."), 17, ".TOPIC:\r\nxxxx\x11yy\x10");
         SaveInPlace(p, rewritten);
       },
       "Help: Second", "", "", ""},
      {"replaced by a new file without Second: its Contents and the message",
       [](const std::string& p) {
         Overwrite(p + ".new", HelpFile({".TOPIC:", "Contents", "replaced"}));
         std::filesystem::rename(p + ".new", p);
       },
       "Help: Contents", "replaced", "", "Help topic 'Second' not found."},
      {"replaced by a new file with Second: the new Second",
       [](const std::string& p) {
         Overwrite(p + ".new", HelpFile({".TOPIC:", "Second", "the new second", ".TOPIC:", "Contents", "x"}));
         std::filesystem::rename(p + ".new", p);
       },
       "Help: Second", "the new second", "", ""},
      {"removed: the open file still reads", [](const std::string& p) { std::filesystem::remove(p); }, "Help: Second",
       "The second topic.", "Its second line.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerSession v(2, kHelp);
    v.AllowFileChanges();
    ASSERT_TRUE(v.MainShown());
    c.change(v.FilePath());
    v.Key(ui::Key::kTab);
    v.Key(ui::Key::kEnter);
    EXPECT_EQ(v.MessageText(), c.message);
    v.DismissMessages();
    EXPECT_TRUE(v.MainShown());
    EXPECT_EQ(Caption(v), c.caption);
    EXPECT_EQ(Trimmed(v.PageRow(0)), c.row0);
    EXPECT_EQ(Trimmed(v.PageRow(1)), c.row1);
    EXPECT_SOUND(v, c.what);
  }
}

TEST(ChangedFile, ATopicAddedAfterRegistrationIsFound) {
  ViewerSession v(2, kHelp);
  v.AllowFileChanges();
  std::ofstream(v.FilePath(), std::ios::binary | std::ios::app) << HelpFile({".TOPIC:", "Added", "new"});
  v.Call([&] { engine::HelpShowTopic(v.State(), "Added"); });
  EXPECT_EQ(v.MessageText(), "");
  EXPECT_EQ(Caption(v), "Help: Added");
  EXPECT_EQ(Trimmed(v.PageRow(0)), "new");
  EXPECT_SOUND(v, "a topic added after registration");
}

// A name that points into the index itself (as the start-up's "the file's first topic" does)
// stays valid across the reload that the show does first, which replaces the index (a
// use-after-free found by the viewer-input fuzz target, seen by the sanitizer build).
TEST(ChangedFile, ANameFromTheIndexSurvivesTheReloadBeforeItsShow) {
  ViewerSession v(2, kHelp);
  v.AllowFileChanges();
  SaveInPlace(v.FilePath(), kHelp);
  v.Call([&] { engine::HelpShowTopic(v.State(), v.State().Session().Index().TopicNames[3]); });
  EXPECT_EQ(v.MessageText(), "");
  EXPECT_EQ(Caption(v), "Help: Third");
  EXPECT_EQ(Trimmed(v.PageRow(0)), "The third topic.");
  EXPECT_SOUND(v, "a name from the index shown after a reload");
}

// The reload keeps the page where the user had it: scrolled down a long topic, the same rows
// of the new text show (the page painted once), with the history as it was.
TEST(ChangedFile, AReloadKeepsThePositionAndTheHistory) {
  std::vector<std::string> lines = {".TOPIC:", "Contents", "To \x11Long\x10.", ".TOPIC:", "Long"};
  for (int n = 1; n <= 60; ++n) lines.push_back("line " + std::to_string(n));
  ViewerSession v(2, HelpFile(lines));
  v.AllowFileChanges();
  v.Key(ui::Key::kTab);
  v.Key(ui::Key::kEnter);
  ASSERT_EQ(Caption(v), "Help: Long");
  v.Key(ui::Key::kPageDown);
  const std::string before = Trimmed(v.PageRow(0));
  ASSERT_NE(before, "line 1");
  for (std::string& l : lines) {
    if (l.rfind("line ", 0) == 0) l = "new " + l;
  }
  SaveInPlace(v.FilePath(), HelpFile(lines));
  std::int64_t paints = 0;
  bool reloaded = false;
  v.Call([&] {
    paints = v.State().View().PaintCount();
    reloaded = engine::HelpReload(v.State());
    paints = v.State().View().PaintCount() - paints;
  });
  EXPECT_TRUE(reloaded);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(Trimmed(v.PageRow(0)), "new " + before);
  EXPECT_EQ(Caption(v), "Help: Long");
  EXPECT_SOUND(v, "the reload");
  v.Char('b');  // Back: Contents is still in the history
  EXPECT_EQ(Caption(v), "Help: Contents");
  EXPECT_SOUND(v, "Back after the reload");
}

// A file that can no longer be read as a help file (emptied, a directory in its place): the
// memory message, the window closes and the program ends, as for a topic that cannot be read.
TEST(ChangedFile, AFileThatCanNoLongerBeReadClosesTheWindow) {
  struct Case {
    int viewer;
    bool directory;  // else emptied
    const char* title;
  };
  const Case cases[] = {{2, false, "Help"}, {2, true, "Help"}, {1, false, "ZAVO1 Topic"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("viewer " + std::to_string(c.viewer) + (c.directory ? ", a directory" : ", emptied"));
    ViewerSession v(c.viewer, kHelp);
    v.AllowFileChanges();
    if (c.viewer == 1) v.Key(ui::Key::kF4, ui::kAlt);  // the About window first
    ASSERT_TRUE(v.MainShown());
    if (c.directory) {
      std::filesystem::remove(v.FilePath());
      std::filesystem::create_directory(v.FilePath());
    } else {
      std::filesystem::resize_file(v.FilePath(), 0);
    }
    v.Key(ui::Key::kTab);
    v.Key(ui::Key::kEnter);
    EXPECT_EQ(v.MessageText(), "Insufficient memory to display Help.");
    std::string title;
    v.Call([&] { title = v.Driver().App().ActiveForm()->Caption(); });
    EXPECT_EQ(title, c.title);
    EXPECT_SOUND(v, "the memory message");
    v.DismissMessages();
    EXPECT_TRUE(v.Driver().WaitFinished()) << "the program goes on after its only window closed";
  }
}

TEST(ChangedFile, Viewer1KeepsItsAboutWindowWhenTheHelpWindowClosesThatWay) {
  ViewerSession v(1, kHelp);
  v.AllowFileChanges();
  std::filesystem::resize_file(v.FilePath(), 0);
  v.Call([&] { engine::HelpShowTopic(v.State(), "Second"); });
  EXPECT_EQ(v.MessageText(), "Insufficient memory to display Help.");
  v.DismissMessages();
  EXPECT_FALSE(v.Forms().Main().Loaded());
  EXPECT_TRUE(v.Forms().AboutWindow()->Shown());
  EXPECT_SOUND(v, "the help window closed under the About window");
  v.Key(ui::Key::kF4, ui::kAlt);
  EXPECT_TRUE(v.Driver().WaitFinished());
}

}  // namespace
}  // namespace hostile
