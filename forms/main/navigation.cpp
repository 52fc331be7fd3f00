// SPDX-License-Identifier: MIT
// The page: scrolling by the scroll bars and keys, selecting links with Tab and Shift+Tab,
// following them with Enter and the mouse. The link walk itself is the session's.

#include <string>

#include "engine/help.h"
#include "forms/help_forms.h"
#include "main/main_handlers.h"
#include "ui/application.h"
#include "ui/key_codes.h"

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

void BindNavigation(FrmHelpMain& form, engine::HelpState& s, HelpForms& forms) {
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

  ui::PictureBox& page = *form.parts.pctBackground;
  page.OnKeyUp = [&form, &s, &forms](int key, int shift) {
    ui::ScrollBar& h = form.hscHelp();
    ui::ScrollBar& v = form.vscHelp();
    bool shifted = (shift & ui::kShiftBit) != 0, ctrl = (shift & ui::kCtrlBit) != 0;
    if (key < '0') HideFindNote(form, s);  // a scroll key takes a note of the find bar away
    // Alt+Left and Alt+Right walk the history as a browser does; Alt+Up and Alt+Down still scroll.
    if ((shift & ui::kAltBit) != 0 && (key == ui::kKeyLeft || key == ui::kKeyRight)) {
      if (key == ui::kKeyLeft)
        ButtonBarCommand(s, forms, engine::kButtonBack);
      else
        GoForward(s, forms);
      return;
    }
    switch (key) {
      case ui::kKeyF1: OpenKeyHelp(forms); break;
      case ui::kKeyTab: SelectLink(s, shifted); break;
      case ui::kKeyLeft:
        if (h.Value() > 1) h.SetValue(h.Value() - 1);
        break;
      case ui::kKeyRight:
        if (h.Value() < h.Max()) h.SetValue(h.Value() + 1);
        break;
      case ui::kKeyUp:
        if (v.Value() > 1) v.SetValue(v.Value() - 1);
        break;
      case ui::kKeyDown:
        if (v.Value() < v.Max()) v.SetValue(v.Value() + 1);
        break;
      case ui::kKeyHome:
        if (ctrl)
          v.SetValue(1);
        else
          h.SetValue(1);
        break;
      case ui::kKeyEnd:
        if (ctrl)
          v.SetValue(v.Max());
        else
          h.SetValue(h.Max());
        break;
      case ui::kKeyPageUp: v.SetValue(engine::MaxInt(v.Value() - v.LargeChange(), 1)); break;
      case ui::kKeyPageDown: v.SetValue(engine::MinInt(v.Value() + v.LargeChange(), v.Max())); break;
      // Finding: F3 and Shift+F3 walk the matches as n and N do (main/find_bar.cpp).
      case ui::kKeyF1 + 2: FindNextInPage(form, s, shifted); break;
      default: break;
    }
  };
  page.OnMouseUp = [&form, &s](int, int, float x, float y) {
    // A release on the page's frame, or dragged off the page, is on no visible character.
    ui::PictureBox& pg = form.pctBackground();
    if (x < 0 || y < 0 || x >= static_cast<float>(pg.ScaleWidth()) || y >= static_cast<float>(pg.ScaleHeight())) return;
    FollowLinkAt(s, static_cast<int>(x), static_cast<int>(y));
  };
}

}  // namespace forms
