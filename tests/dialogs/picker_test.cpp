// SPDX-License-Identifier: MIT
// The topic picker, headless: : and Ctrl+G open it, typing filters the names as it goes (best
// match first), the arrows and Page keys move in the list, Enter shows the topic, Escape cancels,
// and a file saved under --watch while it is open lists the new file's names.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "viewer_fixture.h"

namespace {

using viewertest::HelpText;

class PickerTest : public viewertest::ViewerTest {
 protected:
  void SetUp() override {
    Write("ZAVO2.TXT",
          HelpText({".TOPIC:", "Contents",      "The start.",      ".TOPIC:", "Release notes", "Notes.",
                    ".TOPIC:", "ls invocation", "How to call ls.", ".TOPIC:", "Screen sizes",  "Sizes.",
                    ".TOPIC:", "Describe scr",  "Words.",          ".TOPIC:", "Escrow",        "Held.",
                    ".TOPIC:", "scr",           "Exactly.",        ".TOPIC:", "Sxcxr",         "Spread."}));
  }
  void TearDown() override { drv.reset(); }
  void StartViewer(bool watch = false) {
    config = apps::Viewer2Config();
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
  // The names listed, and the one selected.
  std::vector<std::string> Listed(std::string* selected = nullptr) {
    std::vector<std::string> items;
    drv->Call([&] {
      ui::ListBox& l = windows->Picker().lstNames();
      for (int i = 0; i < l.ListCount(); ++i) items.push_back(l.List(i));
      if (selected) *selected = l.Text();
    });
    return items;
  }
  bool PickerShown() {
    bool shown = false;
    drv->Call([&] { shown = windows->Picker().Shown(); });
    return shown;
  }
  std::string Caption() {
    std::string c;
    drv->Call([&] { c = windows->Main().Caption(); });
    return c;
  }

  forms::ViewerConfig config;
  std::unique_ptr<ui::HeadlessDriver> drv;
  engine::HelpState* state = nullptr;
  forms::HelpForms* windows = nullptr;
};

TEST_F(PickerTest, TypingFiltersAndRanksAsItGoes) {
  StartViewer();
  drv->Char(':');
  ASSERT_TRUE(PickerShown());
  EXPECT_TRUE(drv->Contains("Go to Topic"));
  EXPECT_EQ(Listed().size(), 8u);  // nothing typed: every topic, in file order
  EXPECT_TRUE(drv->Contains("8 of 8 topics"));
  struct Step {
    char typed;
    std::vector<std::string> listed;
  };
  const Step steps[] = {
      {'S', {"Screen sizes", "scr", "Sxcxr", "Describe scr", "Contents", "Release notes", "ls invocation", "Escrow"}},
      {'c', {"Screen sizes", "scr", "Describe scr", "Escrow", "ls invocation", "Sxcxr"}},
      {'r', {"scr", "Screen sizes", "Describe scr", "Escrow", "Sxcxr"}},
  };
  for (const Step& step : steps) {
    drv->Char(step.typed);
    std::string selected;
    EXPECT_EQ(Listed(&selected), step.listed) << "after " << step.typed;
    EXPECT_EQ(selected, step.listed.front()) << "the best match is selected";
  }
  EXPECT_TRUE(drv->Contains("5 of 8 topics"));
  EXPECT_TRUE(drv->Contains("│scr"));
  // Backspace widens again; a query nothing matches says so.
  drv->PressKey(ui::Key::kBackspace);
  EXPECT_EQ(Listed(), steps[1].listed);
  drv->Type("qq");
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(drv->Contains("No topic name matches."));
  drv->PressKey(ui::Key::kEnter);  // nothing to show: the picker stays
  EXPECT_TRUE(PickerShown());
}

TEST_F(PickerTest, ArrowsMoveAndEnterShowsTheTopic) {
  StartViewer();
  drv->Char('g', ui::kCtrl);  // Ctrl+G opens it too
  ASSERT_TRUE(PickerShown());
  drv->Type("scr");
  drv->PressKey(ui::Key::kDown);
  drv->PressKey(ui::Key::kDown);
  std::string selected;
  Listed(&selected);
  EXPECT_EQ(selected, "Describe scr");
  drv->PressKey(ui::Key::kUp);
  Listed(&selected);
  EXPECT_EQ(selected, "Screen sizes");
  drv->PressKey(ui::Key::kPageDown);  // past the end: the last one
  Listed(&selected);
  EXPECT_EQ(selected, "Sxcxr");
  drv->PressKey(ui::Key::kPageUp);
  Listed(&selected);
  EXPECT_EQ(selected, "scr");
  // A click on a name picks it, and the keys stay with the name typed.
  std::pair<int, int> at = drv->Find("Describe scr");
  ASSERT_GE(at.first, 0);
  drv->Click(at.first, at.second);
  Listed(&selected);
  EXPECT_EQ(selected, "Describe scr");
  drv->Char('e');
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Screen sizes", "Describe scr"}));
  drv->PressKey(ui::Key::kEnter);
  EXPECT_FALSE(PickerShown());
  EXPECT_EQ(Caption(), "Help: Screen sizes");
  EXPECT_TRUE(drv->Contains("Sizes."));
  // The page has the keys again: Back goes to Contents.
  drv->Char('b');
  EXPECT_EQ(Caption(), "Help: Contents");
}

TEST_F(PickerTest, EscapeCancelsAndTheNextOpeningStartsEmpty) {
  StartViewer();
  drv->Char(':');
  drv->Type("ls");
  drv->PressKey(ui::Key::kEscape);
  EXPECT_FALSE(PickerShown());
  EXPECT_EQ(Caption(), "Help: Contents");
  drv->Char(':');
  EXPECT_EQ(Listed().size(), 8u);
  std::string typed = "?";
  drv->Call([&] { typed = windows->Picker().txtName().Text(); });
  EXPECT_EQ(typed, "");
  drv->PressKey(ui::Key::kEscape);
  // The page has the keys again.
  drv->Char(':');
  EXPECT_TRUE(PickerShown());
}

// --watch: a save under the open picker. What is typed is matched against the new file's names,
// and Enter shows the topic of the new file.
TEST_F(PickerTest, AReloadUnderTheOpenPickerListsTheNewNames) {
  StartViewer(true);
  drv->Char(':');
  drv->Type("no");
  ASSERT_EQ(Listed(), (std::vector<std::string>{"Release notes", "ls invocation"}));
  std::filesystem::path path = std::filesystem::current_path() / "ZAVO2.TXT";
  Write("ZAVO2.TXT", HelpText({".TOPIC:", "Contents", "Changed.", ".TOPIC:", "Notes", "The new notes."}));
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
  for (int i = 0; i < 4000 && Listed() != std::vector<std::string>{"Notes"}; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(Listed(), (std::vector<std::string>{"Notes"}));
  EXPECT_TRUE(PickerShown());
  EXPECT_TRUE(drv->Contains("1 of 2 topics"));
  drv->Char('t');
  drv->PressKey(ui::Key::kEnter);
  EXPECT_EQ(Caption(), "Help: Notes");
  EXPECT_TRUE(drv->Contains("The new notes."));
}

}  // namespace

namespace {

// The Search list (S): letters typed within a second of each other go to the first name starting
// with them all (the terminal stamps each key; here the test does); a single letter keeps its
// jump.
TEST_F(PickerTest, SearchListLettersTypedTogetherExtendThePrefix) {
  StartViewer();
  drv->Char('s');
  const struct {
    char letter;
    std::int64_t timeMs;
    const char* want;
  } steps[] = {
      {'S', 1000, "scr"},           {'c', 1200, "scr"},           {'r', 1400, "scr"}, {'e', 1600, "Screen sizes"},
      {'l', 3000, "ls invocation"}, {'E', 3100, "ls invocation"}, {'s', 0, "scr"},    {'s', 0, "Screen sizes"},
  };
  for (const auto& step : steps) {
    ui::KeyEvent key{ui::Key::kChar, static_cast<std::uint8_t>(step.letter), ui::kModNone};
    key.timeMs = step.timeMs;
    drv->Send(key);
    std::string selected;
    drv->Call([&] { selected = windows->Utils().lstSearch().Text(); });
    EXPECT_EQ(selected, step.want) << "after " << step.letter << " at " << step.timeMs << " ms";
  }
  drv->PressKey(ui::Key::kEnter);
  EXPECT_EQ(Caption(), "Help: Screen sizes");
}

}  // namespace
