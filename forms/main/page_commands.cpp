// SPDX-License-Identifier: MIT
// The page's keys: each key the page receives is looked up in the table of page keys
// (forms/keys/page_keys.h) and runs its command here.

#include "engine/help.h"
#include "find/find_all_handlers.h"
#include "forms/help_forms.h"
#include "forms/keys/page_keys.h"
#include "main/main_handlers.h"
#include "picker/picker_handlers.h"
#include "ui/key_codes.h"

namespace forms {

namespace {

// The button bar's command `index`, as its button would run it: only while it is both visible
// and enabled.
void PressBarButton(FrmHelpMain& form, engine::HelpState& s, HelpForms& forms, int index) {
  ui::CommandButton& b = form.cmdButtonBar(index);
  if (b.Visible() && b.Enabled()) ButtonBarCommand(s, forms, index);
}

// Escape without marks: the window closes when the options say so; else nothing.
void EscapeInWindow(FrmHelpMain& form, engine::HelpState& s) {
  if (!s.Options().EscCloses) return;
  if (s.Options().UnloadOnClose) {
    engine::HelpCloseWindow(s);
  } else {
    int cancel = 0;
    MainCloseRequest(form, s, cancel);
  }
}

}  // namespace

void RunPageCommand(FrmHelpMain& form, engine::HelpState& s, HelpForms& forms, PageCommand command) {
  ui::ScrollBar& h = form.hscHelp();
  ui::ScrollBar& v = form.vscHelp();
  switch (command) {
    case PageCommand::kNextLink: s.Controller().SelectLink(false); break;
    case PageCommand::kPreviousLink: s.Controller().SelectLink(true); break;
    case PageCommand::kFollowLink: s.Controller().FollowLink(); break;
    case PageCommand::kScrollUp:
      if (v.Value() > 1) v.SetValue(v.Value() - 1);
      break;
    case PageCommand::kScrollDown:
      if (v.Value() < v.Max()) v.SetValue(v.Value() + 1);
      break;
    case PageCommand::kScrollLeft:
      if (h.Value() > 1) h.SetValue(h.Value() - 1);
      break;
    case PageCommand::kScrollRight:
      if (h.Value() < h.Max()) h.SetValue(h.Value() + 1);
      break;
    case PageCommand::kPageUp: v.SetValue(engine::MaxInt(v.Value() - v.LargeChange(), 1)); break;
    case PageCommand::kPageDown: v.SetValue(engine::MinInt(v.Value() + v.LargeChange(), v.Max())); break;
    case PageCommand::kFirstColumn: h.SetValue(1); break;
    case PageCommand::kLastColumn: h.SetValue(h.Max()); break;
    case PageCommand::kFirstPage: v.SetValue(1); break;
    case PageCommand::kLastPage: v.SetValue(v.Max()); break;
    case PageCommand::kToggleWrap:
      s.Controller().ToggleWrap();
      PlaceFindBar(form);
      break;
    case PageCommand::kFindInPage: OpenFindBar(form, s); break;
    case PageCommand::kFindNext: FindNextInPage(form, s, false); break;
    case PageCommand::kFindPrevious: FindNextInPage(form, s, true); break;
    case PageCommand::kClearFind:
      // Escape takes the marks away first; only without marks does it do what it did before.
      if (s.Session().FindPattern() != nullptr)
        engine::HelpClearFind(s);
      else
        EscapeInWindow(form, s);
      break;
    case PageCommand::kFindAll: OpenFindAll(s, forms); break;
    case PageCommand::kPickTopic: OpenPicker(s, forms); break;
    case PageCommand::kToggleMark: ToggleMark(form, s); break;
    case PageCommand::kBookmarks: OpenBookmarks(s, forms); break;
    case PageCommand::kContents: PressBarButton(form, s, forms, engine::kButtonContents); break;
    case PageCommand::kSearch: PressBarButton(form, s, forms, engine::kButtonSearch); break;
    case PageCommand::kBack: PressBarButton(form, s, forms, engine::kButtonBack); break;
    case PageCommand::kHistory: PressBarButton(form, s, forms, engine::kButtonHistory); break;
    case PageCommand::kCopy: PressBarButton(form, s, forms, engine::kButtonCopy); break;
    case PageCommand::kGoBack: ButtonBarCommand(s, forms, engine::kButtonBack); break;
    case PageCommand::kGoForward: GoForward(s, forms); break;
    case PageCommand::kClose:
      // As the close box: the help window closes (viewer 1 ends once About is closed too).
      form.Unload();
      break;
    case PageCommand::kKeyHelp: OpenKeyHelp(forms); break;
  }
}

void BindPageKeys(FrmHelpMain& form, engine::HelpState& s, HelpForms& forms) {
  ui::PictureBox& page = *form.parts.pctBackground;
  page.onKeyPress = [&form, &s, &forms](int ascii) {
    HideFindNote(form, s);  // any character takes a note of the find bar away
    if (const PageKey* k = PageKeyForChar(ascii)) RunPageCommand(form, s, forms, k->command);
  };
  page.onKeyUp = [&form, &s, &forms](int key, int shift) {
    if (key < '0') HideFindNote(form, s);  // so does a scroll key
    if (const PageKey* k = PageKeyForKey(key, shift)) RunPageCommand(form, s, forms, k->command);
  };
}

}  // namespace forms
