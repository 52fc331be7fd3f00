// SPDX-License-Identifier: MIT
#pragma once
// How every dialog of the viewer opens: in the middle of the screen, in the dialog colours of
// the display options.

#include "engine/help_options.h"
#include "ui/form.h"

namespace forms {

// Centres `dialog` on its application's screen and gives it the dialog colours of `options`.
void PlaceDialog(ui::Form& dialog, const engine::DisplayOptions& options);

}  // namespace forms
