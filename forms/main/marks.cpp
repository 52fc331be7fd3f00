// SPDX-License-Identifier: MIT
// The page's marks: m marks the place or takes its mark away, ' lists the places marked.

#include <string>

#include "forms/help_forms.h"
#include "main/main_handlers.h"
#include "utils/utils_handlers.h"

namespace forms {

// Turns the controller's marks into what the user sees: a label for a place, a note after marking
// or unmarking, and the jump to a mark chosen from the list.
std::string MarkLabel(const engine::ReadingPlace& mark) {
  return mark.topic + " (line " + std::to_string(mark.line) + ")";
}

void ToggleMark(FrmHelpMain& form, engine::HelpState& s) {
  using Change = engine::HelpController::MarkChange;
  const Change change = s.Controller().ToggleMark();
  if (change == Change::kNone) return;
  const engine::HelpSession& session = s.Session();
  // The controller reports only what changed, so the label is built from the newest history entry
  // and the top line.
  const engine::ReadingPlace here{session.History(session.HistoryCount()), session.TopRowLine()};
  ShowPageNote(form, s, change == Change::kMarked ? "Marked:" : "Unmarked:", MarkLabel(here));
}

void OpenBookmarks(engine::HelpState& s, HelpForms& forms) {
  FrmHelpMain& main = forms.Main();
  if (s.Controller().Marks().empty()) {
    ShowPageNote(main, s, "Bookmarks:", "none yet; m marks the place");
    return;
  }
  const int chosen = OpenMarks(s, forms.Utils());
  // The page gets the focus back even when nothing was chosen, which a negative number means.
  if (main.Loaded()) main.pctBackground().SetFocus();
  if (chosen >= 0) s.Controller().GoToMark(static_cast<std::size_t>(chosen));
}

}  // namespace forms
