#pragma once
// Runs a whole viewer over the headless screen, in a scratch directory holding its help file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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
  for (const auto& l : lines) out += ui::cp437::FromUtf8(l) + "\r\n";
  return out;
}

class ViewerTest : public ::testing::Test {
 public:
  ViewerTest() {
    char tmpl[] = "/tmp/zavo-viewer-XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    dir_ = std::filesystem::current_path().string();  // as getcwd spells it
  }
  ~ViewerTest() override {
    d.reset();
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  void Write(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
  void WriteHelp(int viewer, const std::vector<std::string>& lines) {
    Write(viewer == 1 ? "ZAVO1.TXT" : "ZAVO2.TXT", HelpText(lines));
  }

  void Start(int viewer, int width = 80, int height = 25) {
    d = std::make_unique<ui::HeadlessDriver>(width, height);
    const forms::ViewerConfig& config = viewer == 1 ? apps::Viewer1Config() : apps::Viewer2Config();
    d->Start([this, &config](ui::Application& app) {
      forms::RunViewer(app, config, [this](engine::HelpState& state, forms::HelpForms& forms) {
        s = &state;
        f = &forms;
      });
    });
  }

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
    return std::vector<std::string>(s->History.begin() + 1, s->History.begin() + 1 + s->HistoryCount);
  }
  int ScrollValue(bool vertical) {
    int v = 0;
    d->Call([&] { v = vertical ? f->Main().vscHelp().Value() : f->Main().hscHelp().Value(); });
    return v;
  }
  void Show(const std::string& topic) {
    std::string name = ui::cp437::FromUtf8(topic);
    d->Call([&] { engine::HelpShowTopic(*s, name); });
  }

  std::string dir_;
  std::filesystem::path old_;
  std::unique_ptr<ui::HeadlessDriver> d;
  engine::HelpState* s = nullptr;
  forms::HelpForms* f = nullptr;
};

}  // namespace viewertest
