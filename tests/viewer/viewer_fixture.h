// SPDX-License-Identifier: MIT
#pragma once
// Runs a whole viewer over the headless screen, in a scratch directory holding its help file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "common/viewer_session.h"
#include "engine/help.h"
#include "forms/help_forms.h"
#include "ui/application.h"
#include "ui/cp437.h"
#include "ui/headless.h"
#include "zavo1/viewer1_config.h"
#include "zavo2/viewer2_config.h"

namespace viewertest {

// A help file from lines of UTF-8 text (◄ ► and box characters become their CP437 bytes),
// joined with CR LF.
inline std::string HelpText(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += charset::cp437::FromUtf8(l) + "\r\n";
  return out;
}

// A test of a whole viewer: its files are written into a scratch directory of its own, then
// Start runs the viewer there through the shared session (common/viewer_session.h). At its end
// every test must leave a sound session (ViewerSession::Check), unless it says why not.
class ViewerTest : public ::testing::Test {
 public:
  ViewerTest() {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(tmp_.path());
    dir_ = std::filesystem::current_path().string();  // as getcwd spells it
  }
  ~ViewerTest() override {
    run_.reset();
    std::filesystem::current_path(old_);
  }
  void TearDown() override {
    if (run_ && checkAtEnd_) {
      EXPECT_EQ(run_->Check(), "") << "the session is not sound at the end of the test";
    }
  }

  void Write(const std::string& name, const std::string& bytes) { tmp_.Write(name, bytes); }
  void WriteHelp(int viewer, const std::vector<std::string>& lines) {
    Write(viewer == 1 ? "ZAVO1.TXT" : "ZAVO2.TXT", HelpText(lines));
  }

  void Start(int viewer, int width = 80, int height = 25) {
    run_ = testutil::ViewerSession::InDirectory(viewer, dir_, width, height);
    run_->AllowFileChanges();  // the tests change the help file themselves
    d = &run_->Driver();
    s = &run_->State();
    f = &run_->Forms();
  }
  // Ends the viewer (as Ctrl+C would), so that a test can start another.
  void Stop() {
    run_.reset();
    d = nullptr;
    s = nullptr;
    f = nullptr;
  }
  // The test puts the program in a state it never reaches by itself (a program's call of an
  // engine operation with values the windows do not give); `why` says which.
  void NoCheckAtEnd(const char* why) {
    checkAtEnd_ = false;
    std::printf("[ no end check ] %s\n", why);
  }
  // The session the viewer runs on.
  const engine::HelpSession& Session() const { return s->Session(); }

  // The page's text rows on the screen.
  ui::Rect PageRect() {
    ui::Rect r;
    d->Call([&] {
      forms::FrmHelpMain& m = f->Main();
      ui::PictureBox& page = m.pctBackground();
      ui::Rect fr = m.ScreenRect();
      ui::Rect pr = m.ControlRect(page);
      int in = page.InnerInset();
      r = {fr.x + 1 + pr.x + in, fr.y + 1 + pr.y + in, page.ScaleWidth(), page.ScaleHeight()};
    });
    return r;
  }
  std::string PageRow(int row) {
    ui::Rect r = PageRect();
    return d->Text(r.x, r.y + row, r.w, 1);
  }
  // A page row without its trailing spaces.
  std::string PageText(int row) {
    std::string t = PageRow(row);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  ui::Cell PageCell(int col, int row) {
    ui::Rect r = PageRect();
    return d->At(r.x + col, r.y + row);
  }
  // Clicks the page's cell (col, row).
  void ClickPage(int col, int row) {
    ui::Rect r = PageRect();
    d->Click(r.x + col, r.y + row);
  }
  std::string Caption() {
    std::string c;
    d->Call([&] { c = f->Main().Caption(); });
    return c;
  }
  std::vector<std::string> History() {
    std::vector<std::string> names;
    for (int k = 1; k <= Session().HistoryCount(); ++k) names.push_back(Session().History(k));
    return names;
  }
  int ScrollValue(bool vertical) {
    int v = 0;
    d->Call([&] { v = vertical ? f->Main().vscHelp().Value() : f->Main().hscHelp().Value(); });
    return v;
  }
  void Show(const std::string& topic) {
    std::string name = charset::cp437::FromUtf8(topic);
    d->Call([&] { engine::HelpShowTopic(*s, name); });
  }

  testutil::TempDir tmp_;
  std::string dir_;
  std::filesystem::path old_;
  std::unique_ptr<testutil::ViewerSession> run_;
  bool checkAtEnd_ = true;
  ui::HeadlessDriver* d = nullptr;
  engine::HelpState* s = nullptr;
  forms::HelpForms* f = nullptr;
};

}  // namespace viewertest
