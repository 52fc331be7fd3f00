// SPDX-License-Identifier: MIT
#pragma once
// The key help window (F1 or ? in the page): every key and mouse action of the viewer, in a list
// that scrolls on a small screen, closed by OK, Enter or Escape.

#include <string>
#include <vector>

#include "forms/viewer_config.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/list_box.h"

namespace forms {

// The lines of the list: what each key and mouse action does in this viewer (its sibling
// buttons' access keys included).
std::vector<std::string> KeyHelpLines(const ViewerConfig& config);

class KeyHelp : public ui::Form {
 public:
  KeyHelp(ui::Application& app, const ViewerConfig& config);

  ui::ListBox& lstKeys() {
    EnsureLoaded();
    return *parts.lstKeys;
  }
  ui::CommandButton& cmdOK() {
    EnsureLoaded();
    return *parts.cmdOK;
  }

  // Shows the window modally over the others, centred, and returns once it is closed.
  void Open();

  struct Parts {
    ui::ListBox* lstKeys;
    ui::CommandButton* cmdOK;
  } parts;

 private:
  std::vector<std::string> lines_;
};

}  // namespace forms
