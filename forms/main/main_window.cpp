// SPDX-License-Identifier: MIT
// Loading, sizing and closing the main window.

#include "engine/help.h"
#include "main/main_handlers.h"
#include "ui/application.h"

namespace forms {

void MainCloseRequest(FrmHelpMain& form, engine::HelpState& s, int& cancel) {
  if (s.Controller().CloseRequested()) return;
  // Only hidden: the file stays open and the next topic shown brings the window back.
  cancel = -1;
  form.Hide();
}

void BindMainWindow(FrmHelpMain& form, engine::HelpState& s) {
  // The page model a fresh window starts from is the registration's (engine::HelpView).
  form.onLoad = [&form] {
    form.hscHelp().SetValue(1);
    form.vscHelp().SetValue(1);
    ui::Application& app = form.App();
    form.SetLeft((app.Width() - form.Width()) / 2);
    form.SetTop((app.Height() - form.Height()) / 2);
  };

  form.onResize = [&form, &s] {
    int h = form.ScaleHeight();
    if (h > 3) {
      const int pageTop = s.Options().PageTop;
      form.pctBackground().Move(0, pageTop, form.ScaleWidth(), h - pageTop);
      PlaceFindBar(form);
    }
    // The scroll bars fit the new page, which is painted.
    s.Controller().PageResized();
    if (form.Loaded()) FocusPage(form);
  };

  form.onUnload = [&form, &s](int& cancel) { MainCloseRequest(form, s, cancel); };
}

}  // namespace forms
