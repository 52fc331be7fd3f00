// SPDX-License-Identifier: MIT
// Loading, sizing and closing the main window.

#include "engine/help.h"
#include "main/main_handlers.h"
#include "ui/application.h"

namespace forms {

void MainCloseRequest(FrmHelpMain& form, engine::HelpState& s, int& cancel) {
  if (s.Closing() || s.Options().UnloadOnClose) {
    s.Session().Close();
    return;
  }
  // Only hidden: the file stays open and the next topic shown brings the window back.
  cancel = -1;
  form.Hide();
}

void BindMainWindow(FrmHelpMain& form, engine::HelpState& s) {
  // The page model a fresh window starts from is the registration's (engine::HelpView).
  form.OnLoad = [&form] {
    form.hscHelp().SetValue(1);
    form.vscHelp().SetValue(1);
    ui::Application& app = form.App();
    form.SetLeft((app.Width() - form.Width()) / 2);
    form.SetTop((app.Height() - form.Height()) / 2);
  };

  form.OnResize = [&form, &s] {
    const engine::HelpSession& session = s.Session();
    int h = form.ScaleHeight();
    if (h > 3) {
      const int pageTop = s.Options().PageTop;
      ui::PictureBox& page = form.pctBackground();
      page.Move(0, pageTop, form.ScaleWidth(), h - pageTop);
      // A page moves by the rows of text it shows: inside viewer 1's framed page that is two
      // fewer than its outer height.
      form.vscHelp().SetLargeChange(engine::MaxInt(page.ScaleHeight(), 1));
      form.hscHelp().SetMax(engine::MaxInt(session.MaxLineLen() - page.ScaleWidth() + 1, 1));
      FitPageToFindBar(form, s);
    }
    engine::HelpPaintPage(s, session.TopLine(), session.LeftCol());
    if (form.Loaded()) FocusPage(form);
  };

  form.OnUnload = [&form, &s](int& cancel) { MainCloseRequest(form, s, cancel); };
}

}  // namespace forms
