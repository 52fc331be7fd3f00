// The design of frmHelpUtils: its Search mode, control by control in the form's order.

#include "forms/utils/frm_help_utils.h"

namespace forms {

using ui::ControlKind;

// Builds the dialog's fixed layout in its Search state, and the openings then adjust the loaded
// form. The text box and the two lists overlap in the area left of the buttons, so an opening
// shows one and hides the others; here only lstSearch and its label start visible. The caption is
// more than a title, because the OK handler reads it to tell Search, History and Copy apart.
// OnLoad replaces most of these colours with the configured ones, but Command1, Picture2 and
// Label2 keep theirs.
FrmHelpUtils::FrmHelpUtils(ui::Application& app)
    : ui::Form(app, {.caption = "Search", .top = 2, .left = 10, .height = 21, .width = 55, .borderStyle = 1,
                     .controlBox = true, .minButton = false, .maxButton = false, .backColor = 7,
                     .foreColor = 0, .autoRedraw = false, .tag = ""}) {
  // Hidden until OpenCopy shows it and fills it with the topic. Rows 2 to 15 (top 2, height 14)
  // end just above Picture2 at row 16.
  parts.txtCopyArea = &Add<ui::TextBox>({.kind = ControlKind::kTextBox, .name = "txtCopyArea", .top = 2, .left = 1,
                                    .height = 14, .width = 38, .text = "", .visible = false, .backColor = 7,
                                    .foreColor = 0, .borderStyle = 1, .tabIndex = 0, .multiLine = true,
                                    .scrollBars = 3});
  // OpenCopy moves this button 8 columns right, from 40 to 48, and aligns cmdCancel with it, so it
  // widens the form to 63 to make room.
  parts.cmdOK = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton, .name = "cmdOK", .top = 2, .left = 40,
                                    .height = 3, .width = 12, .caption = "&OK", .backColor = 7, .tabIndex = 3,
                                    .isDefault = true});
  parts.cmdCancel = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton, .name = "cmdCancel", .top = 5,
                                        .left = 40, .height = 3, .width = 12, .caption = "Canc&el",
                                        .backColor = 7, .tabIndex = 4, .isCancel = true});
  parts.lblSelectText = &Add<ui::Label>({.kind = ControlKind::kLabel, .name = "lblSelectText", .top = 1, .left = 1,
                                    .height = 1, .width = 38, .caption = "Select text to copy to the Clipboard:",
                                    .visible = false, .backColor = 7, .foreColor = 0, .tabIndex = 5});
  parts.lstSearch = &Add<ui::ListBox>({.kind = ControlKind::kListBox, .name = "lstSearch", .top = 2, .left = 1,
                                  .height = 14, .width = 37, .backColor = 7, .foreColor = 0, .borderStyle = 1,
                                  .tabIndex = 1, .sorted = true});
  // Must stay unsorted: OpenHistory adds the names newest first and preselects index 1, and
  // sorting would put another name there.
  parts.lstHistory = &Add<ui::ListBox>({.kind = ControlKind::kListBox, .name = "lstHistory", .top = 1, .left = 0,
                                   .height = 14, .width = 37, .visible = false, .backColor = 7, .foreColor = 0,
                                   .borderStyle = 1, .tabIndex = 2, .sorted = false});
  parts.lblSelectTopic = &Add<ui::Label>({.kind = ControlKind::kLabel, .name = "lblSelectTopic", .top = 1, .left = 1,
                                     .height = 1, .width = 26, .caption = "Select topic to display:",
                                     .backColor = 7, .foreColor = 0, .tabIndex = 6});
  // The & before the i makes this ALT-I, the key that Label2's text announces, so change both
  // together.
  parts.Command1 = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton, .name = "Command1", .top = 8,
                                       .left = 40, .height = 3, .width = 12, .caption = "Pr&int Bar",
                                       .backColor = 7, .tabIndex = 7});
  // Names its container by text before Picture2 is added below, so the string must match that
  // control's name.
  parts.Label2 = &Add<ui::Label>({.kind = ControlKind::kLabel, .name = "Label2", .top = 0, .left = 0, .height = 1,
                             .width = 51, .caption = " Print Bar (ALT-I) Prints ONLY the Clipboard Text.",
                             .backColor = 1, .foreColor = 15, .tabIndex = 9, .container = "Picture2"});
  parts.Picture2 = &Add<ui::PictureBox>({.kind = ControlKind::kPictureBox, .name = "Picture2", .top = 16, .left = 0,
                                    .height = 3, .width = 53, .backColor = 1, .foreColor = 11,
                                    .borderStyle = 1, .autoRedraw = false, .tabIndex = 8});
}

}  // namespace forms
