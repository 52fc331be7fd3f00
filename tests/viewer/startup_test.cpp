// SPDX-License-Identifier: MIT
// Start-up of both programs: the first topic, the windows' places, and the failures that end it.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>

#include "viewer_fixture.h"

namespace viewertest {
namespace {

const std::vector<std::string> kSmallHelp = {
    ".TOPIC:",     "Contents",  "Welcome to the help.", "Read ◄First steps► first.", ".TOPIC:",
    "First steps", "Step one.", "Back to ◄Contents►.",
};

TEST_F(ViewerTest, Viewer2OpensOnContentsCentredWithItsCaptionAndColours) {
  WriteHelp(2, kSmallHelp);
  Start(2);
  EXPECT_EQ(d->At(7, 1).ch, 0xC9);    // ╔ at column 7, row 1: (80 − 66) / 2, (25 − 22) / 2
  EXPECT_EQ(d->At(72, 22).ch, 0xBC);  // ╝
  EXPECT_NE(d->Row(1).find("Help: Contents"), std::string::npos);
  EXPECT_EQ(d->At(40, 1).bg, 5);  // the active title bar: screen setting 16 = 5
  EXPECT_EQ(d->At(0, 0).bg, 1);   // the desktop: setting 5 = 1
  EXPECT_EQ(PageText(0), "Welcome to the help.");
  EXPECT_EQ(PageText(1), "Read ◄First steps► first.");
  EXPECT_EQ(PageCell(0, 0).bg, 3);
  EXPECT_EQ(PageCell(0, 0).fg, 0);
  // The bar: buttons 12 wide, 13 columns apart, from the window's first inner column (8).
  EXPECT_EQ(d->RowBytes(3).find("Contents"), 10u);
  EXPECT_EQ(d->RowBytes(3).find("Search..."), 22u);
  EXPECT_EQ(d->RowBytes(3).find("Co&py..."), std::string::npos);
  EXPECT_EQ(d->RowBytes(3).find("Copy..."), 62u);
  EXPECT_TRUE(s->Session().IsOpen());
  EXPECT_EQ(s->Session().FilePath(), dir_ + "/ZAVO2.TXT");
  EXPECT_EQ(History(), std::vector<std::string>({"Contents"}));
  EXPECT_EQ(f->AboutWindow(), nullptr);
}

TEST_F(ViewerTest, Viewer1OpensItsAboutWindowOverTheHelpWindow) {
  WriteHelp(1, kSmallHelp);
  Start(1);
  EXPECT_EQ(d->At(6, 1).ch, 0xC9);  // About at its design place, column 6, row 1, on top
  EXPECT_NE(d->Row(1).find("About KRUB and KRUB Hypertext Documentaion"), std::string::npos);
  EXPECT_EQ(d->At(0, 1).ch, 0xC9);  // the help window at column 0, row 1
  EXPECT_TRUE(d->Contains("Presents:"));
  d->Alt('o');  // OK closes the About window
  EXPECT_FALSE(d->Contains("Presents:"));
  EXPECT_NE(d->Row(1).find("KRUB Hypertext Documents ZAVO1: Contents"), std::string::npos);
  EXPECT_EQ(PageText(0), "Welcome to the help.");
}

TEST_F(ViewerTest, AMissingHelpFileIsReportedWithItsFullPathAndTheProgramEnds) {
  for (int viewer : {1, 2}) {
    SCOPED_TRACE(viewer);
    Start(viewer);
    std::string name = viewer == 1 ? "ZAVO1.TXT" : "ZAVO2.TXT";
    EXPECT_TRUE(d->Contains("Help file " + dir_ + "/" + name + " not found.")) << d->Screen();
    EXPECT_TRUE(d->Contains(" Help "));
    EXPECT_FALSE(d->Contains("Contents"));
    d->PressKey(ui::Key::kEnter);
    EXPECT_TRUE(d->WaitFinished());
    Stop();
  }
}

TEST_F(ViewerTest, ADirectoryOfThatNameIsNoHelpFile) {
  std::filesystem::create_directory("ZAVO2.TXT");
  Start(2);
  EXPECT_TRUE(d->Contains("Help file " + dir_ + "/ZAVO2.TXT not found."));
  d->PressKey(ui::Key::kEnter);
  EXPECT_TRUE(d->WaitFinished());
}

// Which file the lookup takes and what the user is told when it cannot be opened: a directory
// of the name never hides the regular file; a file that is there but cannot be opened says why,
// and "not found" stays for no file at all.
TEST_F(ViewerTest, TheHelpFileLookupTakesRegularFilesAndSaysWhyOneCannotBeRead) {
  // The screen's words in one line: a message box wraps its text.
  auto MessageOnScreen = [&] {
    std::string words;
    for (int y = 0; y < 25; ++y) {
      std::string row = d->Row(y);
      for (const char* frame : {"║", "╔", "╗", "╚", "╝", "═"}) {
        for (std::size_t at; (at = row.find(frame)) != std::string::npos;) row.replace(at, std::strlen(frame), " ");
      }
      std::istringstream in(row);
      for (std::string w; in >> w;) words += (words.empty() ? "" : " ") + w;
    }
    return words;
  };
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string message;  // "" = the file is shown
  };
  const std::string full = dir_ + "/ZAVO2.TXT";
  auto help = [&](const std::string& name) { Write(name, HelpText(kSmallHelp)); };
  const std::vector<Case> cases = {
      {"a directory spelt exactly, the file in small letters",
       [&] {
         fs::create_directory("ZAVO2.TXT");
         help("zavo2.txt");
       },
       ""},
      {"directories under two spellings, the file under a third",
       [&] {
         fs::create_directory("ZAVO2.TXT");
         fs::create_directory("Zavo2.txt");
         help("zavo2.TXT");
       },
       ""},
      {"a loop of symbolic links", [&] { fs::create_symlink("ZAVO2.TXT", "ZAVO2.TXT"); },
       "Help file " + full + " cannot be read: Too many levels of symbolic links."},
      {"a symbolic link to nothing", [&] { fs::create_symlink("nowhere", "ZAVO2.TXT"); },
       "Help file " + full + " not found."},
      {"a file without read permission",
       [&] {
         help("ZAVO2.TXT");
         fs::permissions("ZAVO2.TXT", fs::perms::none);
       },
       "Help file " + full + " cannot be read: Permission denied."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
      if (fs::is_regular_file(fs::symlink_status(e.path()))) fs::permissions(e.path(), fs::perms::owner_all);
      fs::remove_all(e.path());
    }
    c.make();
    if (c.message.find("Permission denied") != std::string::npos && geteuid() == 0) {
      std::printf("skipped \"%s\": running as root, every file can be read\n", c.what);
      continue;
    }
    Start(2);
    if (c.message.empty()) {
      EXPECT_EQ(PageText(0), "Welcome to the help.") << d->Screen();
    } else {
      EXPECT_NE(MessageOnScreen().find(c.message), std::string::npos) << d->Screen();
      d->PressKey(ui::Key::kEnter);
      EXPECT_TRUE(d->WaitFinished());
    }
    Stop();
  }
}

TEST_F(ViewerTest, AFileWithoutTopicsIsNotAValidHelpFile) {
  for (std::string content : {std::string(), std::string("just text\r\nno markers\r\n")}) {
    SCOPED_TRACE(content);
    Write("ZAVO2.TXT", content);
    Start(2);
    EXPECT_TRUE(d->Contains("ZAVO2.TXT is not a valid Help file."));
    d->PressKey(ui::Key::kEnter);
    EXPECT_TRUE(d->WaitFinished());
    Stop();
  }
}

TEST_F(ViewerTest, TheHelpFileIsFoundWhateverTheCaseOfItsName) {
  Write("zavo2.txt", HelpText(kSmallHelp));
  Start(2);
  EXPECT_EQ(PageText(0), "Welcome to the help.");
  EXPECT_EQ(s->Session().FilePath(), dir_ + "/zavo2.txt");
}

TEST_F(ViewerTest, WithoutAContentsTopicTheFirstTopicIsShownAfterTheMessage) {
  WriteHelp(2, {".TOPIC:", "Intro", "The first topic.", ".TOPIC:", "More", "x"});
  Start(2);
  EXPECT_TRUE(d->Contains("Help topic 'Contents' not found."));
  d->PressKey(ui::Key::kEnter);
  EXPECT_NE(d->Row(1).find("Help: Intro"), std::string::npos);
  EXPECT_EQ(PageText(0), "The first topic.");
}

TEST_F(ViewerTest, ViewerOneTopicMessagesUseItsOwnTexts) {
  WriteHelp(1, {".TOPIC:", "Intro", "x"});
  Start(1);
  EXPECT_TRUE(d->Contains("ZAVO1 topic 'Contents' not found."));
  EXPECT_TRUE(d->Contains(" ZAVO1 "));
  d->PressKey(ui::Key::kEnter);
  EXPECT_TRUE(d->Contains("Presents:"));  // the About window still opens after start-up
}

TEST_F(ViewerTest, Viewer1RunsUntilBothWindowsAreClosed) {
  WriteHelp(1, kSmallHelp);
  Start(1);
  d->Call([&] { f->Main().RequestClose(); });  // the help window first
  EXPECT_FALSE(d->Finished());
  EXPECT_TRUE(d->Contains("Presents:"));
  EXPECT_FALSE(s->Session().IsOpen());
  d->Alt('o');
  EXPECT_TRUE(d->WaitFinished());
}

TEST_F(ViewerTest, ClosingTheWindowClosesTheFileAndEndsViewer2) {
  WriteHelp(2, kSmallHelp);
  Start(2);
  d->Click(8, 1);  // the close box [■]
  EXPECT_TRUE(d->WaitFinished());
}

}  // namespace
}  // namespace viewertest
