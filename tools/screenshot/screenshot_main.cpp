// SPDX-License-Identifier: MIT
// Draws the README's pictures of the viewers: each viewer run over the headless screen on its
// bundled help file, once on Contents with a link selected and once with the Search dialog
// open, each screen written as an SVG picture.
// Usage: zavo_screenshot DOCS_DIR OUT_DIR
//   DOCS_DIR holds ZAVO1.TXT and ZAVO2.TXT; writes zavo1-contents.svg, zavo1-search.svg,
//   zavo2-contents.svg and zavo2-search.svg into OUT_DIR.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "forms/help_forms.h"
#include "svg_screen.h"
#include "ui/application.h"
#include "ui/headless.h"
#include "zavo1/viewer1_config.h"
#include "zavo2/viewer2_config.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "zavo_screenshot: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

// Runs one viewer in the current directory and writes its two pictures into `outDir`.
bool Shoot(const forms::ViewerConfig& config, const std::filesystem::path& outDir) {
  ui::HeadlessDriver driver(80, 25);
  driver.Start([&config](ui::Application& app) { forms::RunViewer(app, config); });
  if (driver.Finished()) {
    std::fprintf(stderr, "zavo_screenshot: %s ended at start-up (no %s here?)\n", config.programName.c_str(),
                 config.texts.helpFile.c_str());
    return false;
  }
  if (config.aboutWindow) driver.Alt('o');  // the About window's OK: the help window in view
  driver.PressKey(ui::Key::kTab);           // the first link of Contents selected
  const std::string name = config.programName;
  bool ok = Write(outDir / (name + "-contents.svg"),
                  screenshot::SvgScreen(driver.Backend().Grid(), name + ": Contents, a link selected"));
  driver.Char('s');  // the Search button's letter
  ok = Write(outDir / (name + "-search.svg"),
             screenshot::SvgScreen(driver.Backend().Grid(), name + ": the Search dialog")) &&
       ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: zavo_screenshot DOCS_DIR OUT_DIR\n");
    return 2;
  }
  std::error_code error;
  const std::filesystem::path outDir = std::filesystem::absolute(argv[2]);
  std::filesystem::create_directories(outDir, error);
  // The viewers read their help file from the current directory.
  std::filesystem::current_path(argv[1], error);
  if (error) {
    std::fprintf(stderr, "zavo_screenshot: %s: %s\n", argv[1], error.message().c_str());
    return 2;
  }
  const bool ok = Shoot(apps::Viewer1Config(), outDir) && Shoot(apps::Viewer2Config(), outDir);
  return ok ? 0 : 1;
}
