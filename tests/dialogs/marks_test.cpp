// SPDX-License-Identifier: MIT
// The reader's place kept from run to run, headless: m marks the place with a note (and takes
// the mark away again), the state file holds it at once, ' lists the marks and goes back to one,
// the picker offers them before anything is typed, and --resume opens the topic, line and
// history the last window closed with (clamped where the file changed, under an explicit topic).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "common/viewer_session.h"
#include "viewer_fixture.h"

namespace {

using engine::ReadingPlace;
using engine::ReadingState;
using viewertest::HelpText;

std::string LongTopicFile() {
  std::vector<std::string> lines = {".TOPIC:", "Contents", "See ◄Long topic► and ◄Other►.", ".TOPIC:", "Long topic"};
  for (int k = 1; k <= 60; ++k) lines.push_back("Row " + std::to_string(k) + " of the long topic.");
  for (const char* l : {".TOPIC:", "Other", "The other topic."}) lines.emplace_back(l);
  return HelpText(lines);
}

class MarksTest : public ::testing::Test {
 protected:
  // The viewer on the long file with its state in the test's own directory, as a run with
  // `resume` and `topic` on its command line starts; `kept`, when given, is the state file there.
  void Run(bool resume = false, const ReadingState* kept = nullptr, std::string topic = "", int viewer = 2,
           const std::string& bytes = LongTopicFile()) {
    run_.reset();
    file_ = std::make_unique<engine::ReadingStateFile>(StateDir(), kHelpPath);
    if (kept != nullptr) {
      ASSERT_TRUE(file_->Save(*kept));
    }
    std::string warning;
    file_ = std::make_unique<engine::ReadingStateFile>(StateDir(), kHelpPath);
    file_->Load(warning);
    ASSERT_EQ(warning, "");
    engine::StartOptions start;
    start.resume = resume;
    start.state = file_.get();
    start.topic = std::move(topic);
    run_ = std::make_unique<testutil::ViewerSession>(viewer, bytes, 80, 25, start);
    run_->DismissMessages();  // a file without Contents says so first
    ASSERT_TRUE(run_->MainShown());
    if (viewer == 1) run_->Char('o', ui::kAlt);  // the About window closed
  }
  std::string StateDir() const { return (state_.path() / "zavo").string(); }
  // The state file as another run would read it.
  std::optional<ReadingState> OnDisk() {
    engine::ReadingStateFile reread(StateDir(), kHelpPath);
    std::string warning;
    reread.Load(warning);
    EXPECT_EQ(warning, "");
    return reread.Loaded();
  }
  bool StateFileExists() const { return std::filesystem::exists(file_->Path()); }
  // The topic the caption names, after the viewer's own prefix ("Help: ").
  std::string Topic() {
    std::string c;
    run_->Call([&] { c = run_->Forms().Main().Caption(); });
    return c.substr(c.rfind(": ") == std::string::npos ? 0 : c.rfind(": ") + 2);
  }
  const engine::HelpSession& Session() { return run_->State().Session(); }
  void Quit() {
    run_->Char('q');
    ASSERT_FALSE(run_->Running());
  }
  // Down n times, a key at a time.
  void Down(int n) {
    for (int k = 0; k < n; ++k) run_->Char('j');
  }
  void ToLongTopic() {
    run_->Key(ui::Key::kTab);
    run_->Char('\r');
    ASSERT_EQ(Topic(), "Long topic");
  }

  static constexpr const char* kHelpPath = "/docs/ZAVO2.TXT";
  testutil::TempDir state_;
  std::unique_ptr<engine::ReadingStateFile> file_;
  std::unique_ptr<testutil::ViewerSession> run_;
};

TEST_F(MarksTest, MShowsANoteAndKeepsTheMarkAtOnceAndAgainTakesItAway) {
  Run();
  ToLongTopic();
  Down(5);
  run_->Char('m');
  EXPECT_TRUE(run_->Driver().Contains("Marked:")) << "no note";
  EXPECT_TRUE(run_->Driver().Contains("Long topic (line 6)"));
  std::optional<ReadingState> disk = OnDisk();
  ASSERT_TRUE(disk) << "m did not write the state file";
  EXPECT_EQ(disk->marks, (std::vector<ReadingPlace>{{"Long topic", 6}}));
  EXPECT_TRUE(disk->history.empty()) << "without --resume no place is kept";
  // The next key takes the note away; m at the same place takes the mark away.
  run_->Char('m');
  EXPECT_TRUE(run_->Driver().Contains("Unmarked:"));
  EXPECT_FALSE(run_->Driver().Contains("Marked:"));
  ASSERT_TRUE(OnDisk());
  EXPECT_TRUE(OnDisk()->marks.empty());
  EXPECT_TRUE(run_->State().Controller().Marks().empty());
  EXPECT_EQ(run_->Check(), "");
}

TEST_F(MarksTest, TheBookmarksListGoesBackToAMarkPaintingOnce) {
  Run();
  ToLongTopic();
  Down(12);
  run_->Char('m');
  run_->Char('C');
  ASSERT_EQ(Topic(), "Contents");
  run_->Char('\'');
  EXPECT_TRUE(run_->Driver().Contains("Bookmarks"));
  EXPECT_TRUE(run_->Driver().Contains("Long topic (line 13)"));
  const std::int64_t paints = run_->State().View().PaintCount();
  run_->Key(ui::Key::kEnter);
  EXPECT_EQ(Topic(), "Long topic");
  EXPECT_EQ(Session().TopRowLine(), 13);
  EXPECT_EQ(run_->State().View().PaintCount() - paints, 1) << "the mark's topic was painted more than once";
  EXPECT_EQ(run_->Check(), "");
  // Back goes to the topic before, as after any topic shown.
  run_->Char('b');
  EXPECT_EQ(Topic(), "Contents");
}

TEST_F(MarksTest, DeleteInTheBookmarksListTakesAMarkAway) {
  const ReadingState kept{{}, {}, 1, {{"Other", 1}, {"Long topic", 40}, {"Contents", 1}}};
  Run(false, &kept);
  run_->Char('\'');
  ASSERT_TRUE(run_->Driver().Contains("Long topic (line 40)"));
  run_->Key(ui::Key::kDown);  // the newest is first: Contents, then Long topic
  run_->Key(ui::Key::kDelete);
  EXPECT_FALSE(run_->Driver().Contains("Long topic (line 40)"));
  ASSERT_TRUE(OnDisk());
  EXPECT_EQ(OnDisk()->marks, (std::vector<ReadingPlace>{{"Other", 1}, {"Contents", 1}}));
  // The selection is on the next one, Other; Enter goes there.
  run_->Key(ui::Key::kEnter);
  EXPECT_EQ(Topic(), "Other");
  // The last one deleted closes the list.
  run_->Char('\'');
  run_->Key(ui::Key::kDelete);
  run_->Key(ui::Key::kDelete);
  EXPECT_FALSE(run_->Driver().Contains("Bookmarks"));
  EXPECT_TRUE(run_->State().Controller().Marks().empty());
  EXPECT_TRUE(OnDisk()->marks.empty());
  EXPECT_EQ(Topic(), "Other");
  EXPECT_EQ(run_->Check(), "");
}

// A file without Contents whose first topic has no name: its mark takes the reader back there.
TEST_F(MarksTest, AMarkOnAnUnnamedFirstTopicGoesBackToIt) {
  Run(false, nullptr, "", 2, HelpText({".TOPIC:", "", "Unnamed first.", ".TOPIC:", "Second", "The second."}));
  ASSERT_TRUE(run_->Driver().Contains("Unnamed first."));
  run_->Char('m');
  ASSERT_EQ(run_->State().Controller().Marks(), (std::vector<ReadingPlace>{{"", 1}}));
  run_->Char(':');
  run_->Driver().Type("Second");
  run_->Key(ui::Key::kEnter);
  ASSERT_TRUE(run_->Driver().Contains("The second."));
  run_->Char('\'');
  run_->Key(ui::Key::kEnter);
  EXPECT_TRUE(run_->Driver().Contains("Unnamed first."));
  EXPECT_FALSE(run_->MessageBoxActive()) << run_->MessageText();
  EXPECT_EQ(run_->Check(), "");
}

TEST_F(MarksTest, WithoutMarksTheListIsANote) {
  Run();
  run_->Char('\'');
  EXPECT_FALSE(run_->Driver().Contains("Bookmarks  ")) << "an empty list opened";
  EXPECT_TRUE(run_->Driver().Contains("none yet; m marks the place"));
  EXPECT_FALSE(StateFileExists()) << "no mark, no --resume: nothing written";
  Quit();
  EXPECT_FALSE(StateFileExists());
}

TEST_F(MarksTest, ThePickerListsTheMarksFirstUntilANameIsTyped) {
  const ReadingState kept{{}, {}, 1, {{"Other", 1}, {"Long topic", 40}}};
  Run(false, &kept);
  run_->Char(':');
  std::vector<std::string> listed;
  std::string selected;
  auto list = [&] {
    listed.clear();
    run_->Call([&] {
      ui::ListBox& l = run_->Forms().Picker().lstNames();
      for (int i = 0; i < l.ListCount(); ++i) listed.push_back(l.List(i));
      selected = l.Text();
    });
  };
  list();
  EXPECT_EQ(listed,
            (std::vector<std::string>{"Long topic (line 40)", "Other (line 1)", "Contents", "Long topic", "Other"}));
  EXPECT_EQ(selected, "Long topic (line 40)");
  EXPECT_TRUE(run_->Driver().Contains("2 marks, 3 of 3 topics"));
  // Typing filters the names alone; taking it back brings the marks again.
  run_->Char('o');
  list();
  EXPECT_EQ(listed.front(), "Other");
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "Other (line 1)"), 0);
  run_->Key(ui::Key::kBackspace);
  list();
  ASSERT_EQ(listed.size(), 5u);
  run_->Key(ui::Key::kEnter);
  EXPECT_EQ(Topic(), "Long topic");
  EXPECT_EQ(Session().TopRowLine(), 40);
  EXPECT_EQ(run_->Check(), "");
}

TEST_F(MarksTest, ResumeOpensTheTopicLineAndHistoryLeft) {
  const ReadingState kept{{"Contents", "Other", "Long topic"}, {"Other"}, 30, {}};
  Run(true, &kept);
  EXPECT_EQ(Topic(), "Long topic");
  EXPECT_EQ(Session().TopRowLine(), 30);
  EXPECT_TRUE(run_->Driver().Contains("Row 30 of the long topic."));
  EXPECT_EQ(run_->Check(), "");
  run_->Key(ui::Key::kRight, ui::kAlt);  // Forward as it was
  EXPECT_EQ(Topic(), "Other");
  run_->Char('b');
  run_->Char('b');
  EXPECT_EQ(Topic(), "Other");
  run_->Char('b');
  EXPECT_EQ(Topic(), "Contents");
}

TEST_F(MarksTest, ResumeClampsALinePastTheEndAndOpensContentsForATopicGone) {
  const ReadingState past{{"Contents", "Long topic"}, {}, 500, {}};
  Run(true, &past);
  EXPECT_EQ(Topic(), "Long topic");
  int last = 0;
  run_->Call([&] { last = run_->Forms().Main().vscHelp().Max(); });
  EXPECT_EQ(Session().TopLine(), last);
  EXPECT_TRUE(run_->Driver().Contains("Row 60 of the long topic."));
  EXPECT_EQ(run_->Check(), "");

  const ReadingState gone{{"Other", "Taken out"}, {}, 7, {}};
  Run(true, &gone);
  EXPECT_EQ(Topic(), "Contents");
  EXPECT_EQ(Session().TopLine(), 1);
  run_->Char('b');  // the history before the topic gone stays
  EXPECT_EQ(Topic(), "Other");
  EXPECT_EQ(run_->Check(), "");
}

TEST_F(MarksTest, AnExplicitTopicWinsAndBackGoesToThePlaceKept) {
  const ReadingState kept{{"Contents", "Long topic"}, {}, 30, {}};
  Run(true, &kept, "Other");
  EXPECT_EQ(Topic(), "Other");
  run_->Char('b');
  EXPECT_EQ(Topic(), "Long topic");
  EXPECT_EQ(run_->Check(), "");
}

// Viewer 1, under its About window, keeps and finds its place as viewer 2 does.
TEST_F(MarksTest, Viewer1KeepsItsPlaceAndMarksToo) {
  Run(true, nullptr, "", 1);
  ToLongTopic();
  Down(9);
  run_->Char('m');
  EXPECT_TRUE(run_->Driver().Contains("Marked:"));
  Quit();
  Run(true, nullptr, "", 1);
  EXPECT_EQ(Topic(), "Long topic");
  EXPECT_EQ(Session().TopRowLine(), 10);
  run_->Char('C');
  run_->Char('\'');
  run_->Key(ui::Key::kEnter);
  EXPECT_EQ(Topic(), "Long topic");
  EXPECT_EQ(Session().TopRowLine(), 10);
  EXPECT_EQ(run_->Check(), "");
}

TEST_F(MarksTest, ClosingKeepsThePlaceWithResumeOnly) {
  Run(false);
  ToLongTopic();
  Down(8);
  Quit();
  EXPECT_FALSE(StateFileExists()) << "a run without --resume and without marks wrote its state";

  Run(true);
  ToLongTopic();
  Down(8);
  run_->Key(ui::Key::kLeft, ui::kAlt);  // Back to Contents, Long topic ahead
  run_->Key(ui::Key::kRight, ui::kAlt);
  Down(3);
  run_->Char('b');
  Quit();
  std::optional<ReadingState> disk = OnDisk();
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->history, (std::vector<std::string>{"Contents"}));
  EXPECT_EQ(disk->forward, (std::vector<std::string>{"Long topic"}));
  EXPECT_EQ(disk->line, 1);

  Run(true);
  EXPECT_EQ(Topic(), "Contents");
  run_->Key(ui::Key::kRight, ui::kAlt);
  EXPECT_EQ(Topic(), "Long topic");
  Down(4);
  Quit();
  disk = OnDisk();
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->history, (std::vector<std::string>{"Contents", "Long topic"}));
  EXPECT_EQ(disk->line, 5);
}

}  // namespace
