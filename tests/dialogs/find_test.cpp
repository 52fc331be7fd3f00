// SPDX-License-Identifier: MIT
// Finding text, headless: the find bar of the page (/, typing, Enter, n and N, Escape) and the
// dialog of all topics (F: results streaming in, Escape stopping the scan, the cap, Enter showing
// the line found with its match marked, an invalid expression).

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "common/viewer_session.h"
#include "viewer_fixture.h"

namespace {

using viewertest::HelpText;

// Holds the scan before a range until the test lets it go on (or the scan is cancelled).
struct Gate {
  std::mutex mu;
  std::condition_variable cv;
  std::size_t allowed = static_cast<std::size_t>(-1);
  std::size_t waitingAt = static_cast<std::size_t>(-1);

  void Before(std::size_t range, const std::atomic<bool>* cancel) {
    std::unique_lock lk(mu);
    waitingAt = range;
    cv.notify_all();
    while (range >= allowed && !(cancel != nullptr && cancel->load())) cv.wait_for(lk, std::chrono::milliseconds(1));
  }
  void WaitUntilAt(std::size_t range) {
    std::unique_lock lk(mu);
    cv.wait(lk, [&] { return waitingAt == range; });
  }
  void Allow(std::size_t n) {
    std::lock_guard lk(mu);
    allowed = n;
  }
};

class FindTest : public viewertest::ViewerTest {
 protected:
  void SetUp() override {
    std::vector<std::string> lines = {".TOPIC:", "Contents", "A needle on the first page.", "And hay."};
    lines.insert(lines.end(), {".TOPIC:", "Far"});
    for (int i = 1; i <= 40; ++i)
      lines.push_back(i == 30   ? "line 30 has a Needle and a needle"
                      : i == 35 ? "line 35 NEEDLE"
                                : "hay " + std::to_string(i));
    lines.insert(lines.end(), {".TOPIC:", "Other", "one more needle", ".TOPIC:", "Last", "needle at last"});
    Write("ZAVO2.TXT", HelpText(lines));
  }
  void TearDown() override {
    gate.Allow(static_cast<std::size_t>(-1));
    drv.reset();
  }
  void StartFind(std::int64_t cap = 10000, std::size_t holdAt = static_cast<std::size_t>(-1), bool watch = false) {
    config = apps::Viewer2Config();
    config.findAllScan.threads = 1;
    config.findAllScan.rangeBytes = 1;  // every topic a range of its own
    config.findAllScan.listCap = cap;
    gate.Allow(holdAt);
    config.findAllScan.beforeRange = [this](std::size_t r, const std::atomic<bool>* c) { gate.Before(r, c); };
    drv = std::make_unique<ui::HeadlessDriver>(80, 25);
    engine::StartOptions start;
    start.watch = watch;
    drv->Start([this, start](ui::Application& app) {
      forms::RunViewer(app, config, start, [this](engine::HelpState& st, forms::HelpForms& fo) {
        state = &st;
        windows = &fo;
      });
    });
  }
  std::vector<std::string> Results() {
    std::vector<std::string> items;
    drv->Call([&] {
      ui::ListBox& l = windows->FindAll().lstResults();
      for (int i = 0; i < l.ListCount(); ++i) items.push_back(charset::cp437::ToUtf8(l.List(i)));
    });
    return items;
  }
  bool FindAllShown() {
    bool shown = false;
    drv->Call([&] { shown = windows->FindAll().Shown(); });
    return shown;
  }
  engine::HelpSession::FindMatch Current() {
    engine::HelpSession::FindMatch m;
    drv->Call([&] { m = state->Session().CurrentMatch(); });
    return m;
  }
  std::int32_t TopLine() {
    std::int32_t t = 0;
    drv->Call([&] { t = state->Session().TopLine(); });
    return t;
  }
  // Saves a shorter file over the help file as an editor does (its time a moment later, so the
  // watch tells it), and waits until the viewer has registered it: two topics where there were four.
  void SaveShorterFile() {
    std::filesystem::path path = std::filesystem::current_path() / "ZAVO2.TXT";
    Write("ZAVO2.TXT", HelpText({".TOPIC:", "Contents", "no hay, a needle.", ".TOPIC:", "Last", "the needle moved"}));
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    for (int i = 0; i < 4000; ++i) {
      std::size_t names = 0;
      drv->Call([&] { names = state->Session().Index().TopicNames.size(); });
      if (names == 3) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FAIL() << "the watch did not register the shorter file";
  }
  // Picks the dialog's last line and shows it: the shorter file's Last with its match current.
  void ExpectLastLineOfTheShorterFileShown() {
    drv->Call([&] {
      ui::ListBox& l = windows->FindAll().lstResults();
      l.SetListIndex(l.ListCount() - 1);
    });
    drv->PressKey(ui::Key::kEnter);
    EXPECT_FALSE(FindAllShown());
    EXPECT_TRUE(drv->Contains("Help: Last"));
    EXPECT_TRUE(drv->Contains("the needle moved"));
    EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{1, 5, 6}));
  }
  // The cell where `text` starts on the screen.
  ui::Cell CellOf(std::string_view text) {
    auto [x, y] = drv->Find(text);
    EXPECT_GE(x, 0) << text << " is not on the screen";
    return x >= 0 ? drv->At(x, y) : ui::Cell{};
  }

  forms::ViewerConfig config;
  Gate gate;
  std::unique_ptr<ui::HeadlessDriver> drv;
  engine::HelpState* state = nullptr;
  forms::HelpForms* windows = nullptr;
};

TEST_F(FindTest, FindBarMarksMatchesAndWalksThem) {
  StartFind();
  const int pageBack = CellOf("A needle").bg;
  drv->Char('/');
  EXPECT_TRUE(drv->Contains("Find:"));
  drv->Type("NEEDLE");
  // Found on the page as typed, in the current match's colour, apart from the page's and the
  // selected link's.
  ui::Cell mark = CellOf("needle on");
  EXPECT_EQ(mark.bg, ui::kMagenta);
  EXPECT_NE(mark.bg, pageBack);
  EXPECT_NE(mark.fg, state->Options().LinkColor);
  drv->PressKey(ui::Key::kEnter);
  EXPECT_FALSE(drv->Contains("Find:"));
  EXPECT_EQ(CellOf("needle on").bg, ui::kMagenta);  // the marks stay for n and N

  // Another topic keeps the pattern: n walks its matches, scrolling to them.
  drv->Call([&] { engine::HelpShowTopic(*state, "Far"); });
  drv->Char('n');
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{30, 15, 6}));
  EXPECT_GT(TopLine(), 1);
  EXPECT_EQ(CellOf("Needle and").bg, ui::kMagenta);
  EXPECT_EQ(CellOf("needle").bg, ui::kBrown);  // the other match of the line
  drv->Char('n');
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{30, 28, 6}));
  drv->PressKey(ui::Key::kF3);
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{35, 9, 6}));
  EXPECT_FALSE(drv->Contains("Wrapped:"));
  drv->Char('n');  // round the end: a note in the bar
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{30, 15, 6}));
  EXPECT_TRUE(drv->Contains("Wrapped:"));
  drv->PressKey(ui::Key::kF3, ui::kShift);  // back round the start
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{35, 9, 6}));
  drv->PressKey(ui::Key::kDown);  // any key takes the note away
  EXPECT_FALSE(drv->Contains("Wrapped:"));

  // Escape takes the marks away.
  drv->PressKey(ui::Key::kEscape);
  EXPECT_EQ(CellOf("NEEDLE").bg, pageBack);
}

TEST_F(FindTest, FindBarSaysNotFoundAndEscapeClears) {
  StartFind();
  const int pageBack = CellOf("A needle").bg;
  drv->Char('f', ui::kCtrl);
  drv->Type("needle");
  EXPECT_EQ(CellOf("needle on").bg, ui::kMagenta);
  drv->Type("zz");
  EXPECT_TRUE(drv->Contains("Not found:"));
  EXPECT_EQ(CellOf("needle on").bg, pageBack);
  drv->PressKey(ui::Key::kEscape);
  EXPECT_FALSE(drv->Contains("Not found:"));
  EXPECT_EQ(CellOf("needle on").bg, pageBack);
}

// Polls the program (each look waits until it is idle) until the scan has ended.
void WaitForScanEnd(ui::HeadlessDriver& drv, forms::HelpForms& windows) {
  for (int i = 0; i < 2000; ++i) {
    std::string status;
    drv.Call([&] { status = windows.FindAll().lblStatus().Caption(); });
    if (status.find("Searching") == std::string::npos) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  FAIL() << "the scan did not end";
}

TEST_F(FindTest, ResultsStreamInAndEscapeStopsTheScan) {
  StartFind(10000, 1);  // held before the second topic
  drv->Char('F');
  ASSERT_TRUE(FindAllShown());
  drv->Type("needle");
  drv->PressKey(ui::Key::kEnter);
  gate.WaitUntilAt(1);
  ASSERT_TRUE(drv->Backend().WaitIdle(20000));
  EXPECT_EQ(Results(), (std::vector<std::string>{"Contents ─ line 1: A needle on the first page."}));
  EXPECT_TRUE(drv->Contains("Searching"));
  drv->PressKey(ui::Key::kEscape);  // stops the scan; the dialog stays with what it found
  EXPECT_TRUE(FindAllShown());
  EXPECT_TRUE(drv->Contains("stopped"));
  EXPECT_EQ(Results().size(), 1u);
  drv->PressKey(ui::Key::kEscape);  // now it closes
  EXPECT_FALSE(FindAllShown());
}

TEST_F(FindTest, CapListsTheFirstAndCountsAll) {
  StartFind(2);
  drv->Char('f');
  drv->Type("needle");
  drv->PressKey(ui::Key::kEnter);
  WaitForScanEnd(*drv, *windows);
  EXPECT_EQ(Results(), (std::vector<std::string>{"Contents ─ line 1: A needle on the first page.",
                                                 "Far ─ line 30: line 30 has a Needle and a needle"}));
  EXPECT_TRUE(drv->Contains("5 lines found, the first 2 listed"));
}

TEST_F(FindTest, EnterShowsTheLineWithItsMatchMarked) {
  StartFind();
  drv->Char('F');
  drv->Type("needle");
  drv->PressKey(ui::Key::kEnter);
  WaitForScanEnd(*drv, *windows);
  ASSERT_EQ(Results().size(), 5u);
  EXPECT_EQ(Results()[2], "Far ─ line 35: line 35 NEEDLE");
  drv->Call([&] { windows->FindAll().lstResults().SetListIndex(2); });
  drv->PressKey(ui::Key::kEnter);
  EXPECT_FALSE(FindAllShown());
  EXPECT_TRUE(drv->Contains("Help: Far"));
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{35, 9, 6}));
  EXPECT_EQ(CellOf("NEEDLE").bg, ui::kMagenta);
  EXPECT_EQ(CellOf("Needle and").bg, ui::kBrown);
  drv->Char('N');  // N walks the topic's matches from there
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{30, 28, 6}));
}

// The lines the new file has, as the dialog lists them once it has searched it again.
const std::vector<std::string> kShorterFileHits = {"Contents ─ line 1: no hay, a needle.",
                                                   "Last ─ line 1: the needle moved"};

// --watch: a save while the dialog lists the lines of the old file. The list is of the new file
// at once (searched again), and the line chosen is shown from it.
TEST_F(FindTest, ReloadUnderTheOpenDialogSearchesTheNewFileAgain) {
  StartFind(10000, static_cast<std::size_t>(-1), true);
  drv->Char('F');
  drv->Type("needle");
  drv->PressKey(ui::Key::kEnter);
  WaitForScanEnd(*drv, *windows);
  ASSERT_EQ(Results().size(), 5u);
  SaveShorterFile();
  WaitForScanEnd(*drv, *windows);
  EXPECT_TRUE(FindAllShown());
  EXPECT_EQ(Results(), kShorterFileHits);
  EXPECT_TRUE(drv->Contains("The help file has changed: 2 lines found"));
  ExpectLastLineOfTheShorterFileShown();
}

// --watch: a save while the scan of the old file is under way (held before its second topic).
// That scan ends, and the new file is searched instead; nothing of the old one is listed.
TEST_F(FindTest, ReloadDuringTheScanSearchesTheNewFileInstead) {
  StartFind(10000, 1, true);
  drv->Char('F');
  drv->Type("needle");
  drv->PressKey(ui::Key::kEnter);
  gate.WaitUntilAt(1);
  ASSERT_TRUE(drv->Backend().WaitIdle(20000));
  ASSERT_EQ(Results(), (std::vector<std::string>{"Contents ─ line 1: A needle on the first page."}));
  SaveShorterFile();
  gate.Allow(static_cast<std::size_t>(-1));
  WaitForScanEnd(*drv, *windows);
  EXPECT_EQ(Results(), kShorterFileHits);
  ExpectLastLineOfTheShorterFileShown();
}

TEST_F(FindTest, InvalidExpressionShowsItsError) {
  StartFind();
  drv->Char('F');
  drv->Alt('r');
  EXPECT_TRUE(drv->Contains("[x] Regular expression"));
  drv->Alt('w');  // back to the pattern
  drv->Type("(needle");
  drv->PressKey(ui::Key::kEnter);
  EXPECT_TRUE(drv->Contains("Not a valid expression"));
  EXPECT_TRUE(Results().empty());
  drv->PressKey(ui::Key::kEscape);
  EXPECT_FALSE(FindAllShown());
}

// An escape in an expression names a character, in a code page 437 file its byte: \x{00E9} is é
// (0x82), not Θ (0xE9); a character the code page cannot hold (€) matches nothing, no error.
TEST_F(FindTest, AnEscapedCharacterIsFoundAsItsByte) {
  Write("ZAVO2.TXT", HelpText({".TOPIC:", "Contents", "the Θ of theta", "a café here"}));
  StartFind();
  drv->Char('F');
  drv->Alt('r');
  drv->Alt('w');
  drv->Type("caf\\x{00E9}|\\xE9 ");
  drv->PressKey(ui::Key::kEnter);
  WaitForScanEnd(*drv, *windows);
  EXPECT_EQ(Results(), (std::vector<std::string>{"Contents ─ line 2: a café here"}));
  drv->Call([&] { windows->FindAll().txtPattern().SetText("caf\\x{20AC}"); });
  drv->PressKey(ui::Key::kEnter);
  WaitForScanEnd(*drv, *windows);
  EXPECT_TRUE(Results().empty());
  EXPECT_FALSE(drv->Contains("Not a valid expression"));
  EXPECT_TRUE(drv->Contains("No line matches."));
}

// The toggles are check boxes: Space sets them, and Enter on one is the dialog's Enter, the search.
TEST_F(FindTest, EnterOnACheckBoxSearchesAndSpaceToggles) {
  StartFind();
  drv->Char('F');
  drv->Type("NEEDLE");
  drv->PressKey(ui::Key::kTab);  // to Match case
  drv->Char(' ');
  EXPECT_TRUE(drv->Contains("[x] Match case"));
  drv->PressKey(ui::Key::kEnter);
  WaitForScanEnd(*drv, *windows);
  EXPECT_TRUE(drv->Contains("[x] Match case"));
  EXPECT_EQ(Results(), (std::vector<std::string>{"Far ─ line 35: line 35 NEEDLE"}));
  drv->PressKey(ui::Key::kTab);  // to Regular expression
  drv->Char(' ');
  EXPECT_TRUE(drv->Contains("[x] Regular expression"));
  drv->Char(' ');
  EXPECT_TRUE(drv->Contains("[ ] Regular expression"));
  EXPECT_TRUE(FindAllShown());
}

// A line on which the expression passes PCRE2's match limit is no line without a match: the
// dialog lists the matches after it and names it in its status, and n on a page whose only
// candidate is that line says so in the bar instead of "Not found:".
TEST_F(FindTest, ALineTooComplexToSearchIsNamed) {
  Write("ZAVO2.TXT", HelpText({".TOPIC:", "Contents", std::string(25, 'x') + " then xxy here", "\x11Other\x10",
                               ".TOPIC:", "Other", "one xxy",
                               "\x11"
                               "Contents\x10"}));
  StartFind();
  drv->Char('F');
  drv->Alt('r');
  drv->Alt('w');
  drv->Type("(x+x+)+y");
  drv->PressKey(ui::Key::kEnter);
  WaitForScanEnd(*drv, *windows);
  EXPECT_EQ(Results(), (std::vector<std::string>{"Other ─ line 1: one xxy"}));
  EXPECT_TRUE(drv->Contains("1 line found; 1 line too complex to search (Contents line 1)"));
  drv->PressKey(ui::Key::kEnter);  // shows Other with its match
  EXPECT_TRUE(drv->Contains("Help: Other"));
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{1, 5, 3}));
  drv->PressKey(ui::Key::kTab);
  drv->PressKey(ui::Key::kEnter);  // to Contents, the pattern kept
  EXPECT_TRUE(drv->Contains("Help: Contents"));
  drv->Char('n');
  EXPECT_TRUE(drv->Contains("Limit hit:"));
  EXPECT_FALSE(drv->Contains("Not found:"));
}

// The page with the find bar's matches marked, in both encodings, is what the session's own
// checks (which the fuzz targets run after every action) take for a right page.
TEST(FindMatchesOnThePage, PassTheSessionChecks) {
  for (const char* file : {".TOPIC:\r\nContents\r\nA needle on the page, another needle.\r\n\x11Other\x10\r\n"
                           ".TOPIC:\r\nOther\r\nno match\r\n",
                           ".TOPIC:\r\nContents\r\nÉtoile: a needle \xe2\x97\x84Other\xe2\x96\xba needle\r\n"
                           ".TOPIC:\r\nOther\r\nno match\r\n"}) {
    SCOPED_TRACE(file);
    testutil::ViewerSession v(2, file);
    v.Key(ui::Key::kTab);  // a link selected too
    v.Char('/');
    for (char c : std::string("needle")) v.Char(c);
    EXPECT_EQ(v.Check(), "");
    v.Key(ui::Key::kEnter);  // the marks stay for n and N
    EXPECT_EQ(v.Check(), "");
    v.Char('n');
    EXPECT_EQ(v.Check(), "");
  }
}

// A topic taller than the page, whose matches are off its first page: one in the middle, under
// words whose letters are also page commands (p is Copy, t History, b Back), and one on its
// last line.
std::string TallTopic() {
  std::string file = ".TOPIC:\r\nContents\r\n";
  for (int i = 1; i <= 40; ++i)
    file += (i == 30   ? std::string("an example to print")
             : i == 40 ? std::string("the last stop")
                       : "hay " + std::to_string(i)) +
            "\r\n";
  file += ".TOPIC:\r\nOther\r\n";
  for (int i = 1; i <= 30; ++i) file += "other " + std::to_string(i) + "\r\n";
  return file;
}

// Zavo1 starts with its About window over the help window: Alt+O closes it.
std::unique_ptr<testutil::ViewerSession> StartTall(int viewer) {
  auto v = std::make_unique<testutil::ViewerSession>(viewer, TallTopic());
  if (viewer == 1) v->Char('o', ui::kAlt);
  return v;
}

// The screen row where `prompt` (the find bar's) is, and the text on it.
std::string BarRow(ui::HeadlessDriver& d, std::string_view prompt) {
  int y = d.Find(prompt).second;
  return y >= 0 ? d.Row(y) : std::string();
}

std::string FindBarText(testutil::ViewerSession& v) {
  std::string text;
  v.Call([&] { text = v.Forms().Main().txtFind().Text(); });
  return text;
}

// The find bar takes every key until Enter or Escape, however far its finding scrolls the page.
TEST(FindBarKeys, StayInTheBarWhenAMatchScrollsThePage) {
  for (int viewer : {1, 2}) {
    SCOPED_TRACE("zavo" + std::to_string(viewer));
    auto session = StartTall(viewer);
    testutil::ViewerSession& v = *session;
    v.Char('/');
    for (char c : std::string("example")) v.Char(c);
    EXPECT_FALSE(v.CopyDialogActive());
    EXPECT_EQ(FindBarText(v), "example");
    EXPECT_EQ(v.State().Session().CurrentMatch(), (engine::HelpSession::FindMatch{30, 4, 7}));
    EXPECT_GT(v.State().Session().TopLine(), 1);
    EXPECT_NE(BarRow(v.Driver(), "Find:").find(" example "), std::string::npos) << BarRow(v.Driver(), "Find:");
    for (int i = 0; i < 3; ++i) v.Key(ui::Key::kBackspace);
    EXPECT_EQ(FindBarText(v), "exam");
    for (char c : std::string("ple to pr")) v.Char(c);  // t and b and p again, and a space
    EXPECT_EQ(FindBarText(v), "example to pr");
    EXPECT_FALSE(v.CopyDialogActive());
    EXPECT_EQ(v.Check(), "");
    v.Key(ui::Key::kEnter);
    EXPECT_FALSE(v.Driver().Contains("Find:"));
    EXPECT_EQ(v.State().Session().CurrentMatch(), (engine::HelpSession::FindMatch{30, 4, 13}));
    EXPECT_EQ(v.Check(), "");
  }
}

// The current match shows above the bar, on the topic's last line too; Enter and the note after
// n keep it in view.
TEST(FindBarKeys, MatchOnTheLastLineShowsAboveTheBar) {
  for (int viewer : {1, 2}) {
    SCOPED_TRACE("zavo" + std::to_string(viewer));
    auto session = StartTall(viewer);
    testutil::ViewerSession& v = *session;
    ui::HeadlessDriver& d = v.Driver();
    auto aboveBar = [&](std::string_view prompt) {
      auto [mx, my] = d.Find("the last stop");
      auto [bx, by] = d.Find(prompt);
      return mx >= 0 && bx >= 0 && my < by;
    };
    v.Char('/');
    for (char c : std::string("last stop")) v.Char(c);
    EXPECT_EQ(v.State().Session().CurrentMatch(), (engine::HelpSession::FindMatch{40, 5, 9}));
    EXPECT_NE(BarRow(d, "Find:").find(" last stop "), std::string::npos) << BarRow(d, "Find:");
    EXPECT_TRUE(aboveBar("Find:"));
    EXPECT_EQ(v.Check(), "");
    v.Key(ui::Key::kEnter);
    EXPECT_FALSE(d.Contains("Find:"));
    EXPECT_TRUE(d.Contains("the last stop"));
    EXPECT_EQ(v.Check(), "");
    v.Char('n');  // the only match: round the end, with a note in the bar
    EXPECT_TRUE(aboveBar("Wrapped:"));
    EXPECT_EQ(v.Check(), "");
    v.Key(ui::Key::kDown);  // the note goes; the last line stays on the page
    EXPECT_FALSE(d.Contains("Wrapped:"));
    EXPECT_TRUE(d.Contains("the last stop"));
    EXPECT_EQ(v.Check(), "");
    // Another topic shown under the note (a link clicked, a file saved under --watch) scrolls
    // over the rows the bar leaves too, until the note goes.
    v.Char('n');
    ASSERT_TRUE(d.Contains("Wrapped:"));
    v.Call([&] { engine::HelpShowTopic(v.State(), "Other"); });
    EXPECT_EQ(v.Check(), "");
    v.Key(ui::Key::kEnd, ui::kCtrl);
    EXPECT_FALSE(d.Contains("Wrapped:"));
    EXPECT_TRUE(d.Contains("other 30"));
    EXPECT_EQ(v.Check(), "");
  }
}

// Holds each count of the find bar's matches until the test lets them go; a count stopped
// meanwhile goes at once, and is told.
struct CountGate {
  std::mutex mu;
  std::condition_variable cv;
  bool open = false;
  int started = 0, stopped = 0;

  void Before(const std::stop_token& stop) {
    std::unique_lock lk(mu);
    ++started;
    cv.notify_all();
    while (!open && !stop.stop_requested()) cv.wait_for(lk, std::chrono::milliseconds(1));
    if (stop.stop_requested()) ++stopped;
    cv.notify_all();
  }
  void Open() {
    std::lock_guard lk(mu);
    open = true;
  }
  int Stopped() {
    std::lock_guard lk(mu);
    return stopped;
  }
  int Started() {
    std::lock_guard lk(mu);
    return started;
  }
};

// The places n stops at in `lines` for `word`, letter case aside: the test's own count.
std::int64_t Stops(const std::vector<std::string>& lines, std::string word) {
  auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  word = lower(word);
  std::int64_t n = 0;
  for (const std::string& line : lines)
    for (std::size_t at = lower(line).find(word); at != std::string::npos; at = lower(line).find(word, at + 1)) ++n;
  return n;
}

// The find bar's count of its matches: shown once counted, after the first match; stopped by
// the next key; walked on by n and N; counted again in a file saved under --watch.
class FindCountTest : public viewertest::ViewerTest {
 protected:
  void SetUp() override { Save(FarLines(5)); }
  void TearDown() override {
    gate.Open();
    drv.reset();
  }
  // The topic Far: `needles` lines of needles after line 35, hay before but for lines 30 and 35.
  static std::vector<std::string> FarLines(int needles) {
    std::vector<std::string> far;
    for (int i = 1; i <= 40 + needles; ++i)
      far.push_back(i == 30   ? "line 30 has a Needle and a needle"
                    : i == 35 ? "line 35 NEEDLE"
                    : i > 40  ? "needle " + std::to_string(i)
                              : "hay " + std::to_string(i));
    return far;
  }
  void Save(const std::vector<std::string>& far) {
    farLines = far;
    std::vector<std::string> lines = {".TOPIC:", "Contents", "A needle on the first page.", ".TOPIC:", "Far"};
    lines.insert(lines.end(), far.begin(), far.end());
    Write("ZAVO2.TXT", HelpText(lines));
  }
  // Saves Far anew as an editor does (a moment later, so that the watch tells it) and waits until
  // the viewer shows its last line.
  void SaveUnderWatch(int needles) {
    Save(FarLines(needles));
    std::filesystem::path path = std::filesystem::current_path() / "ZAVO2.TXT";
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5 * ++saves));
    for (int i = 0; i < 4000; ++i) {
      std::int32_t lines = 0;
      drv->Call([&] { lines = state->Session().LineCount(); });
      if (lines == static_cast<std::int32_t>(farLines.size())) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FAIL() << "the watch did not show the saved file";
  }
  void Start(bool watch = false) {
    drv = std::make_unique<ui::HeadlessDriver>(80, 25);
    engine::StartOptions start;
    start.watch = watch;
    drv->Start([this, start](ui::Application& app) {
      forms::RunViewer(app, apps::Viewer2Config(), start, [this](engine::HelpState& st, forms::HelpForms& fo) {
        state = &st;
        windows = &fo;
        st.Controller().SetBeforeFindCount([this](const std::stop_token& stop) { gate.Before(stop); });
      });
    });
    drv->Call([&] { engine::HelpShowTopic(*state, "Far"); });
  }
  // The count as the bar has it, "" when it has none; checked against the screen's bar row.
  std::string Count() {
    std::string caption;
    bool visible = false;
    drv->Call([&] {
      caption = windows->Main().lblFindCount().Caption();
      visible = windows->Main().lblFindCount().Visible();
    });
    if (caption.empty()) return "";
    EXPECT_TRUE(visible) << caption;
    const std::string row = drv->Row(drv->Find(caption).second);
    EXPECT_TRUE(row.find("Find:") != std::string::npos || row.find("Wrapped:") != std::string::npos) << row;
    return caption;
  }
  // Lets the counts held go and waits for the last; the next look at the program takes its result.
  void LetCountsFinish() {
    gate.Open();
    drv->Call([&] { state->Controller().FinishFindCount(); });
  }
  engine::HelpSession::FindMatch Current() {
    engine::HelpSession::FindMatch m;
    drv->Call([&] { m = state->Session().CurrentMatch(); });
    return m;
  }
  std::string Of(std::int64_t ordinal, const std::string& word) {
    return std::to_string(ordinal) + " of " + std::to_string(Stops(farLines, word));
  }

  CountGate gate;
  int saves = 0;
  std::vector<std::string> farLines;
  std::unique_ptr<ui::HeadlessDriver> drv;
  engine::HelpState* state = nullptr;
  forms::HelpForms* windows = nullptr;
};

TEST_F(FindCountTest, TheFirstMatchShowsAtOnceAndItsCountAfter) {
  Start();
  drv->Char('/');
  const std::string word = "needle";
  for (std::size_t k = 1; k <= word.size(); ++k) {  // one key at a time, each count held
    drv->Char(word[k - 1]);
    EXPECT_EQ(Current().line, 30) << word.substr(0, k);
    EXPECT_EQ(Count(), "") << "a count shown before it was made, at " << word.substr(0, k);
  }
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{30, 15, 6}));
  EXPECT_NE(BarRow(*drv, "Find:").find(" needle "), std::string::npos) << BarRow(*drv, "Find:");
  LetCountsFinish();
  EXPECT_EQ(Count(), Of(1, word));
  EXPECT_EQ(Of(1, word), "1 of 8");  // the test's own count agrees with the fixture
  EXPECT_EQ(gate.Started(), 6);
  EXPECT_EQ(gate.Stopped(), 5);  // each key stopped the count of the key before

  // Enter keeps the marks; n and N walk the count on without counting again, and the note that
  // they went round shows where they are.
  drv->PressKey(ui::Key::kEnter);
  const int counts = gate.Started();
  drv->Char('n');
  drv->Char('n');
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{35, 9, 6}));
  for (int i = 0; i < 5; ++i) drv->Char('n');
  EXPECT_EQ(Current().line, 45);
  drv->Char('n');
  EXPECT_NE(BarRow(*drv, "Wrapped:").find(Of(1, word)), std::string::npos) << BarRow(*drv, "Wrapped:");
  drv->PressKey(ui::Key::kF3, ui::kShift);
  EXPECT_NE(BarRow(*drv, "Wrapped:").find(Of(8, word)), std::string::npos) << BarRow(*drv, "Wrapped:");
  EXPECT_EQ(gate.Started(), counts);
  drv->PressKey(ui::Key::kEscape);
  EXPECT_EQ(Count(), "");
}

TEST_F(FindCountTest, ANewKeyStopsTheOldCountAndTheCountIsTheNewWords) {
  Start();
  drv->Char('/');
  drv->Char('n');
  drv->Type("eedle");  // all at once, as a paste or a fast typist sends them
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{30, 15, 6}));
  EXPECT_EQ(Count(), "");
  LetCountsFinish();
  EXPECT_EQ(Count(), Of(1, "needle"));
  // Every count begun before the last key was stopped (keys typed at once may begin none).
  EXPECT_GE(gate.Started(), 2);
  EXPECT_EQ(gate.Stopped(), gate.Started() - 1);
  // Backspace makes a new word, counted anew: "ne" also stops in "line" and "Needle".
  for (int i = 0; i < 4; ++i) drv->PressKey(ui::Key::kBackspace);
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{30, 3, 2}));
  drv->Call([&] { state->Controller().FinishFindCount(); });
  EXPECT_EQ(Count(), Of(1, "ne"));
  EXPECT_NE(Of(1, "ne"), Of(1, "needle"));
}

// A topic shown again (its text kept, not read again) starts with no current match: n and N
// from there are counted anew, not walked on from where they were.
TEST_F(FindCountTest, ATopicShownAgainIsCountedFromItsNewMatch) {
  Start();
  gate.Open();
  drv->Char('/');
  drv->Type("needle");
  drv->PressKey(ui::Key::kEnter);
  drv->Char('n');
  drv->Char('n');
  drv->Call([&] { state->Controller().FinishFindCount(); });
  drv->Call([&] { EXPECT_EQ(state->Controller().CurrentFindCount().ordinal, 3); });
  drv->Call([&] { engine::HelpShowTopic(*state, "Contents"); });
  drv->Call([&] { engine::HelpShowTopic(*state, "Far"); });
  EXPECT_EQ(Current().line, 0);
  drv->Char('N');  // from the page's foot back round the start: the last match
  EXPECT_EQ(Current().line, 45);
  drv->Call([&] { state->Controller().FinishFindCount(); });
  EXPECT_NE(BarRow(*drv, "Wrapped:").find(" " + Of(8, "needle")), std::string::npos) << BarRow(*drv, "Wrapped:");
}

TEST_F(FindCountTest, ACountUnderAReloadIsOfTheNewFile) {
  Start(true);
  drv->Char('/');
  drv->Type("needle");
  ASSERT_EQ(Current(), (engine::HelpSession::FindMatch{30, 15, 6}));
  // Saved while the count is held: the count of the old text stops, the new text is counted.
  SaveUnderWatch(9);
  EXPECT_EQ(Count(), "");
  LetCountsFinish();
  EXPECT_EQ(Current(), (engine::HelpSession::FindMatch{30, 15, 6}));  // the match is where it was
  EXPECT_EQ(Count(), Of(1, "needle"));
  EXPECT_EQ(Of(1, "needle"), "1 of 12");
  EXPECT_EQ(gate.Stopped(), gate.Started() - 1);  // the old text's count among them
  // Saved again once counted: the old count goes, the new one comes.
  SaveUnderWatch(2);
  drv->Call([&] { state->Controller().FinishFindCount(); });
  EXPECT_EQ(Count(), Of(1, "needle"));
  EXPECT_EQ(Of(1, "needle"), "1 of 5");
}

}  // namespace
