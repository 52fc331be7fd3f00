// SPDX-License-Identifier: MIT
#pragma once
// The display options HelpSetOptions sets (and HelpRegister resets), the option flags it takes,
// and the buttons of the main window's button bar by their index.

#include "ui/cell_grid.h"

namespace engine {

// cmdButtonBar's buttons, by their index in the control array.
enum ButtonBarIndex : int {
  kButtonContents = 0,
  kButtonSearch = 1,
  kButtonBack = 2,
  kButtonHistory = 3,
  kButtonCopy = 4,
};
constexpr int kButtonBarCount = 5;

// The `flags` of HelpSetOptions, added together.
enum OptionFlags : int {
  kOptionEscCloses = 1,      // Escape in the page closes the window
  kOptionUnloadOnClose = 2,  // closing unloads the window and closes the file (else it hides)
  kOptionHideContents = 8,   // kOptionHideContents << index hides button `index` of the bar
  kOptionHideSearch = 16,
  kOptionHideBack = 32,
  kOptionHideHistory = 64,
  kOptionHideCopy = 128,
};
// The flag that hides the bar's button `index`.
constexpr int HideButtonFlag(int index) { return kOptionHideContents << index; }

struct DisplayOptions {
  // NOLINTBEGIN(readability-identifier-naming): the help system's own names for its options
  int LinkColor = ui::kRed;  // text colour of the selected link
  // NOLINTEND(readability-identifier-naming)
  // Matches of the find pattern on the page, and the current one of them: colours of their own,
  // apart from the page's and the link's.
  int matchFore = ui::kBlack;
  int matchBack = ui::kBrown;
  int currentMatchFore = ui::kBrightWhite;
  int currentMatchBack = ui::kMagenta;
  // NOLINTBEGIN(readability-identifier-naming): the help system's own names for its options
  int DialogBackColor = ui::kWhite;
  int DialogForeColor = ui::kBlack;
  int PageTop = 3;  // the page's top row in the window: 3 under the bar, 0 without one
  bool EscCloses = false;
  bool UnloadOnClose = false;
  // NOLINTEND(readability-identifier-naming)
};

}  // namespace engine
