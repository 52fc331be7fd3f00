// SPDX-License-Identifier: MIT
#pragma once
// A viewer with a few topics, and readers for the utility dialog.

#include "viewer_fixture.h"

namespace viewertest {

class DialogTest : public ViewerTest {
 public:
  // Contents links to A, B and C; the topics are written out of order, and "Twin" twice.
  void StartViewer(int viewer = 2) {
    WriteHelp(viewer, {".TOPIC:", "Contents", "See ◄A►, ◄B► and ◄C►.", "Second line\twith a tab.", ".TOPIC:", "C",
                       "This is C.", ".TOPIC:", "a", "This is A.", ".TOPIC:", "B", "This is B.", ".TOPIC:", "Twin",
                       "first twin", ".TOPIC:", "Twin", "second twin"});
    Start(viewer);
    if (viewer == 1) d->Alt('o');  // the About window out of the way
  }
  ui::Form& Dialog() { return f->Utils(); }
  bool DialogShown() {
    bool shown = false;
    d->Call([&] { shown = f->Utils().Shown(); });
    return shown;
  }
  ui::Rect DialogRect() {
    ui::Rect r;
    d->Call([&] { r = f->Utils().ScreenRect(); });
    return r;
  }
  // The items of a list as the program sees them, and the selected one.
  std::vector<std::string> Items(ui::ListBox& (forms::FrmHelpUtils::*list)(), int* selected = nullptr) {
    std::vector<std::string> items;
    d->Call([&] {
      ui::ListBox& l = (f->Utils().*list)();
      for (int i = 0; i < l.ListCount(); ++i) items.push_back(l.List(i));
      if (selected) *selected = l.ListIndex();
    });
    return items;
  }
  // Screen cell of a control of the dialog (its top-left cell).
  std::pair<int, int> Where(ui::Control& (*pick)(forms::FrmHelpUtils&)) {
    std::pair<int, int> at;
    d->Call([&] {
      forms::FrmHelpUtils& u = f->Utils();
      ui::Rect fr = u.ScreenRect();
      ui::Rect cr = u.ControlRect(pick(u));
      at = {fr.x + 1 + cr.x, fr.y + 1 + cr.y};
    });
    return at;
  }
};

}  // namespace viewertest
