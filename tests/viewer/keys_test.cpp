// SPDX-License-Identifier: MIT
// The page's keys beyond the button bar's letters: Forward and Back on Alt+Right and Alt+Left,
// q, the key help window (F1 and ?), Page Down by the rows of text shown, and windows kept on
// the screen by Ctrl+F7; and the start-up's FILE and --topic.

#include <csignal>
#include <optional>

#include "forms/keys/key_help.h"
#include "helpfile/topic_dump.h"
#include "viewer_fixture.h"
#include "zavo1/viewer1_config.h"
#include "zavo2/viewer2_config.h"

namespace viewertest {
namespace {

using ui::Key;

const std::vector<std::string> kFile = {".TOPIC:",
                                        "Contents",
                                        "Go to \x11"
                                        "A\x10, \x11"
                                        "B\x10 or \x11"
                                        "C\x10.",
                                        ".TOPIC:",
                                        "A",
                                        "This is A.",
                                        ".TOPIC:",
                                        "B",
                                        "This is B.",
                                        ".TOPIC:",
                                        "C",
                                        "This is C."};

class KeysTest : public ViewerTest {
 protected:
  void StartWith(int viewer) {
    WriteHelp(viewer, kFile);
    Start(viewer);
    if (viewer == 1) d->Alt('o');  // the About window out of the way
  }
  std::string Topic() { return Session().History(Session().HistoryCount()); }
};

TEST_F(KeysTest, AltLeftGoesBackAndAltRightForwardUntilANewTopicIsShown) {
  for (int viewer : {1, 2}) {
    SCOPED_TRACE(viewer);
    StartWith(viewer);
    Show("A");
    Show("B");
    struct Step {
      Key key;
      const char* topic;
    };
    // Contents, A, B, A shown; Back from there retraces B, A, Contents, and Forward comes back.
    const Step steps[] = {{Key::kLeft, "A"},        {Key::kRight, "B"},
                          {Key::kRight, "A"},       {Key::kRight, "A"},  // nothing left to go forward to
                          {Key::kLeft, "B"},        {Key::kLeft, "A"},
                          {Key::kLeft, "Contents"}, {Key::kLeft, "Contents"}};
    Show("A");
    d->PressKey(Key::kLeft, ui::kAlt);
    EXPECT_EQ(Topic(), "B");
    for (const Step& st : steps) {
      d->PressKey(st.key, ui::kAlt);
      EXPECT_EQ(Topic(), st.topic);
      EXPECT_TRUE(Caption().ends_with(std::string(": ") + st.topic)) << Caption();
    }
    d->PressKey(Key::kRight, ui::kAlt);
    EXPECT_EQ(Topic(), "A");
    // A topic shown anew (here by a letter) ends the way forward.
    d->Char('c');
    d->PressKey(Key::kRight, ui::kAlt);
    EXPECT_EQ(Topic(), "Contents");
    EXPECT_EQ(Session().ForwardCount(), 0);
    Stop();
  }
}

TEST_F(KeysTest, QClosesTheHelpWindowAndViewerOneEndsWithItsAboutWindow) {
  StartWith(2);
  d->Char('q');
  EXPECT_TRUE(d->WaitFinished());
  Stop();

  WriteHelp(1, kFile);
  Start(1);
  d->Char('q');  // the About window has the keys: q is nothing there
  EXPECT_TRUE(d->Contains("About KRUB"));
  d->Alt('o');
  d->Char('q');
  EXPECT_TRUE(d->WaitFinished());
  Stop();
}

TEST_F(KeysTest, FOneAndQuestionMarkListEveryKeyUntilEscapeEnterOrOk) {
  for (int viewer : {1, 2}) {
    SCOPED_TRACE(viewer);
    StartWith(viewer);
    const forms::ViewerConfig& config = viewer == 1 ? apps::Viewer1Config() : apps::Viewer2Config();
    const std::vector<std::string> lines = forms::KeyHelpLines(config);
    int closer = 0;
    for (auto open :
         {std::function<void()>([&] { d->PressKey(Key::kF1); }), std::function<void()>([&] { d->Char('?'); })}) {
      for (int how = 0; how < 3; ++how, ++closer) {
        open();
        ASSERT_TRUE(d->Contains("Keys"));
        EXPECT_TRUE(d->Contains("Tab, Shift+Tab"));
        EXPECT_TRUE(d->Contains("Alt+Right"));
        int count = 0;
        d->Call([&] { count = f->KeyHelpWindow().lstKeys().ListCount(); });
        EXPECT_EQ(count, static_cast<int>(lines.size()));
        if (how == 0) d->PressKey(Key::kEscape);
        if (how == 1) d->PressKey(Key::kEnter);
        if (how == 2) {
          auto [x, y] = d->Find(" OK ");
          ASSERT_GE(x, 0);
          d->Click(x + 1, y);
        }
        EXPECT_FALSE(d->Contains("Tab, Shift+Tab")) << "closer " << closer;
        // The page has the keys again at once.
        d->Char('b');
        d->Char('s');
        EXPECT_TRUE(d->Contains("Select topic to display:"));
        d->PressKey(Key::kEscape);
      }
    }
    bool siblings = false;
    for (const std::string& l : lines) siblings = siblings || l.starts_with("Alt+2");
    EXPECT_EQ(siblings, viewer == 1);
    Stop();
  }
}

// The key help window lists the keys that find too, each with its line.
TEST_F(KeysTest, KeyHelpListsTheKeysThatFind) {
  for (int viewer : {1, 2}) {
    SCOPED_TRACE(viewer);
    StartWith(viewer);
    d->PressKey(Key::kF1);
    std::vector<std::string> items;
    d->Call([&] {
      ui::ListBox& l = f->KeyHelpWindow().lstKeys();
      for (int i = 0; i < l.ListCount(); ++i) items.push_back(l.List(i));
    });
    for (const char* keys : {"/, Ctrl+F ", "n, F3 ", "N, Shift+F3 ", "Escape ", "F "}) {
      bool listed = false;
      for (const std::string& item : items) listed = listed || item.starts_with(keys);
      EXPECT_TRUE(listed) << "no line for " << keys;
    }
    d->PressKey(Key::kEscape);
    Stop();
  }
}

TEST_F(KeysTest, PageDownMovesByTheRowsOfTextFromTheStart) {
  std::vector<std::string> file = {".TOPIC:", "Contents"};
  for (int i = 1; i <= 100; ++i) file.push_back("line " + std::to_string(i));
  for (int viewer : {1, 2}) {
    SCOPED_TRACE(viewer);
    WriteHelp(viewer, file);
    Start(viewer);
    if (viewer == 1) d->Alt('o');
    const int rows = PageRect().h;  // 15 in viewer 1's framed page, 17 in viewer 2's
    EXPECT_EQ(rows, viewer == 1 ? 15 : 17);
    d->PressKey(Key::kPageDown);
    EXPECT_EQ(Session().TopLine(), 1 + rows);
    EXPECT_EQ(PageText(0), "line " + std::to_string(1 + rows));
    d->PressKey(Key::kPageUp);
    EXPECT_EQ(Session().TopLine(), 1);
    Stop();
  }
}

// The keys of less on characters the page left free: each moves as the key it stands for.
TEST_F(KeysTest, TheKeysOfLessScrollAsTheirScrollKeys) {
  std::vector<std::string> file = {".TOPIC:", "Contents"};
  for (int i = 1; i <= 100; ++i) file.push_back("line " + std::to_string(i));
  file.insert(file.end(), {".TOPIC:", "A", "This is A."});
  for (int viewer : {1, 2}) {
    SCOPED_TRACE(viewer);
    WriteHelp(viewer, file);
    Start(viewer);
    if (viewer == 1) d->Alt('o');
    const int rows = PageRect().h;
    const int last = 100 - rows + 1;
    struct Case {
      char key;
      int top;  // TopLine after the key, from the one before
    };
    const Case cases[] = {{' ', 1 + rows}, {' ', 1 + 2 * rows}, {'k', 2 * rows}, {'j', 1 + 2 * rows},
                          {'G', last},     {'j', last},         {' ', last},     {'g', 1},
                          {'k', 1},        {'>', last},         {'<', 1}};
    for (const Case& c : cases) {
      d->Char(c.key);
      EXPECT_EQ(Session().TopLine(), c.top) << "after '" << c.key << "'";
      EXPECT_EQ(PageText(0), "line " + std::to_string(c.top)) << "after '" << c.key << "'";
    }
    // b is Back to the topic before, as B, never a page back.
    Show("A");
    d->Char('b');
    EXPECT_EQ(Topic(), "Contents");
    EXPECT_EQ(Session().TopLine(), 1);
    Stop();
  }
}

// The window's bottom frame line tells where the page is: the line of its top row, the topic's
// lines and how far the page has come; the caption stays as it was.
TEST_F(KeysTest, TheFrameShowsTheTopLineTheLinesAndAPercentage) {
  std::vector<std::string> file = {".TOPIC:", "Contents"};
  for (int i = 1; i <= 100; ++i) file.push_back("line " + std::to_string(i));
  file.insert(file.end(), {".TOPIC:", "A", "This is A."});
  for (int viewer : {1, 2}) {
    SCOPED_TRACE(viewer);
    WriteHelp(viewer, file);
    Start(viewer);
    if (viewer == 1) d->Alt('o');
    // The bottom frame line after the horizontal bar's right arrow, before the corner.
    auto note = [&] {
      ui::Rect r;
      d->Call([&] { r = f->Main().ScreenRect(); });
      int x = r.x + r.w - 2;
      while (x > r.x && d->At(x, r.y + r.h - 1).ch != 0x10) --x;
      return d->Text(x + 1, r.y + r.h - 1, r.x + r.w - 2 - x, 1);
    };
    // 100 lines; viewer 1's framed page shows 15 rows, viewer 2's 17.
    struct Step {
      char key;
      const char* v1;
      const char* v2;
    };
    const Step steps[] = {{0, " 1/100 15% ", " 1/100 17% "},
                          {' ', " 16/100 30% ", " 18/100 34% "},
                          {'j', " 17/100 31% ", " 19/100 35% "},
                          {'G', " 86/100 100% ", " 84/100 100% "},
                          {'g', " 1/100 15% ", " 1/100 17% "}};
    for (const Step& st : steps) {
      if (st.key != 0) d->Char(st.key);
      EXPECT_EQ(note(), viewer == 1 ? st.v1 : st.v2) << "after '" << st.key << "'";
    }
    EXPECT_EQ(Caption(), viewer == 1 ? "KRUB Hypertext Documents ZAVO1: Contents" : "Help: Contents");
    EXPECT_TRUE(d->Contains(Caption()));
    Show("A");
    EXPECT_EQ(note(), " 1/1 100% ");
    Stop();
  }
}

TEST_F(KeysTest, CtrlF7KeepsATitleBarCellOnTheScreen) {
  StartWith(2);
  d->PressKey(Key::kF7, ui::kCtrl);
  for (int i = 0; i < 40; ++i) d->PressKey(Key::kUp);
  for (int i = 0; i < 200; ++i) d->PressKey(Key::kLeft);
  d->PressKey(Key::kEnter);
  ui::Rect r;
  d->Call([&] { r = f->Main().ScreenRect(); });
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.x + r.w, 1);  // one cell of the title bar is left to drag it back by
  d->PressKey(Key::kF7, ui::kCtrl);
  for (int i = 0; i < 40; ++i) d->PressKey(Key::kDown);
  for (int i = 0; i < 200; ++i) d->PressKey(Key::kRight);
  d->PressKey(Key::kEnter);
  d->Call([&] { r = f->Main().ScreenRect(); });
  EXPECT_EQ(r.y, 24);
  EXPECT_EQ(r.x, 79);
  EXPECT_EQ(r.w, 66);  // moved, never sized
}

TEST_F(KeysTest, AWindowTallerThanTheScreenHasItsTitleBarOnIt) {
  for (int viewer : {1, 2}) {
    SCOPED_TRACE(viewer);
    WriteHelp(viewer, kFile);
    Start(viewer, 60, 12);
    ui::Rect r;
    d->Call([&] { r = f->Main().ScreenRect(); });
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.h, 22);  // not sized
    Stop();
  }
}

// A window wholly on the screen that no longer fits a shrunk one is moved and made no larger than
// it, its page laid out anew; once the screen holds it again it has its place and size back. A
// window the user put partly off the screen stays where it was put.
TEST_F(KeysTest, AShrunkScreenFitsTheWindowAndAGrownOneGivesItBack) {
  for (int viewer : {1, 2}) {
    SCOPED_TRACE(viewer);
    WriteHelp(viewer, kFile);
    Start(viewer);
    if (viewer == 1) d->Alt('o');
    auto rect = [&] {
      ui::Rect r;
      d->Call([&] { r = f->Main().ScreenRect(); });
      return r;
    };
    const ui::Rect first = rect();
    EXPECT_EQ(first, viewer == 1 ? (ui::Rect{0, 1, 79, 22}) : (ui::Rect{7, 1, 66, 22}));
    d->Resize(60, 12);
    EXPECT_EQ(rect(), (ui::Rect{0, 0, 60, 12}));
    EXPECT_EQ(PageRect().h, viewer == 1 ? 5 : 7);  // the page below the bar, in the window's 10 rows
    EXPECT_TRUE(d->Contains(viewer == 1 ? "ZAVO1: Contents" : "Help: Contents"));
    d->Resize(75, 24);
    EXPECT_EQ(rect(), viewer == 1 ? (ui::Rect{0, 1, 75, 22}) : (ui::Rect{7, 1, 66, 22}));
    d->Resize(80, 25);
    EXPECT_EQ(rect(), first);
    EXPECT_EQ(PageRect().h, viewer == 1 ? 15 : 17);
    // Dragged partly off the screen by the user: a smaller screen leaves it there.
    d->PressKey(Key::kF7, ui::kCtrl);
    for (int i = 0; i < 30; ++i) d->PressKey(Key::kRight);
    d->PressKey(Key::kEnter);
    const ui::Rect placed = rect();
    EXPECT_GT(placed.x + placed.w, 80);
    d->Resize(78, 24);
    EXPECT_EQ(rect(), placed);
    Stop();
  }
}

TEST_F(KeysTest, TheSortedListIsTheSearchListsOrder) {
  WriteHelp(
      2, {".TOPIC:", "Contents", "x", ".TOPIC:", "zeta", "x", ".TOPIC:", "\u00C4rger", "x", ".TOPIC:", "Alpha", "x",
          ".TOPIC:", "alpha",    "x", ".TOPIC:", "ab",   "x", ".TOPIC:", "_under",     "x", ".TOPIC:", "A",     "x"});
  Start(2);
  d->Char('s');
  std::vector<std::string> shown;
  d->Call([&] {
    ui::ListBox& l = f->Utils().lstSearch();
    for (int i = 0; i < l.ListCount(); ++i) shown.push_back(l.List(i));
  });
  std::vector<std::string> listed;
  for (std::string_view n : helpfile::TopicNamesInOrder(Session().Index(), true)) listed.emplace_back(n);
  EXPECT_EQ(listed, shown);
  EXPECT_EQ(listed.size(), 8u);
  d->PressKey(Key::kEscape);
}

// The start-up's FILE and topic, as the command line gives them.
class StartOptionsTest : public ViewerTest {
 protected:
  void StartWithOptions(const engine::StartOptions& start) {
    driver_ = std::make_unique<ui::HeadlessDriver>(80, 25);
    driver_->Start([this, start](ui::Application& app) {
      status_ =
          forms::RunViewer(app, apps::Viewer2Config(), start, [this](engine::HelpState& st, forms::HelpForms& windows) {
            state_ = &st;
            forms_ = &windows;
          });
    });
  }
  std::string Shown() { return state_->Session().History(state_->Session().HistoryCount()); }
  std::unique_ptr<ui::HeadlessDriver> driver_;
  engine::HelpState* state_ = nullptr;
  forms::HelpForms* forms_ = nullptr;
  int status_ = -1;
};

TEST_F(StartOptionsTest, ATopicAskedForIsShownFirstAndAMissingOneAfterItsMessageContents) {
  Write("guide.txt", HelpText(kFile));
  StartWithOptions({.file = "guide.txt", .fileShownAs = "guide.txt", .topic = "b"});
  EXPECT_EQ(Shown(), "B");
  EXPECT_EQ(state_->Session().HistoryCount(), 1);
  driver_.reset();

  StartWithOptions({.file = "guide.txt", .fileShownAs = "guide.txt", .topic = "Nowhere"});
  EXPECT_TRUE(driver_->Contains("Help topic 'Nowhere' not found."));
  driver_->PressKey(Key::kEnter);
  EXPECT_EQ(Shown(), "Contents");
  driver_.reset();
}

// -t needs only as much of a name as tells it from the others; a name that is neither a name nor
// the start of one alone has its message with the names nearest to it, then Contents.
TEST_F(StartOptionsTest, ATopicAskedForByTheStartOfItsNameOrNearlyItsName) {
  Write("guide.txt",
        ".TOPIC:\nContents\nhello\n.TOPIC:\nGetting started\nfirst\n.TOPIC:\nGetting help\nsecond\n"
        ".TOPIC:\nIndex\nall\n");
  StartWithOptions({.file = "guide.txt", .fileShownAs = "guide.txt", .topic = "ind"});
  EXPECT_EQ(Shown(), "Index");
  EXPECT_EQ(state_->Session().HistoryCount(), 1);
  driver_.reset();

  StartWithOptions({.file = "guide.txt", .fileShownAs = "guide.txt", .topic = "getting"});
  // The box wraps the text at its width.
  EXPECT_TRUE(driver_->Contains("Help topic 'getting' not found. Did you mean: Getting help, Getting"))
      << driver_->Screen();
  EXPECT_TRUE(driver_->Contains("started?")) << driver_->Screen();
  driver_->PressKey(Key::kEnter);
  EXPECT_EQ(Shown(), "Contents");
  driver_.reset();
}

// -M: the window starts maximized, its page laid out on the whole screen; Ctrl+F10 gives it its
// normal size and place.
TEST_F(StartOptionsTest, MaximizeStartsTheWindowMaximized) {
  Write("guide.txt", HelpText(kFile));
  engine::StartOptions start;
  start.file = start.fileShownAs = "guide.txt";
  start.maximize = true;
  StartWithOptions(start);
  ui::Rect r;
  ui::WindowState state = ui::WindowState::kNormal;
  int pageRows = 0;
  auto look = [&] {
    driver_->Call([&] {
      r = forms_->Main().ScreenRect();
      state = forms_->Main().WindowState();
      pageRows = forms_->Main().pctBackground().ScaleHeight();
    });
  };
  look();
  EXPECT_EQ(state, ui::WindowState::kMaximized);
  EXPECT_EQ(r, (ui::Rect{0, 0, 80, 25}));
  EXPECT_EQ(pageRows, 20);  // the screen's 23 inner rows below the bar
  EXPECT_EQ(driver_->Text(0, 0, 1, 1), "\u2554");
  driver_->PressKey(Key::kF10, ui::kCtrl);
  look();
  EXPECT_EQ(state, ui::WindowState::kNormal);
  EXPECT_EQ(r, (ui::Rect{7, 1, 66, 22}));
  EXPECT_EQ(pageRows, 17);
  driver_.reset();
}

TEST_F(StartOptionsTest, AFileIsOpenedAsNamedAndAMissingOneEndsTheRunWithStatusOne) {
  Write("Guide.TXT", HelpText(kFile));
  StartWithOptions({.file = "guide.txt", .fileShownAs = "guide.txt", .topic = ""});
  // No lookup of another letter case for a FILE: the message names it as given.
  EXPECT_TRUE(driver_->Contains("Help file guide.txt not found.")) << driver_->Screen();
  driver_->PressKey(Key::kEnter);
  EXPECT_TRUE(driver_->WaitFinished());
  EXPECT_EQ(status_, 1);
  driver_.reset();

  StartWithOptions({.file = "Guide.TXT", .fileShownAs = "Guide.TXT", .topic = ""});
  EXPECT_EQ(Shown(), "Contents");
  driver_->Char('q');
  EXPECT_TRUE(driver_->WaitFinished());
  EXPECT_EQ(status_, 0);
  driver_.reset();
}

// A signal that ends the program ends it as a shell tells it, 128 + its number, after the
// windows have closed as for any end, also from under a dialog; Ctrl+C typed as a key is the
// user's way to end it and leaves the status 0.
TEST_F(StartOptionsTest, ASignalEndsTheRunWithStatus128PlusItsNumber) {
  Write("guide.txt", HelpText(kFile));
  const struct {
    int signal;
    bool underDialog;
    int status;
  } cases[] = {
      {SIGTERM, false, 143}, {SIGHUP, false, 129}, {SIGINT, true, 130}, {SIGUSR1, true, 138}, {0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("signal " + std::to_string(c.signal));
    StartWithOptions({.file = "guide.txt", .fileShownAs = "guide.txt"});
    if (c.underDialog) {
      driver_->Char('s');
      ASSERT_TRUE(driver_->Contains("Select topic to display:")) << driver_->Screen();
    }
    driver_->Send(ui::QuitEvent{.signal = c.signal});
    EXPECT_TRUE(driver_->WaitFinished());
    EXPECT_EQ(status_, c.status);
    driver_.reset();
  }
}

// The encoding the command line names is the one the file is registered in: a topic asked for
// by its upper-cased UTF-8 name is found under Unicode's letter case, and not when the file is
// read as code page 437 (whose rule does not fold those bytes alike), where Contents comes
// after the message.
TEST_F(StartOptionsTest, TheEncodingNamedIsTheOneTheFileIsRegisteredIn) {
  // été, σοφος: UTF-8 without a byte-order mark, told from its multi-byte characters.
  Write("u8.txt", ".TOPIC:\r\nContents\r\nhome\r\n.TOPIC:\r\n\xC3\xA9t\xC3\xA9\r\nsummer\r\n");
  const struct {
    std::optional<charset::Encoding> encoding;
    std::string shown;
    bool message;
  } cases[] = {
      {std::nullopt, "\xC3\xA9t\xC3\xA9", false},
      {charset::Encoding::kUtf8, "\xC3\xA9t\xC3\xA9", false},
      {charset::Encoding::kCp437, "Contents", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding ? charset::EncodingName(*c.encoding) : "told from the file");
    StartWithOptions({.file = "u8.txt", .fileShownAs = "u8.txt", .topic = "\xC3\x89T\xC3\x89", .encoding = c.encoding});
    EXPECT_EQ(driver_->Contains("not found."), c.message) << driver_->Screen();
    if (c.message) driver_->PressKey(Key::kEnter);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(state_->Session().Index().encoding, c.encoding.value_or(charset::Encoding::kUtf8));
    driver_.reset();
  }
}

// Tab and Enter on a link of a UTF-8 file to "ÉTÉ" show the topic "été"; Greek capitals find
// the small letters with a final sigma.
TEST_F(StartOptionsTest, ALinkOfAUtf8FileLeadsWhereUnicodeLetterCaseSays) {
  Write("u8.txt",
        ".TOPIC:\r\nContents\r\nsee \x11\xC3\x89T\xC3\x89\x10 or \x11\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3\x10\r\n"
        ".TOPIC:\r\n\xC3\xA9t\xC3\xA9\r\nsummer\r\n.TOPIC:\r\n\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82\r\nwise\r\n");
  const struct {
    int tabs;
    std::string shown;
  } cases[] = {{1, "\xC3\xA9t\xC3\xA9"}, {2, "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tabs);
    StartWithOptions({.file = "u8.txt", .fileShownAs = "u8.txt"});
    ASSERT_EQ(Shown(), "Contents");
    for (int k = 0; k < c.tabs; ++k) driver_->PressKey(Key::kTab);
    driver_->PressKey(Key::kEnter);
    EXPECT_FALSE(driver_->Contains("not found")) << driver_->Screen();
    EXPECT_EQ(Shown(), c.shown);
    driver_.reset();
  }
}

}  // namespace
}  // namespace viewertest
