// SPDX-License-Identifier: MIT
#pragma once
// The handlers of frmFindAll and its opening by F in the page.

#include <string>
#include <string_view>

#include "engine/help_state.h"
#include "forms/find/frm_find_all.h"

namespace forms {

class HelpForms;

void BindFindAll(FrmFindAll& dialog, engine::HelpState& s);
// Opens the dialog modally; a line chosen there is shown with its match current.
void OpenFindAll(engine::HelpState& s, HelpForms& forms);
// Ends a scan under way at once (the dialog's closing, Cancel or Escape while it runs).
void StopFindAll(FrmFindAll& dialog);
// The help file was registered again (--watch) while the dialog lists lines of the index before:
// the last search runs again on the new one, listing afresh (a scan under way ends first). True
// when it did; nothing when the dialog is not loaded or its lines are of the current index.
bool RefreshFindAll(FrmFindAll& dialog, engine::HelpState& s);

// A toggle's caption: "[x] " or "[ ] " before `label`.
std::string ToggleCaption(std::string_view label, bool on);
// A list entry: "Topic ─ line N: text".
std::string HitEntry(std::string_view topic, const helpfile::TextHit& hit, charset::Encoding encoding);

}  // namespace forms
