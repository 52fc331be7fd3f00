// SPDX-License-Identifier: MIT
#include "engine/help.h"
#include "engine/help_controller.h"
#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/picture_box.h"

namespace engine {

void HelpController::SetOptions(int pageBack, int pageFore, int dialogBack, int dialogFore, int barBack, int linkColor,
                                int flags) {
  if (!session_.IsOpen()) {
    app_.MsgBox("You must call the HelpRegister procedure before calling HelpSetOptions.  Proposed settings ignored.",
                "Help");
    return;
  }
  HelpWindows& w = Windows();
  DisplayOptions& o = options_;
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
      b.SetLeft(n * texts_.buttonStep);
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
