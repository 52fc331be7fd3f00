// SPDX-License-Identifier: MIT
// The window of a Markdown document or an Info manual opened from the command line, on the
// headless screen: its caption names the file it was made from, and under --watch a save of
// that file is converted again and shown at the same place, while a save that cannot be
// converted, or the file gone, leaves the version on the screen and says why.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/gzip.h"
#include "common/program_main.h"
#include "common/temp_dir.h"
#include "forms/help_forms.h"
#include "ui/headless.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "zavo1/viewer1_config.h"
#include "zavo2/viewer2_config.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testutil::Gzip;

// A manual of two nodes whose second says `text`.
std::string Manual(const std::string& text) {
  return "This is tool.info, made for a test.\n"
         "\x1f\nFile: tool.info,  Node: Top,  Next: Bugs,  Up: (dir)\n\nThe tool\n\n* Menu:\n\n* Bugs::  What breaks.\n"
         "\x1f\nFile: tool.info,  Node: Bugs,  Prev: Top,  Up: Top\n\n" +
         text + "\n\x1f\nTag Table:\nNode: Top\x7f" + "36\nNode: Bugs\x7f" + "150\n\x1f\nEnd Tag Table\n";
}

// A document whose Notes topic holds 40 numbered lines, line `changed` saying `word`.
std::string Notes(int changed, const std::string& word) {
  std::string md = "# Guide\n\nSee the [notes](#notes).\n\n## Notes\n\n";
  for (int i = 1; i <= 40; ++i) md += "    line " + std::to_string(i) + (i == changed ? " " + word : "") + "\n";
  return md;
}

class InDirectory {
 public:
  explicit InDirectory(const fs::path& dir) : before_(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(before_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  fs::path before_;
};

class OpenSourceWindow : public ::testing::Test {
 protected:
  void TearDown() override {
    drv_.reset();
    for (auto& [name, old] : saved_) {
      if (old)
        setenv(name.c_str(), old->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  void SetUp() override {
    for (const char* name : {"INFOPATH", "XDG_CACHE_HOME"}) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    }
    // The cache of conversions is the test's own.
    setenv("XDG_CACHE_HOME", (dir_.path() / ".cache").c_str(), 1);
  }

  // Runs viewer `viewer` as its command line `args` asks, in the temporary directory.
  void Start(int viewer, const std::vector<std::string>& args) {
    const forms::ViewerConfig& config = viewer == 1 ? apps::Viewer1Config() : apps::Viewer2Config();
    const apps::ParsedCommandLine parsed = apps::ParseCommandLine(args, "");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    helpfile::HelpSource source;
    std::string error;
    ASSERT_TRUE(apps::OpenHelpSource(parsed.line.file, false, config, source, error, parsed.line.watch)) << error;
    window_ = std::make_unique<apps::WindowStart>(apps::WindowStartFor(parsed.line, source, config));
    drv_ = std::make_unique<ui::HeadlessDriver>(80, 25);
    drv_->Start([this](ui::Application& app) {
      forms::RunViewer(app, window_->viewer, window_->start, [this](engine::HelpState& s, forms::HelpForms& f) {
        state_ = &s;
        forms_ = &f;
      });
    });
    if (viewer == 1) drv_->Alt('o');  // viewer 1's About window out of the way
  }
  // The viewer's own caption, before the file's name.
  static std::string Prefix(int viewer) {
    return (viewer == 1 ? apps::Viewer1Config() : apps::Viewer2Config()).texts.captionPrefix;
  }
  std::string Caption() {
    std::string c;
    drv_->Call([&] { c = forms_->Main().Caption(); });
    return c;
  }
  std::int32_t TopLine() {
    std::int32_t top = 0;
    drv_->Call([&] { top = state_->Session().TopLine(); });
    return top;
  }
  // A save of `name`: new bytes with a later modification time, as an editor's is.
  void Save(const std::string& name, const std::string& bytes) {
    dir_.Write(name, bytes);
    fs::last_write_time(dir_.path() / name, fs::file_time_type::clock::now() + std::chrono::seconds(++saves_));
  }
  // Waits (up to 20 s) until the screen holds `text`.
  bool WaitForScreen(const std::string& text) {
    for (int i = 0; i < 4000 && !drv_->Contains(text); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return drv_->Contains(text);
  }
  bool WaitForCaption(const std::string& caption) {
    for (int i = 0; i < 4000 && Caption() != caption; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Caption() == caption;
  }

  testutil::TempDir dir_;
  InDirectory in_{dir_.path()};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;  // the variables set
  std::unique_ptr<apps::WindowStart> window_;
  std::unique_ptr<ui::HeadlessDriver> drv_;
  engine::HelpState* state_ = nullptr;
  forms::HelpForms* forms_ = nullptr;
  int saves_ = 0;
};

TEST_F(OpenSourceWindow, TheCaptionNamesTheFileTheHelpWasMadeFrom) {
  dir_.Write("guide.md", Notes(0, ""));
  fs::create_directories(dir_.path() / "info");
  dir_.Write("info/tool.info.gz", Gzip(Manual("Every sprocket breaks.")));
  setenv("INFOPATH", (dir_.path() / "info").c_str(), 1);
  const struct {
    int viewer;
    std::vector<std::string> args;
    std::string caption, shown;  // the caption after the viewer's own
  } cases[] = {
      {1, {"guide.md"}, "guide.md: Contents", "Guide"},
      {2, {"--topic=Notes", "guide.md"}, "guide.md: Notes", "line 12"},
      {2, {"tool"}, "tool.info.gz: Contents", "The tool"},  // the file's name, not its path
      {1, {"-t", "Bugs", "info/tool.info.gz"}, "info/tool.info.gz: Bugs", "Every sprocket breaks."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    Start(c.viewer, c.args);
    ASSERT_TRUE(WaitForScreen(c.shown)) << drv_->Screen();
    EXPECT_EQ(Caption(), Prefix(c.viewer) + c.caption);
    EXPECT_EQ(drv_->Find("/proc/self").first, -1) << "the kept file is never named: " << drv_->Screen();
    drv_.reset();
  }
}

TEST_F(OpenSourceWindow, ASavedMarkdownDocumentIsShownAgainAtTheSamePlace) {
  dir_.Write("guide.md", Notes(0, ""));
  Start(1, {"--watch", "--topic=Notes", "guide.md"});
  ASSERT_TRUE(WaitForScreen("line 12"));
  drv_->PressKey(ui::Key::kPageDown);
  const std::int32_t top = TopLine();
  ASSERT_GT(top, 0);
  ASSERT_FALSE(drv_->Contains("line 30 changed"));
  Save("guide.md", Notes(30, "changed"));
  ASSERT_TRUE(WaitForScreen("line 30 changed")) << drv_->Screen();
  EXPECT_EQ(TopLine(), top);
  EXPECT_EQ(Caption(), Prefix(1) + "guide.md: Notes");
  EXPECT_FALSE(fs::exists(dir_.path() / ".cache")) << "a document being written is not kept in the cache";
  // And again: every save is converted anew.
  Save("guide.md", Notes(30, "twice"));
  ASSERT_TRUE(WaitForScreen("line 30 twice")) << drv_->Screen();
  EXPECT_EQ(TopLine(), top);
  // Gone: the version on the screen stays, and the caption says why.
  fs::remove(dir_.path() / "guide.md");
  EXPECT_TRUE(WaitForCaption(Prefix(1) + "guide.md: Notes - not reloaded: the file is gone")) << Caption();
  EXPECT_TRUE(drv_->Contains("line 30 twice"));
}

TEST_F(OpenSourceWindow, ASavedManualThatCannotBeReadLeavesTheOneBefore) {
  dir_.Write("tool.info.gz", Gzip(Manual("Every sprocket breaks.")));
  Start(2, {"--watch", "--topic=Bugs", "tool.info.gz"});
  ASSERT_TRUE(WaitForScreen("Every sprocket breaks."));
  std::string cut = Gzip(Manual("Only half of this arrives."));
  cut.resize(cut.size() / 2);
  Save("tool.info.gz", cut);
  EXPECT_TRUE(WaitForCaption("Help: tool.info.gz: Bugs - not reloaded: damaged or cut-short gzip data")) << Caption();
  EXPECT_TRUE(drv_->Contains("Every sprocket breaks."));
  Save("tool.info.gz", Gzip(Manual("Every gadget breaks.")));
  ASSERT_TRUE(WaitForScreen("Every gadget breaks.")) << drv_->Screen();
  EXPECT_EQ(Caption(), "Help: tool.info.gz: Bugs");
}

// The find bar and Find in all topics search the help file made, as they search any.
TEST_F(OpenSourceWindow, FindingInTheDocumentIsFindingInItsHelpFile) {
  dir_.Write("tool.info", Manual("Every sprocket breaks, and a sprocket bends."));
  Start(2, {"tool.info"});
  ASSERT_TRUE(WaitForScreen("The tool"));
  drv_->Char('F');
  drv_->Type("sprocket");
  drv_->PressKey(ui::Key::kEnter);
  std::vector<std::string> results;
  for (int i = 0; i < 2000; ++i) {
    std::string status;
    drv_->Call([&] {
      status = forms_->FindAll().lblStatus().Caption();
      results.clear();
      ui::ListBox& l = forms_->FindAll().lstResults();
      for (int k = 0; k < l.ListCount(); ++k) results.push_back(l.List(k));  // UTF-8, as the help file made is
    });
    if (status.find("Searching") == std::string::npos && !results.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(results, (std::vector<std::string>{"Bugs ─ line 3: Every sprocket breaks, and a sprocket bends."}));
  drv_->PressKey(ui::Key::kEnter);  // shows the line
  ASSERT_TRUE(WaitForCaption(Prefix(2) + "tool.info: Bugs"));
  // The find bar, typed into a key at a time: n walks to the second match of the line.
  drv_->Char('/');
  drv_->Type("sprocket");
  drv_->PressKey(ui::Key::kEnter);
  engine::HelpSession::FindMatch first, second;
  drv_->Call([&] { first = state_->Session().CurrentMatch(); });
  drv_->Char('n');
  drv_->Call([&] { second = state_->Session().CurrentMatch(); });
  EXPECT_EQ(first, (engine::HelpSession::FindMatch{3, 7, 8}));
  EXPECT_EQ(second, (engine::HelpSession::FindMatch{3, 30, 8}));
}

}  // namespace
