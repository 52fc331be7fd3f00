// SPDX-License-Identifier: MIT
// The button bar by mouse, the sibling viewers, and viewer 1's About window.

#include <cstdlib>

#include "dialogs_fixture.h"
#include "forms/about/about.h"
#include "forms/main/sibling.h"
#include "ui/music.h"

namespace viewertest {
namespace {

using ui::Key;

// Clicks the bar button whose caption (without "&") is `caption`.
void ClickButton(ui::HeadlessDriver& d, const std::string& caption) {
  // Find gives the cell where the caption starts, with a negative x when it is not on the screen.
  // The ASSERT then leaves only this helper: the test that called it goes on, already marked as
  // failed.
  auto [x, y] = d.Find(caption);
  ASSERT_GE(x, 0) << caption;
  d.Click(x, y);
}

TEST_F(DialogTest, EachBarButtonRunsItsCommandWhenEnabled) {
  StartViewer();
  // Only Contents has been shown so far, so there is nothing to go back to and the click must
  // change nothing.
  ClickButton(*d, "Back");  // disabled
  EXPECT_EQ(History().size(), 1u);
  ClickButton(*d, "Search...");
  EXPECT_TRUE(DialogShown());
  d->PressKey(Key::kEscape);
  ClickButton(*d, "Copy...");
  EXPECT_TRUE(d->Contains("Select text to copy to the Clipboard:"));
  d->PressKey(Key::kEscape);
  Show("A");
  Show("B");
  ClickButton(*d, "History...");
  EXPECT_TRUE(DialogShown());
  d->PressKey(Key::kEscape);
  ClickButton(*d, "Back");
  // The topic shown as A stands in the history as a, and Back puts that form in the caption.
  EXPECT_EQ(Caption(), "Help: a");
  ClickButton(*d, "Contents");
  EXPECT_EQ(Caption(), "Help: Contents");
  // Back took b off the end, whereas the Contents button adds a new entry instead of returning to
  // the first one.
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "a", "Contents"}));
}

TEST_F(DialogTest, ShortcutLettersOfEveryCaseRunTheCommands) {
  struct Case {
    char letter;
    const char* mode;
  };
  const Case cases[] = {{'s', "Search"}, {'S', "Search"},  {'p', "Copy"},
                        {'P', "Copy"},   {'t', "History"}, {'T', "History"}};
  StartViewer();
  Show("A");
  Show("B");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    d->Char(c.letter);
    std::string mode;
    // One dialog form serves all three commands, and its caption tells which of them opened it.
    // "none" makes a letter that opened nothing readable in the failure message.
    d->Call([&] { mode = f->Utils().Shown() ? f->Utils().Caption() : "none"; });
    EXPECT_EQ(mode, c.mode);
    d->PressKey(Key::kEscape);
  }
  d->Char('c');
  // Topic b is still on the page at this point, so the caption really has to change.
  EXPECT_EQ(Caption(), "Help: Contents");
  d->Call([&] { engine::HelpSetOptions(*s, -1, -1, -1, -1, -1, -1, 2 + 128); });  // Copy hidden
  d->Char('p');
  EXPECT_FALSE(DialogShown());
}

// Puts a directory of its own first in PATH, holding a zavo2 that does nothing and exits with 0,
// and no zavo3. PATH belongs to the whole test process, so the destructor puts the old value back
// for the tests that follow.
class SiblingTest : public DialogTest {
 protected:
  SiblingTest() {
    const char* path = std::getenv("PATH");
    // Copied at once, because the setenv below may make the pointer from getenv invalid. A PATH
    // that was not set comes back as an empty one.
    oldPath_ = path ? path : "";
    binDir_ = dir_ + "/bin";
    std::filesystem::create_directory(binDir_);
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete before it is made executable and run.
    std::ofstream(binDir_ + "/zavo2") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(binDir_ + "/zavo2", std::filesystem::perms::owner_all);
    setenv("PATH", (binDir_ + ":.:/usr/bin:/bin").c_str(), 1);
  }
  ~SiblingTest() override { setenv("PATH", oldPath_.c_str(), 1); }
  std::string oldPath_, binDir_;
};

TEST_F(SiblingTest, TheSiblingButtonsRunTheOtherViewersAndTheViewerComesBackUnchanged) {
  StartViewer(1);
  Show("A");
  std::vector<bool> hidden;
  std::vector<int> statuses;
  // Runs the command for real and notes whether the windows were hidden at that moment. The exit
  // status goes back to the viewer, or -1 if the command did not end by exiting.
  d->Backend().commandHandler = [&](const std::string& line) {
    hidden.push_back(d->App().FormsHidden());
    int st = std::system(line.c_str());
    statuses.push_back(WIFEXITED(st) ? WEXITSTATUS(st) : -1);
    return statuses.back();
  };
  std::string before = d->Screen();
  d->Alt('2');
  // An ASSERT, since the next lines index the first command and its status.
  ASSERT_EQ(d->Backend().commands.size(), 1u);
  EXPECT_EQ(d->Backend().commands[0], "'" + binDir_ + "/zavo2'");  // found in PATH, quoted
  EXPECT_EQ(statuses[0], 0);
  EXPECT_EQ(hidden, (std::vector<bool>{true}));
  EXPECT_EQ(d->Screen(), before);
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "a"}));
  EXPECT_TRUE(s->Session().IsOpen());
}

// A zavo3 planted beside the help file (the current directory, or a directory a relative PATH
// entry names) is never run, whatever PATH holds: with no zavo3 where the user put programs,
// nothing runs and the window stays exactly as it was.
TEST_F(SiblingTest, AProgramBesideTheHelpFileIsNeverRun) {
  const std::string marker = dir_ + "/planted-ran";
  // Planted in both places a relative entry could lead to: the help file's directory itself and
  // its bin subdirectory.
  for (const std::string where : {".", "bin"}) {
    std::ofstream(dir_ + "/" + where + "/zavo3") << "#!/bin/sh\ntouch '" << marker << "'\n";
    std::filesystem::permissions(dir_ + "/" + where + "/zavo3", std::filesystem::perms::owner_all);
  }
  StartViewer(1);
  Show("A");
  d->Backend().commandHandler = [&](const std::string& line) {
    int st = std::system(line.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  };
  const std::string before = d->Screen();
  // An empty entry in PATH means the current directory, so "", ":", "/nonexistent:" and
  // ":/usr/bin:/bin" are ways of naming it just as "." is; "bin" and "./bin:bin" are relative
  // entries that lead to the other planted file.
  for (const char* path : {".", "", ":", "bin", "/nonexistent:", ":/usr/bin:/bin", "./bin:bin"}) {
    SCOPED_TRACE(std::string("PATH=") + path);
    setenv("PATH", path, 1);
    ClickButton(*d, "ZAVO3");
    // front() is evaluated only when the check fails, that is, when there is a command to show.
    EXPECT_TRUE(d->Backend().commands.empty()) << d->Backend().commands.front();
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(d->Screen(), before);
    EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "a"}));
  }
}

// Whether the sibling ran or is not installed at all, the button gives the focus back to the
// page: its letters and Tab work at once, with no click before them.
TEST_F(SiblingTest, ThePageHasTheKeysAtOnceAfterASiblingButton) {
  StartViewer(1);
  d->Backend().commandHandler = [](const std::string&) { return 0; };
  struct Case {
    char key;
    const char* button;
    bool installed;
    bool click;
  };
  // The order matters: the first row with zavo2 missing deletes it for good, so the rows that need
  // it come before. No zavo3 is ever made here, and removing a file that is not there is no error.
  const Case cases[] = {{'2', "ZAVO2", true, false}, {'2', "ZAVO2", true, true},   {'3', "ZAVO3", false, false},
                        {'3', "ZAVO3", false, true}, {'2', "ZAVO2", false, false}, {'2', "ZAVO2", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.installed ? " installed" : " missing") + (c.click ? ", click" : ", Alt"));
    if (!c.installed) std::filesystem::remove(binDir_ + "/" + (c.key == '2' ? "zavo2" : "zavo3"));
    Show("A");
    // The list of commands grows over all the rows, so only the increase is compared.
    const std::size_t ran = d->Backend().commands.size();
    if (c.click)
      ClickButton(*d, c.button);
    else
      d->Alt(c.key);
    EXPECT_EQ(d->Backend().commands.size(), ran + (c.installed ? 1 : 0));
    d->Char('c');  // a letter of the page
    EXPECT_EQ(Caption(), "KRUB Hypertext Documents ZAVO1: Contents");
    d->PressKey(ui::Key::kTab);
    // A line other than 0 means that Tab reached a link on the page rather than moving along the
    // button bar. Enter then follows it to A.
    EXPECT_NE(s->Session().LinkLine(), 0);
    d->PressKey(ui::Key::kEnter);
    EXPECT_EQ(Caption(), "KRUB Hypertext Documents ZAVO1: A");
  }
}

// Each string goes through a real shell and must come back byte for byte. printf uses its format
// again for each further word, so an unquoted "/a b/zavo2" would come back as "/ab/zavo2", without
// its space.
TEST(ShellQuote, AnyPathIsOneWord) {
  for (std::string s : {"/a b/zavo2", "/x'y/z", "/$(rm -rf ~)/`id`", ""}) {
    std::string line = "printf %s " + forms::ShellQuote(s);
    FILE* p = popen(line.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256] = {};
    size_t n = fread(buf, 1, sizeof buf - 1, p);
    pclose(p);
    EXPECT_EQ(std::string(buf, n), s);
  }
}

class AboutTest : public ViewerTest {
 protected:
  void StartAbout() {
    WriteHelp(1, {".TOPIC:", "Contents", "home"});
    Start(1);
  }
  // The 16 rows of 56 cells where the boxes are printed: Picture1's text area.
  std::vector<std::string> BoxRows() {
    std::vector<std::string> rows;
    // Rows 4 to 19 and columns 8 to 63. RowBytes gives one byte for each cell, so the offsets in
    // substr are screen columns.
    for (int y = 4; y < 20; ++y) rows.push_back(d->RowBytes(y).substr(8, 56));
    return rows;
  }
  std::vector<std::string> Expected(const forms::BannerBox& b) { return {b.begin(), b.end()}; }
};

TEST_F(AboutTest, TheBannerIsTheFirstBoxInBrightWhiteOnBlue) {
  StartAbout();
  EXPECT_EQ(BoxRows(), Expected(forms::FirstBox()));
  // Each line fills the full 56 cells, so the comparison above also covers the blanks around the
  // text.
  for (const auto& line : forms::FirstBox()) EXPECT_EQ(line.size(), 56u);
  // The pieces add up to the 50 cells taken: 20 + 9 + 21 here, and 23 + 8 + 19 for the line below.
  EXPECT_EQ(forms::FirstBox()[4].substr(3, 50), std::string(20, ' ') + "Presents:" + std::string(21, ' '));
  EXPECT_EQ(forms::FirstBox()[12].substr(3, 50), std::string(23, ' ') + "Text by:" + std::string(19, ' '));
  EXPECT_EQ(d->At(8, 4).fg, 15);
  EXPECT_EQ(d->At(8, 4).bg, 1);
  EXPECT_EQ(d->RowBytes(3).substr(7, 61), "\xDA" + std::string(59, '\xC4') + "\xBF");  // Picture1's frame
}

TEST_F(AboutTest, EachClickOnThePictureShowsTheSecondBoxAndPlaysTheTune) {
  StartAbout();
  d->Click(20, 10);
  EXPECT_EQ(BoxRows(), Expected(forms::SecondBox()));
  EXPECT_EQ(forms::SecondBox()[2].substr(3, 50),
            std::string(6, ' ') + "You must Click on OK to Run Program" + std::string(9, ' '));
  ASSERT_EQ(d->Backend().tunes.size(), 1u);
  // This refers into the list that the second click adds to, so it is read only before that click.
  const std::vector<ui::Tone>& tune = d->Backend().tunes[0];
  ASSERT_EQ(tune.size(), 3u);
  EXPECT_EQ(tune[0].hz, 1047);
  EXPECT_EQ(tune[1].hz, 1175);
  EXPECT_EQ(tune[2].hz, 1047);
  // Only the whole length, tones and rests together, is fixed; how the 2375 ms are shared out
  // among the three is not checked.
  EXPECT_DOUBLE_EQ(
      tune[0].soundMs + tune[0].silentMs + tune[1].soundMs + tune[1].silentMs + tune[2].soundMs + tune[2].silentMs,
      2375.0);
  d->Click(30, 12);
  // The second click plays the tune again although the picture no longer changes.
  EXPECT_EQ(d->Backend().tunes.size(), 2u);
  EXPECT_EQ(BoxRows(), Expected(forms::SecondBox()));  // the first box never comes back
}

TEST_F(AboutTest, OkAndTheCloseBoxCloseItAndLeaveTheHelpWindowAsItWas) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    StartAbout();
    if (closeBox)
      d->Click(8, 1);
    else
      d->Click(32, 21);  // OK
    EXPECT_FALSE(d->Contains("About KRUB"));
    EXPECT_NE(d->Row(1).find("KRUB Hypertext Documents ZAVO1: Contents"), std::string::npos);
    EXPECT_EQ(PageText(0), "home");
    EXPECT_FALSE(d->Contains("Presents:"));  // nothing of it is left on the screen
    // The viewer is stopped so that the next round can start a new one with its About window open.
    Stop();
  }
}

TEST_F(AboutTest, NoAboutWindowWhenRegistrationFails) {
  // Start is called without the WriteHelp of StartAbout, so there is no help file to register. The
  // banner must not appear, and a single Enter ends the program.
  Start(1);
  EXPECT_FALSE(d->Contains("Presents:"));
  d->PressKey(Key::kEnter);
  EXPECT_TRUE(d->WaitFinished());
}

}  // namespace
}  // namespace viewertest
