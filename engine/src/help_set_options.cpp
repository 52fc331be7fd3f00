// SPDX-License-Identifier: MIT
#include "engine/help.h"
#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/picture_box.h"

namespace engine {

void HelpSetOptions(HelpState& s, int pageBack, int pageFore, int dialogBack, int dialogFore, int barBack,
                    int linkColor, int flags) {
  if (!s.Session().IsOpen()) {
    s.App().MsgBox(
        "You must call the HelpRegister procedure before calling HelpSetOptions.  Proposed settings ignored.", "Help");
    return;
  }
  HelpWindows& w = s.Windows();
  DisplayOptions& o = s.Options();
  // Each colour outside 0–15 is skipped on its own, so a caller can keep some and change others.
  if (ui::IsColor(pageBack)) w.pctBackground().SetBackColor(pageBack);
  if (ui::IsColor(pageFore)) w.pctBackground().SetForeColor(pageFore);
  if (ui::IsColor(linkColor)) o.LinkColor = linkColor;
  if (ui::IsColor(dialogBack)) o.DialogBackColor = dialogBack;
  if (ui::IsColor(dialogFore)) o.DialogForeColor = dialogFore;
  if (ui::IsColor(barBack)) {
    w.frmHelpMain().SetBackColor(barBack);
    for (int j = 0; j < kButtonBarCount; ++j) w.cmdButtonBar(j).SetBackColor(barBack);
  }

  // Visible buttons sit side by side from column 0, with no gap for hidden ones.
  int n = 0;
  for (int j = 0; j < kButtonBarCount; ++j) {
    ui::CommandButton& b = w.cmdButtonBar(j);
    if ((flags & HideButtonFlag(j)) == 0) {
      b.SetLeft(n * s.Texts().buttonStep);
      b.SetVisible(true);
      ++n;
    } else {
      b.SetVisible(false);
    }
  }
  o.PageTop = n > 0 ? 3 : 0;
  o.EscCloses = (flags & kOptionEscCloses) != 0;
  o.UnloadOnClose = (flags & kOptionUnloadOnClose) != 0;
}

}  // namespace engine
