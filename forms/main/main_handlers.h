// SPDX-License-Identifier: MIT
#pragma once
// The handlers of frmHelpMain: loading, sizing and closing; scrolling and link navigation;
// the button bar and the sibling viewers.

#include <string>

#include "engine/help_state.h"
#include "forms/keys/page_keys.h"
#include "forms/main/frm_help_main.h"
#include "forms/viewer_config.h"

namespace forms {

class HelpForms;

void BindMainWindow(FrmHelpMain& form, engine::HelpState& s);
void BindNavigation(FrmHelpMain& form, engine::HelpState& s);
// The page's keys (main/page_commands.cpp): each runs its row of the page keys' table.
void BindPageKeys(FrmHelpMain& form, engine::HelpState& s, HelpForms& forms);
void RunPageCommand(FrmHelpMain& form, engine::HelpState& s, HelpForms& forms, PageCommand command);
void BindButtonBar(FrmHelpMain& form, engine::HelpState& s, HelpForms& forms, const ViewerConfig& config);

// The button bar's command `index` (engine::ButtonBarIndex); others do nothing.
void ButtonBarCommand(engine::HelpState& s, HelpForms& forms, int index);
// Forward to the topic the last Back left, if any.
void GoForward(engine::HelpState& s, HelpForms& forms);
// The key help window, over the others until it is closed; the page has the focus afterwards.
void OpenKeyHelp(HelpForms& forms);
// What the close box does, run directly (Escape without UnloadOnClose): hides the window.
void MainCloseRequest(FrmHelpMain& form, engine::HelpState& s, int& cancel);

// The find bar (main/find_bar.cpp): / and Ctrl+F open it over the page's last row; typing
// finds from the top line, Enter keeps the marks, Escape clears them.
void BindFindBar(FrmHelpMain& form, engine::HelpState& s);
void OpenFindBar(FrmHelpMain& form, engine::HelpState& s);
// n and N, F3 and Shift+F3: the next or previous match; a note in the bar when it went round.
void FindNextInPage(FrmHelpMain& form, engine::HelpState& s, bool backward);
// The count of the matches in the bar as the controller has it now: "3 of 120", or nothing
// while it is counted.
void ShowFindCount(FrmHelpMain& form, engine::HelpState& s);
// Takes away a note the bar shows after n or N; the next key in the page does it.
void HideFindNote(FrmHelpMain& form, engine::HelpState& s);
// The find bar on the page's last row while it shows, and the vertical bar's range for the rows
// of text the page shows: a row less while the find bar covers the last one, so that a match on
// the topic's last line scrolls above the bar.
void FitPageToFindBar(FrmHelpMain& form, engine::HelpState& s);
// A note in the find bar's place, `label` and `text` (in the help file's encoding), which the
// next key in the page takes away, as the find's "Wrapped:".
void ShowPageNote(FrmHelpMain& form, engine::HelpState& s, const std::string& label, const std::string& text);
// How a mark is named in the lists that offer it: "Keys (line 12)".
std::string MarkLabel(const engine::ReadingPlace& mark);
// m (main/marks.cpp): the place marked, or its mark taken away, with a note that says which.
void ToggleMark(FrmHelpMain& form, engine::HelpState& s);
// ': the list of the places marked; the one chosen is shown. A note when there is none.
void OpenBookmarks(engine::HelpState& s, HelpForms& forms);
// The find bar on the page's last row again while it shows (the page moved or changed size).
void PlaceFindBar(FrmHelpMain& form);
// Gives the focus back to the page after it scrolled or changed size, unless the find bar has
// it: the bar keeps every key until Enter or Escape, however far its finding scrolls the page.
void FocusPage(FrmHelpMain& form);

}  // namespace forms
