// SPDX-License-Identifier: MIT
// The page: scrolling by the scroll bars and following links with the mouse, as commands of the
// controller; the keys are main/page_commands.cpp.

#include "engine/help.h"
#include "main/main_handlers.h"
#include "ui/application.h"

namespace forms {

void BindNavigation(FrmHelpMain& form, engine::HelpState& s) {
  // The view sets the bars without raising Change: these run only when the user (or a page key)
  // moved a bar, and scroll the page to it.
  form.parts.hscHelp->onChange = [&form, &s] {
    s.Controller().PaintPage(s.Session().TopLine(), form.hscHelp().Value());
    if (!form.Loaded()) return;
    form.pctBackground().Refresh();
    FocusPage(form);
  };
  form.parts.vscHelp->onChange = [&form, &s] {
    s.Controller().PaintPage(form.vscHelp().Value(), s.Session().LeftCol());
    if (!form.Loaded()) return;
    form.pctBackground().Refresh();
    FocusPage(form);
  };

  form.parts.pctBackground->onMouseUp = [&form, &s](int, int, float x, float y) {
    // A release on the page's frame, or dragged off the page, is on no visible character.
    ui::PictureBox& pg = form.pctBackground();
    if (x < 0 || y < 0 || x >= static_cast<float>(pg.ScaleWidth()) || y >= static_cast<float>(pg.ScaleHeight())) return;
    s.Controller().FollowLinkAt(static_cast<int>(x), static_cast<int>(y));
  };
}

}  // namespace forms
