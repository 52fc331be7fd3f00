// SPDX-License-Identifier: MIT
#include "dialog_look.h"

#include "ui/application.h"

namespace forms {

// Halves the spare room and sets the colours. A dialog 61 wide on a screen 80 wide starts at (80 -
// 61) / 2 = 9, with the odd column left on the right.
void PlaceDialog(ui::Form& dialog, const engine::DisplayOptions& options) {
  const ui::Application& app = dialog.App();
  dialog.SetLeft((app.Width() - dialog.Width()) / 2);
  dialog.SetTop((app.Height() - dialog.Height()) / 2);
  dialog.SetBackColor(options.DialogBackColor);
  dialog.SetForeColor(options.DialogForeColor);
}

}  // namespace forms
