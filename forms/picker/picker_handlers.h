// SPDX-License-Identifier: MIT
#pragma once
// The handlers of frmPicker and its opening from the page.

#include "engine/help_state.h"
#include "forms/picker/frm_picker.h"

namespace forms {

class HelpForms;

void BindPicker(FrmPicker& dialog, engine::HelpState& s);
// Opens the picker modally on the session's index; the topic chosen there is shown.
void OpenPicker(engine::HelpState& s, HelpForms& forms);
// The help file was registered again (--watch) under the open picker: what is typed is matched
// against the new file's names. Nothing when the picker is not loaded or lists the current index.
void RefreshPicker(FrmPicker& dialog, engine::HelpState& s);

}  // namespace forms
