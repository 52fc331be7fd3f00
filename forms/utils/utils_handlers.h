// SPDX-License-Identifier: MIT
#pragma once
// The utility dialog's handlers and its History and Copy openings (the Search opening is the
// engine's HelpSearch).

#include <string>

#include "engine/help_state.h"
#include "forms/main/frm_help_main.h"
#include "forms/utils/frm_help_utils.h"
#include "ui/shared_lines.h"

namespace forms {

void BindUtilsDialog(FrmHelpUtils& dialog, engine::HelpState& s);

// Lists the history, newest first, with the previous topic preselected; returns the chosen name
// or "" when cancelled.
std::string OpenHistory(engine::HelpState& s, FrmHelpUtils& dialog);

// Lists the places marked, newest first, the newest preselected (Delete takes the selected one
// away); returns the chosen mark's number (engine::HelpController::Marks) or -1 when cancelled.
int OpenMarks(engine::HelpState& s, FrmHelpUtils& dialog);

// Shows the current topic's text for copying to the clipboard and printing.
void OpenCopy(engine::HelpState& s, FrmHelpUtils& dialog, FrmHelpMain& main);

// Every line of the topic followed by a CR: the Copy dialog's text, shared with the session.
ui::SharedLines CopyText(const engine::HelpState& s);

}  // namespace forms
