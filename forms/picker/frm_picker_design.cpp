// SPDX-License-Identifier: MIT
// The design of frmPicker: the name typed, OK and Cancel, the names that match and their count.

#include "forms/picker/frm_picker.h"

namespace forms {

using ui::ControlKind;

// Lays out the topic picker as a fixed window of 66 by 20 cells and keeps its controls in parts
// for the handlers. Rows 0 to 2 hold the name typed and the two buttons, rows 3 to 15 the list,
// and row 16 the count below it. Nothing here is moved by other code in the constructor, so a
// change to one height or left has to be carried through to its neighbours by hand.
FrmPicker::FrmPicker(ui::Application& app)
    : ui::Form(app, {.caption = "Go to Topic",
                     .top = 2,
                     .left = 7,
                     .height = 20,
                     .width = 66,
                     .borderStyle = ui::BorderStyle::kFixed,
                     .controlBox = true,
                     .minButton = false,
                     .maxButton = false,
                     .backColor = ui::kWhite,
                     .foreColor = ui::kBlack,
                     .tag = ""}) {
  // Row 1 is the middle of the three rows the buttons take, so label, text and button captions
  // line up. Its 7 columns from 1 end at column 7, one short of the text box's border at 9.
  parts.lblName = &Add<ui::Label>({.kind = ControlKind::kLabel,
                                   .name = "lblName",
                                   .top = 1,
                                   .left = 1,
                                   .height = 1,
                                   .width = 7,
                                   .caption = "&Topic:",
                                   .tabIndex = 0});
  // Takes columns 9 to 36, which leaves column 37 free before OK. Its tab index of 1 puts it ahead
  // of the buttons and the list, so typing comes first.
  parts.txtName = &Add<ui::TextBox>({.kind = ControlKind::kTextBox,
                                     .name = "txtName",
                                     .top = 1,
                                     .left = 9,
                                     .height = 1,
                                     .width = 28,
                                     .text = "",
                                     .backColor = ui::kCyan,
                                     .foreColor = ui::kBlack,
                                     .tabIndex = 1});
  // Columns 38 to 49, with column 50 left as the gap to Cancel. As the default button it answers
  // Enter while the name is being typed.
  parts.cmdOK = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton,
                                         .name = "cmdOK",
                                         .top = 0,
                                         .left = 38,
                                         .height = 3,
                                         .width = 12,
                                         .caption = "&OK",
                                         .tabIndex = 2,
                                         .isDefault = true});
  // Columns 51 to 62, within the 64 the list below spans. The access key is the e, so it differs
  // from the T of the label and the O of OK. As the cancel button it answers Escape.
  parts.cmdCancel = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton,
                                             .name = "cmdCancel",
                                             .top = 0,
                                             .left = 51,
                                             .height = 3,
                                             .width = 12,
                                             .caption = "Canc&el",
                                             .tabIndex = 3,
                                             .isCancel = true});
  // The keys stay with the name typed: the list moves by the arrows and Page keys from there.
  parts.lstNames = &Add<ui::ListBox>({.kind = ControlKind::kListBox,
                                      .name = "lstNames",
                                      .top = 3,
                                      .left = 0,
                                      .height = 13,
                                      .width = 64,
                                      .borderStyle = ui::BorderStyle::kFixed,
                                      .tabIndex = 4,
                                      .tabStop = false,
                                      .sorted = false});
  parts.lblCount = &Add<ui::Label>({.kind = ControlKind::kLabel,
                                    .name = "lblCount",
                                    .top = 16,
                                    .left = 1,
                                    .height = 1,
                                    .width = 62,
                                    .caption = "",
                                    .tabIndex = 5});
}

}  // namespace forms
