// SPDX-License-Identifier: MIT
#pragma once
// The windows of one viewer together, as the engine sees them, with their handlers bound to the
// engine's state.

#include <functional>
#include <memory>

#include "engine/help_state.h"
#include "forms/about/about.h"
#include "forms/find/frm_find_all.h"
#include "forms/keys/key_help.h"
#include "forms/main/frm_help_main.h"
#include "forms/picker/frm_picker.h"
#include "forms/utils/frm_help_utils.h"
#include "forms/viewer_config.h"

namespace forms {

class HelpForms : public engine::HelpWindows {
 public:
  HelpForms(ui::Application& app, const ViewerConfig& config, engine::HelpState& state);

  ui::Form& frmHelpMain() override { return main_; }
  ui::PictureBox& pctBackground() override { return main_.pctBackground(); }
  ui::ScrollBar& hscHelp() override { return main_.hscHelp(); }
  ui::ScrollBar& vscHelp() override { return main_.vscHelp(); }
  ui::CommandButton& cmdButtonBar(int index) override { return main_.cmdButtonBar(index); }
  ui::Form& frmHelpUtils() override { return utils_; }
  ui::ListBox& lstSearch() override { return utils_.lstSearch(); }
  void FindCountChanged() override;

  FrmHelpMain& Main() { return main_; }
  FrmHelpUtils& Utils() { return utils_; }
  FrmFindAll& FindAll() { return findAll_; }
  FrmPicker& Picker() { return picker_; }
  // Viewer 1's About window; nullptr in viewer 2.
  About* AboutWindow() { return about_.get(); }
  KeyHelp& KeyHelpWindow() { return keyHelp_; }

 private:
  engine::HelpState& state_;
  FrmHelpMain main_;
  FrmHelpUtils utils_;
  FrmFindAll findAll_;
  FrmPicker picker_;
  KeyHelp keyHelp_;
  std::unique_ptr<About> about_;
};

// The whole program of a viewer after its arguments: start-up (with the file and topic of
// `start`), then events until no window is loaded. Returns the exit status: 0, 1 when the help
// file could not be used (after its message), or 128 + N when signal N ended the program (as a
// shell tells a program killed by it; the windows are closed as for any end). `ready`, when given, sees the state and
// the windows before start-up begins (tests watch the program through it).
int RunViewer(ui::Application& app, const ViewerConfig& config, const engine::StartOptions& start,
              const std::function<void(engine::HelpState&, HelpForms&)>& ready = nullptr);
// The same with no file or topic asked for.
int RunViewer(ui::Application& app, const ViewerConfig& config,
              const std::function<void(engine::HelpState&, HelpForms&)>& ready = nullptr);

}  // namespace forms
