// SPDX-License-Identifier: MIT
// The page: scrolling by the scroll bars, selecting links (Tab and Shift+Tab), following them
// with the mouse. The link walk itself is the session's; the keys are main/page_commands.cpp.

#include <string>

#include "engine/help.h"
#include "main/main_handlers.h"
#include "ui/application.h"

namespace forms {

void SelectLink(engine::HelpState& s, bool backward) {
  ui::PictureBox& page = s.Windows().pctBackground();
  engine::HelpSession& session = s.Session();
  switch (session.SelectLink(backward, {page.ScaleWidth(), page.ScaleHeight()})) {
    case engine::HelpSession::LinkResult::kSelected:
      engine::HelpPaintPage(s, session.TopLine(), session.LeftCol());
      break;
    case engine::HelpSession::LinkResult::kNoEndMarker: s.App().MsgBox("No topic end marker found.", "Help"); break;
    case engine::HelpSession::LinkResult::kNone: break;
  }
}

void FollowLinkAt(engine::HelpState& s, int x, int y) {
  // A click never repaints by itself: only a link it is on shows a topic.
  if (s.Session().LinkAt(x, y) != engine::HelpSession::ClickResult::kLink) return;
  std::string topic = s.Session().LinkText();
  engine::HelpShowTopic(s, topic);
}

void BindNavigation(FrmHelpMain& form, engine::HelpState& s) {
  form.parts.hscHelp->OnChange = [&form, &s] {
    engine::HelpPaintPage(s, s.Session().TopLine(), form.hscHelp().Value());
    if (!form.Loaded()) return;
    form.pctBackground().Refresh();
    FocusPage(form);
  };
  form.parts.vscHelp->OnChange = [&form, &s] {
    engine::HelpPaintPage(s, form.vscHelp().Value(), s.Session().LeftCol());
    if (!form.Loaded()) return;
    form.pctBackground().Refresh();
    FocusPage(form);
  };

  form.parts.pctBackground->OnMouseUp = [&form, &s](int, int, float x, float y) {
    // A release on the page's frame, or dragged off the page, is on no visible character.
    ui::PictureBox& pg = form.pctBackground();
    if (x < 0 || y < 0 || x >= static_cast<float>(pg.ScaleWidth()) || y >= static_cast<float>(pg.ScaleHeight())) return;
    FollowLinkAt(s, static_cast<int>(x), static_cast<int>(y));
  };
}

}  // namespace forms
