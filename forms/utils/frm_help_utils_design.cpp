// SPDX-License-Identifier: MIT
// The design of frmHelpUtils: its Search mode, control by control in the form's order.

#include "forms/utils/frm_help_utils.h"
#include "ui/cell_grid.h"

namespace forms {

using ui::ControlKind;

// Builds the one dialog that Search, History, Bookmarks and Copy share, laid out for Search. The
// base form takes the frame and its colours, then three helpers add the controls and keep a
// pointer to each in parts. What only the other modes need starts hidden, and their openings swap
// it with lstSearch before the dialog is shown. The caption doubles as the mode: the accept
// handler in BindUtilsDialog compares it with the four mode names and ignores any other text, so
// rewording it here means changing that handler too.
FrmHelpUtils::FrmHelpUtils(ui::Application& app)
    : ui::Form(app, {.caption = "Search",
                     .top = 2,
                     .left = 10,
                     .height = 21,
                     .width = 55,
                     .borderStyle = ui::BorderStyle::kFixed,
                     .controlBox = true,
                     .minButton = false,
                     .maxButton = false,
                     .backColor = ui::kWhite,
                     .foreColor = ui::kBlack,
                     .autoRedraw = false,
                     .tag = ""}) {
  // BindUtilsDialog sets its handlers straight through the pointers in parts, so all three helpers
  // have to run before the dialog is bound.
  AddCopyAreaAndButtons();
  AddTopicLists();
  AddPrintBar();
}

// Copy mode's text box and its label, and the OK and Cancel buttons of both modes.
void FrmHelpUtils::AddCopyAreaAndButtons() {
  // Shares its place with the two lists, so OpenCopy hides both when it shows this box. It covers
  // columns 1 to 38, which leaves column 39 free before the buttons at 40.
  parts.txtCopyArea = &Add<ui::TextBox>({.kind = ControlKind::kTextBox,
                                         .name = "txtCopyArea",
                                         .top = 2,
                                         .left = 1,
                                         .height = 14,
                                         .width = 38,
                                         .text = "",
                                         .visible = false,
                                         .backColor = ui::kWhite,
                                         .foreColor = ui::kBlack,
                                         .borderStyle = ui::BorderStyle::kFixed,
                                         .tabIndex = 0,
                                         .multiLine = true,
                                         .scrollBars = ui::ScrollBars::kBoth});
  // OpenCopy renames this button Copy and moves it 8 columns right, from 40 to 48. With a width of
  // 12 it then ends at column 59, inside the form that has been widened to 63.
  parts.cmdOK = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton,
                                         .name = "cmdOK",
                                         .top = 2,
                                         .left = 40,
                                         .height = 3,
                                         .width = 12,
                                         .caption = "&OK",
                                         .backColor = ui::kWhite,
                                         .tabIndex = 3,
                                         .isDefault = true});
  // Sits directly under OK, at row 2 + 3 = 5. OpenCopy takes its new left from OK after moving
  // that button, so the two stay in line. Its click handler empties the form's tag, which
  // OpenMarks reads as a cancel.
  parts.cmdCancel = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton,
                                             .name = "cmdCancel",
                                             .top = 5,
                                             .left = 40,
                                             .height = 3,
                                             .width = 12,
                                             .caption = "Canc&el",
                                             .backColor = ui::kWhite,
                                             .tabIndex = 4,
                                             .isCancel = true});
  // Lies on the same row as lblSelectTopic, so only one of the two may be visible; OpenCopy swaps
  // them. The caption's 37 characters just fit the width of 38.
  parts.lblSelectText = &Add<ui::Label>({.kind = ControlKind::kLabel,
                                         .name = "lblSelectText",
                                         .top = 1,
                                         .left = 1,
                                         .height = 1,
                                         .width = 38,
                                         .caption = "Select text to copy to the Clipboard:",
                                         .visible = false,
                                         .backColor = ui::kWhite,
                                         .foreColor = ui::kBlack,
                                         .tabIndex = 5});
}

// Search mode's topic list, History mode's, and the label over them.
void FrmHelpUtils::AddTopicLists() {
  // A double click here runs the same handler as OK, which puts the selected text in the form's
  // tag.
  parts.lstSearch = &Add<ui::ListBox>({.kind = ControlKind::kListBox,
                                       .name = "lstSearch",
                                       .top = 2,
                                       .left = 1,
                                       .height = 14,
                                       .width = 37,
                                       .backColor = ui::kWhite,
                                       .foreColor = ui::kBlack,
                                       .borderStyle = ui::BorderStyle::kFixed,
                                       .tabIndex = 1,
                                       .sorted = true});
  // Has to stay unsorted. The openings add their entries newest first, and OpenMarks turns row i
  // back into mark count - 1 - i: with 5 marks, row 0 is mark 4. Sorting would tie rows to the
  // wrong marks, for Delete as well.
  parts.lstHistory = &Add<ui::ListBox>({.kind = ControlKind::kListBox,
                                        .name = "lstHistory",
                                        .top = 1,
                                        .left = 0,
                                        .height = 14,
                                        .width = 37,
                                        .visible = false,
                                        .backColor = ui::kWhite,
                                        .foreColor = ui::kBlack,
                                        .borderStyle = ui::BorderStyle::kFixed,
                                        .tabIndex = 2,
                                        .sorted = false});
  // Visible from the start because Search is the design mode; OpenCopy hides it.
  parts.lblSelectTopic = &Add<ui::Label>({.kind = ControlKind::kLabel,
                                          .name = "lblSelectTopic",
                                          .top = 1,
                                          .left = 1,
                                          .height = 1,
                                          .width = 26,
                                          .caption = "Select topic to display:",
                                          .backColor = ui::kWhite,
                                          .foreColor = ui::kBlack,
                                          .tabIndex = 6});
}

// The Print Bar button and the bar across the bottom that tells what it prints.
void FrmHelpUtils::AddPrintBar() {
  parts.Command1 = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton,
                                            .name = "Command1",
                                            .top = 8,
                                            .left = 40,
                                            .height = 3,
                                            .width = 12,
                                            .caption = "Pr&int Bar",
                                            .backColor = ui::kWhite,
                                            .tabIndex = 7});
  // Picture2 is added only after this label, so the container is given by name, and renaming the
  // box means changing the string here too. The width of 51 is the box's 53 less 2.
  parts.Label2 = &Add<ui::Label>({.kind = ControlKind::kLabel,
                                  .name = "Label2",
                                  .top = 0,
                                  .left = 0,
                                  .height = 1,
                                  .width = 51,
                                  .caption = " Print Bar (ALT-I) Prints ONLY the Clipboard Text.",
                                  .backColor = ui::kBlue,
                                  .foreColor = ui::kBrightWhite,
                                  .tabIndex = 9,
                                  .container = "Picture2"});
  // Starts at row 16, just below the text box and lstSearch, whose 14 rows from row 2 end at row
  // 15. The load handler in BindUtilsDialog sets colours control by control and names neither this
  // box nor its label.
  parts.Picture2 = &Add<ui::PictureBox>({.kind = ControlKind::kPictureBox,
                                         .name = "Picture2",
                                         .top = 16,
                                         .left = 0,
                                         .height = 3,
                                         .width = 53,
                                         .backColor = ui::kBlue,
                                         .foreColor = ui::kLightCyan,
                                         .borderStyle = ui::BorderStyle::kFixed,
                                         .autoRedraw = false,
                                         .tabIndex = 8});
}

}  // namespace forms
