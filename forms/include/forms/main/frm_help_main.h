// SPDX-License-Identifier: MIT
#pragma once
// frmHelpMain: the main help window of both viewers — button bar, page, frame scroll bars.

#include <cstdint>
#include <vector>

#include "forms/viewer_config.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"
#include "ui/text_box.h"

namespace forms {

class FrmHelpMain : public ui::Form {
 public:
  FrmHelpMain(ui::Application& app, const ViewerConfig& config);

  // Each accessor loads the window, as any use of a control does.
  ui::ScrollBar& hscHelp() {
    EnsureLoaded();
    return *parts.hscHelp;
  }
  ui::ScrollBar& vscHelp() {
    EnsureLoaded();
    return *parts.vscHelp;
  }
  ui::PictureBox& pctBackground() {
    EnsureLoaded();
    return *parts.pctBackground;
  }
  ui::CommandButton& cmdButtonBar(int index) {
    EnsureLoaded();
    return *parts.cmdButtonBar[static_cast<size_t>(index)];
  }

  // The find bar over the page's last row: its prompt (which also says "Not found" and
  // "Wrapped"), the text typed and the count of the matches ("3 of 120").
  static constexpr int kFindPromptWidth = 11;
  ui::PictureBox& picFind() {
    EnsureLoaded();
    return *parts.picFind;
  }
  ui::Label& lblFind() {
    EnsureLoaded();
    return *parts.lblFind;
  }
  ui::TextBox& txtFind() {
    EnsureLoaded();
    return *parts.txtFind;
  }
  ui::Label& lblFindCount() {
    EnsureLoaded();
    return *parts.lblFindCount;
  }

  // What the find bar keeps while it is open: the line the typing searches from, and whether it
  // only shows a note after n or N (the focus stays on the page then).
  struct FindBarState {
    std::int32_t anchorLine = 1;
    bool noteOnly = false;
  } findBar;

  // The controls themselves, without loading the window: for binding handlers once.
  struct Parts {
    ui::ScrollBar* hscHelp;
    ui::ScrollBar* vscHelp;
    ui::PictureBox* pctBackground;
    ui::CommandButton* cmdButtonBar[engine::kButtonBarCount];
    std::vector<ui::CommandButton*> siblings;  // the sibling viewers' buttons (viewer 1 only)
    ui::PictureBox* picFind;
    ui::Label* lblFind;
    ui::TextBox* txtFind;
    ui::Label* lblFindCount;
  } parts;

 private:
  // The design, area by area, in the form's order of controls.
  void AddButtonBar(const ViewerConfig& config);
  void AddFindBar();
};

}  // namespace forms
