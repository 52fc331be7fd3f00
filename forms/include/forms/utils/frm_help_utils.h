// SPDX-License-Identifier: MIT
#pragma once
// frmHelpUtils: the one modal dialog behind Search, History and Copy, with its print bar.
// Its design state is the Search mode; the openings change a few properties of a fresh load.

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/text_box.h"

namespace forms {

class FrmHelpUtils : public ui::Form {
 public:
  explicit FrmHelpUtils(ui::Application& app);

  ui::TextBox& txtCopyArea() {
    EnsureLoaded();
    return *parts.txtCopyArea;
  }
  ui::CommandButton& cmdOK() {
    EnsureLoaded();
    return *parts.cmdOK;
  }
  ui::CommandButton& cmdCancel() {
    EnsureLoaded();
    return *parts.cmdCancel;
  }
  ui::Label& lblSelectText() {
    EnsureLoaded();
    return *parts.lblSelectText;
  }
  ui::ListBox& lstSearch() {
    EnsureLoaded();
    return *parts.lstSearch;
  }
  ui::ListBox& lstHistory() {
    EnsureLoaded();
    return *parts.lstHistory;
  }
  ui::Label& lblSelectTopic() {
    EnsureLoaded();
    return *parts.lblSelectTopic;
  }
  ui::CommandButton& Command1() {
    EnsureLoaded();
    return *parts.Command1;
  }
  ui::Label& Label2() {
    EnsureLoaded();
    return *parts.Label2;
  }
  ui::PictureBox& Picture2() {
    EnsureLoaded();
    return *parts.Picture2;
  }

  // The controls themselves, without loading the dialog: for binding handlers once.
  struct Parts {
    ui::TextBox* txtCopyArea;
    ui::CommandButton* cmdOK;
    ui::CommandButton* cmdCancel;
    ui::Label* lblSelectText;
    ui::ListBox* lstSearch;
    ui::ListBox* lstHistory;
    ui::Label* lblSelectTopic;
    // NOLINTBEGIN(readability-identifier-naming): the window's own control names
    ui::CommandButton* Command1;
    ui::Label* Label2;
    ui::PictureBox* Picture2;
    // NOLINTEND(readability-identifier-naming)
  } parts;

  // The design, area by area, in the form's order of controls.
  void AddCopyAreaAndButtons();
  void AddTopicLists();
  void AddPrintBar();
};

}  // namespace forms
