#pragma once
// frmHelpMain: the main help window of both viewers — button bar, page, frame scroll bars.

#include <vector>

#include "forms/viewer_config.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"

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

  // The controls themselves, without loading the window: for binding handlers once.
  struct Parts {
    ui::ScrollBar* hscHelp;
    ui::ScrollBar* vscHelp;
    ui::PictureBox* pctBackground;
    ui::CommandButton* cmdButtonBar[engine::kButtonBarCount];
    std::vector<ui::CommandButton*> siblings;  // the sibling viewers' buttons (viewer 1 only)
  } parts;
};

}  // namespace forms
