// Loading, sizing and closing the main window.

#include "engine/help.h"
#include "forms/main/main_handlers.h"
#include "ui/application.h"

namespace forms {

void MainCloseRequest(FrmHelpMain& form, engine::HelpState& s, int& cancel) {
  if (s.Closing || s.UnloadOnClose) {
    s.File.Close();
    return;
  }
  // Only hidden: the file stays open and the next topic shown brings the window back.
  cancel = -1;
  form.Hide();
}

void BindMainWindow(FrmHelpMain& form, engine::HelpState& s) {
  form.OnLoad = [&form, &s] {
    if (s.Lines.size() < 101) s.Lines.resize(101);  // 1..100, keeping what is there
    s.TopLine = 1;
    s.LeftCol = 1;
    form.hscHelp().SetValue(1);
    form.vscHelp().SetValue(1);
    ui::Application& app = form.App();
    form.SetLeft((app.Width() - form.Width()) / 2);
    form.SetTop((app.Height() - form.Height()) / 2);
  };

  form.OnResize = [&form, &s] {
    int h = form.ScaleHeight();
    if (h > 3) {
      ui::PictureBox& page = form.pctBackground();
      page.Move(0, s.PageTop, form.ScaleWidth(), h - s.PageTop);
      form.vscHelp().SetLargeChange(h - s.PageTop);
      form.hscHelp().SetMax(engine::MaxInt(s.MaxLineLen - page.ScaleWidth() + 1, 1));
      form.vscHelp().SetMax(engine::MaxInt(s.LineCount() - page.ScaleHeight() + 1, 1));
    }
    engine::HelpPaintPage(s, s.TopLine, s.LeftCol);
    if (form.Loaded()) form.pctBackground().SetFocus();
  };

  form.OnUnload = [&form, &s](int& cancel) { MainCloseRequest(form, s, cancel); };
}

}  // namespace forms
