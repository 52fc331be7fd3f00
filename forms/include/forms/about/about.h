// SPDX-License-Identifier: MIT
#pragma once
// The About window of viewer 1: a credits banner, and on a click a second box and a short tune.

#include <array>
#include <string>

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/picture_box.h"

namespace forms {

// A banner box: 16 lines of 56 CP437 characters.
using BannerBox = std::array<std::string, 16>;
const BannerBox& FirstBox();
const BannerBox& SecondBox();
inline constexpr const char* kAboutTune = "L4C.D.C..";

class About : public ui::Form {
 public:
  explicit About(ui::Application& app);

  ui::PictureBox& Picture1() {
    EnsureLoaded();
    return *parts.Picture1;
  }
  ui::CommandButton& Command1() {
    EnsureLoaded();
    return *parts.Command1;
  }

  // Start-up's opening: shows the window over the help window and prints the first box.
  void Open();

  // The controls themselves, without loading the window.
  struct Parts {
    // NOLINTBEGIN(readability-identifier-naming): the window's own control names
    ui::PictureBox* Picture1;
    ui::CommandButton* Command1;
    // NOLINTEND(readability-identifier-naming)
  } parts;

 private:
  void PrintLines(const BannerBox& box, int from, int to);
};

}  // namespace forms
