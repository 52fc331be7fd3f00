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

  ui::TextBox& txtCopyArea() { EnsureLoaded(); return *txtCopyArea_; }
  ui::CommandButton& cmdOK() { EnsureLoaded(); return *cmdOK_; }
  ui::CommandButton& cmdCancel() { EnsureLoaded(); return *cmdCancel_; }
  ui::Label& lblSelectText() { EnsureLoaded(); return *lblSelectText_; }
  ui::ListBox& lstSearch() { EnsureLoaded(); return *lstSearch_; }
  ui::ListBox& lstHistory() { EnsureLoaded(); return *lstHistory_; }
  ui::Label& lblSelectTopic() { EnsureLoaded(); return *lblSelectTopic_; }
  ui::CommandButton& Command1() { EnsureLoaded(); return *Command1_; }
  ui::Label& Label2() { EnsureLoaded(); return *Label2_; }
  ui::PictureBox& Picture2() { EnsureLoaded(); return *Picture2_; }

 private:
  ui::TextBox* txtCopyArea_;
  ui::CommandButton* cmdOK_;
  ui::CommandButton* cmdCancel_;
  ui::Label* lblSelectText_;
  ui::ListBox* lstSearch_;
  ui::ListBox* lstHistory_;
  ui::Label* lblSelectTopic_;
  ui::CommandButton* Command1_;
  ui::Label* Label2_;
  ui::PictureBox* Picture2_;
};

}  // namespace forms
