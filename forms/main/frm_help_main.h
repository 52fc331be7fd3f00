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
  ui::ScrollBar& hscHelp() { EnsureLoaded(); return *hscHelp_; }
  ui::ScrollBar& vscHelp() { EnsureLoaded(); return *vscHelp_; }
  ui::PictureBox& pctBackground() { EnsureLoaded(); return *pctBackground_; }
  ui::CommandButton& cmdButtonBar(int index) { EnsureLoaded(); return *cmdButtonBar_[static_cast<size_t>(index)]; }
  // The sibling viewers' buttons (viewer 1 only).
  std::vector<ui::CommandButton*>& siblings() { EnsureLoaded(); return siblings_; }

 private:
  ui::ScrollBar* hscHelp_;
  ui::ScrollBar* vscHelp_;
  ui::PictureBox* pctBackground_;
  ui::CommandButton* cmdButtonBar_[5];
  std::vector<ui::CommandButton*> siblings_;
};

}  // namespace forms
