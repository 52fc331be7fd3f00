// SPDX-License-Identifier: MIT
// The design of frmFindAll: the pattern row, the two toggles, the list of lines found and the
// status line.

#include "find/find_all_handlers.h"
#include "forms/find/frm_find_all.h"
#include "ui/cell_grid.h"

namespace forms {

using ui::ControlKind;

// Builds the search dialog as a fixed form and keeps a pointer to each control in parts. No
// behaviour is attached here: BindFindAll sets the handlers through those pointers, and a running
// scan fills the list and rewrites the status line. The tab indexes run from the pattern through
// the toggles and the list to the buttons, which differs from the order in which the controls are
// added.
FrmFindAll::FrmFindAll(ui::Application& app, helpfile::TextScanOptions scanOptions)
    : ui::Form(app, {.caption = "Find in All Topics",
                     .top = 2,
                     .left = 2,
                     .height = 21,
                     .width = 76,
                     .borderStyle = ui::BorderStyle::kFixed,
                     .controlBox = true,
                     .minButton = false,
                     .maxButton = false,
                     .backColor = ui::kWhite,
                     .foreColor = ui::kBlack,
                     .tag = ""}),
      scanOptions_(std::move(scanOptions)) {
  // Takes columns 1 to 11 and so ends right where the text box begins, at column 12.
  parts.lblPattern = &Add<ui::Label>({.kind = ControlKind::kLabel,
                                      .name = "lblPattern",
                                      .top = 1,
                                      .left = 1,
                                      .height = 1,
                                      .width = 11,
                                      .caption = "Find &what:",
                                      .tabIndex = 0});
  // OpenFindAll sets this box to the help file's encoding before showing the dialog, since the
  // pattern is typed in that encoding. It ends at column 45, clear of the OK button at 48.
  parts.txtPattern = &Add<ui::TextBox>({.kind = ControlKind::kTextBox,
                                        .name = "txtPattern",
                                        .top = 1,
                                        .left = 12,
                                        .height = 1,
                                        .width = 34,
                                        .text = "",
                                        .backColor = ui::kCyan,
                                        .foreColor = ui::kBlack,
                                        .tabIndex = 1});
  // As the default button it has two uses: with a changed pattern or toggle it starts a scan,
  // otherwise it opens the selected line. Its three rows put the middle one level with the pattern
  // row.
  parts.cmdOK = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton,
                                         .name = "cmdOK",
                                         .top = 0,
                                         .left = 48,
                                         .height = 3,
                                         .width = 12,
                                         .caption = "&OK",
                                         .tabIndex = 5,
                                         .isDefault = true});
  // While a scan runs, this button only stops it and leaves the dialog open with the lines found
  // so far; pressed again, it closes the dialog.
  parts.cmdCancel = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton,
                                             .name = "cmdCancel",
                                             .top = 0,
                                             .left = 61,
                                             .height = 3,
                                             .width = 12,
                                             .caption = "Canc&el",
                                             .tabIndex = 6,
                                             .isCancel = true});
  // The caption itself carries the state, here "[ ] Match &case". The click handler rebuilds it
  // from its own copy of the label, so a change of wording must be made in both places.
  parts.cmdMatchCase = &Add<ui::CheckBox>({.kind = ControlKind::kCheckBox,
                                           .name = "cmdMatchCase",
                                           .top = 3,
                                           .left = 1,
                                           .height = 1,
                                           .width = 20,
                                           .caption = ToggleCaption("Match &case", false),
                                           .tabIndex = 2});
  // Clicking a toggle does not search by itself; the next OK sees that the options differ from
  // those of the compiled pattern and scans again.
  parts.cmdRegex = &Add<ui::CheckBox>({.kind = ControlKind::kCheckBox,
                                       .name = "cmdRegex",
                                       .top = 3,
                                       .left = 22,
                                       .height = 1,
                                       .width = 28,
                                       .caption = ToggleCaption("&Regular expression", false),
                                       .tabIndex = 3});
  // The list must stay unsorted: Drain adds each entry and its hit in the same order, and the
  // selected row is used directly as an index into run.hits. Sorting would open the wrong line. It
  // fills rows 4 to 16, just above the status line.
  parts.lstResults = &Add<ui::ListBox>({.kind = ControlKind::kListBox,
                                        .name = "lstResults",
                                        .top = 4,
                                        .left = 0,
                                        .height = 13,
                                        .width = 74,
                                        .borderStyle = ui::BorderStyle::kFixed,
                                        .tabIndex = 4,
                                        .sorted = false});
  // Starts with the same prompt that Scan shows for an empty pattern; after that it carries
  // progress, totals and errors.
  parts.lblStatus = &Add<ui::Label>({.kind = ControlKind::kLabel,
                                     .name = "lblStatus",
                                     .top = 17,
                                     .left = 1,
                                     .height = 1,
                                     .width = 72,
                                     .caption = "Type a text and press Enter.",
                                     .tabIndex = 7});
}

}  // namespace forms
