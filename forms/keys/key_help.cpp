// SPDX-License-Identifier: MIT
#include "forms/keys/key_help.h"

#include <algorithm>

#include "forms/keys/page_keys.h"
#include "ui/application.h"
#include "ui/cell_grid.h"

namespace forms {
namespace {

using ui::ControlKind;

// Builds the text of the key list and the modal window that shows it. The lines are made once,
// when the window object is constructed, from the page's key table, the configured sibling buttons
// and fixed rows. Each load puts them into the list box and centres the window, and Open drives
// one showing from load to unload.
constexpr int kWidth = 62;
constexpr int kHeight = 21;
constexpr std::size_t kKeyColumn = 20;

// The action starts at column 20, or one space after keys that reach it: "Page Up, Page Down,
// Space" has 25 characters, so its action starts at column 26.
std::string Row(std::string keys, const std::string& action) {
  keys.resize(std::max(keys.size() + 1, kKeyColumn), ' ');
  return keys + action;
}

}  // namespace

std::vector<std::string> KeyHelpLines(const ViewerConfig& config) {
  std::vector<std::string> lines;
  for (const PageKeyLine& k : PageKeyLines()) lines.push_back(Row(k.keys, k.help));
  lines.push_back(Row("Click on a link", "follow it"));
  lines.push_back(Row("Wheel, scroll bars", "scroll"));
  for (const SiblingButton& b : config.siblings) {
    // The access key is the character after '&': "ZAVO&2" gives "Alt+2". A caption with no '&', or
    // with one at its very end, gets no line.
    std::size_t amp = b.caption.find('&');
    if (amp == std::string::npos || amp + 1 >= b.caption.size()) continue;
    lines.push_back(Row(std::string("Alt+") + b.caption[amp + 1], "run " + b.program + ", then come back"));
  }
  const std::vector<std::string> windows = {
      Row("Alt+F4, close box", "close a window"),           Row("F6", "bring the other window to the front"),
      Row("Drag the title bar", "move a window"),           Row("Drag a corner", "size a window"),
      Row("Ctrl+F7, arrows", "move a window (Enter ends)"), Row("Ctrl+F8, arrows", "size a window (Enter ends)"),
      Row("Ctrl+F10", "maximize, restore a window"),        Row("Ctrl+C", "end the program"),
  };
  lines.insert(lines.end(), windows.begin(), windows.end());
  return lines;
}

KeyHelp::KeyHelp(ui::Application& app, const ViewerConfig& config)
    : ui::Form(app, {.caption = "Keys",
                     .top = 2,
                     .left = 9,
                     .height = kHeight,
                     .width = kWidth,
                     .borderStyle = ui::BorderStyle::kFixed,
                     .controlBox = true,
                     .backColor = ui::kWhite,
                     .foreColor = ui::kBlack}),
      lines_(KeyHelpLines(config)) {
  parts.lstKeys = &Add<ui::ListBox>({.kind = ControlKind::kListBox,
                                     .name = "lstKeys",
                                     .top = 0,
                                     .left = 1,
                                     .height = kHeight - 5,
                                     .width = kWidth - 4,
                                     .backColor = ui::kWhite,
                                     .foreColor = ui::kBlack,
                                     .tabIndex = 0,
                                     .sorted = false});
  parts.cmdOK = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton,
                                         .name = "cmdOK",
                                         .top = kHeight - 5,
                                         .left = (kWidth - 2 - 10) / 2,
                                         .height = 3,
                                         .width = 10,
                                         .caption = "OK",
                                         .backColor = ui::kWhite,
                                         .tabIndex = 1,
                                         .isDefault = true,
                                         .isCancel = true});
  parts.cmdOK->onClick = [this] { Unload(); };
  // Uses parts rather than lstKeys(), which would call EnsureLoaded from within the load.
  onLoad = [this] {
    for (const std::string& line : lines_) parts.lstKeys->AddItem(line);
    ui::Application& a = App();
    // On an 80 by 25 screen this gives left 9 and top 2, the design values. On a screen smaller
    // than the window the difference is negative, and max keeps the top left corner at 0.
    SetLeft(std::max(0, (a.Width() - Width()) / 2));
    SetTop(std::max(0, (a.Height() - Height()) / 2));
  };
}

void KeyHelp::Open() {
  // The accessor loads the window first, so onLoad has filled the list before a line is selected.
  lstKeys().SetListIndex(0);
  Show(true);
  // OK has already unloaded the window; a close that only hid it ends here, so that the next Open
  // loads and centres it anew.
  if (Loaded()) Unload();
}

}  // namespace forms
