// SPDX-License-Identifier: MIT
// The find bar of the page: / and Ctrl+F open it, n and N (F3, Shift+F3) walk the matches and
// show a note in it when they went round.

#include <memory>
#include <string>

#include "engine/help.h"
#include "engine/help_controller.h"
#include "helpfile/text_pattern.h"
#include "main/main_handlers.h"
#include "ui/key_codes.h"

namespace forms {

namespace {

// The page less the row the bar covers.
engine::PageSize FindPage(FrmHelpMain& form) {
  ui::PictureBox& page = form.pctBackground();
  return {page.ScaleWidth(), engine::MaxInt(page.ScaleHeight() - 1, 1)};
}

void PlaceBar(FrmHelpMain& form) {
  ui::PictureBox& page = form.pctBackground();
  int inset = page.InnerInset();
  int width = engine::MaxInt(page.ScaleWidth(), FrmHelpMain::kFindPromptWidth + 2);
  form.picFind().Move(page.Left() + inset, page.Top() + inset + engine::MaxInt(page.ScaleHeight() - 1, 0), width, 1);
  // The count takes what it needs at the right end, a space before it, but never half the text's room.
  const int text = width - FrmHelpMain::kFindPromptWidth;
  const auto caption = static_cast<int>(form.lblFindCount().Caption().size());
  const int count = caption == 0 || caption + 1 > text / 2 ? 0 : caption;
  form.txtFind().Move(FrmHelpMain::kFindPromptWidth, 0, text - (count > 0 ? count + 1 : 0), 1);
  form.lblFindCount().Move(width - count, 0, engine::MaxInt(count, 1), 1);
  form.lblFindCount().SetVisible(form.picFind().Visible() && count > 0);
}

void ShowBar(FrmHelpMain& form, engine::HelpState& s, bool visible) {
  form.picFind().SetVisible(visible);
  form.lblFind().SetVisible(visible);
  form.txtFind().SetVisible(visible);
  form.lblFindCount().SetVisible(visible && !form.lblFindCount().Caption().empty());
  FitPageToFindBar(form, s);
}

std::string CountCaption(const engine::HelpController::FindCount& c) {
  if (!c.known || c.total == 0) return "";
  return std::to_string(c.ordinal) + " of " + std::to_string(c.total) + (c.gaveUp ? " or more" : "");
}

void CloseBar(FrmHelpMain& form, engine::HelpState& s) {
  ShowBar(form, s, false);
  form.findBar.noteOnly = false;
  form.pctBackground().SetFocus();
}

void SayResult(FrmHelpMain& form, const engine::HelpSession& session, engine::HelpSession::FindResult r) {
  switch (r) {
    case engine::HelpSession::FindResult::kFound: form.lblFind().SetCaption("Find:"); break;
    case engine::HelpSession::FindResult::kWrapped: form.lblFind().SetCaption("Wrapped:"); break;
    case engine::HelpSession::FindResult::kNotFound:
      // A line the expression gave up on may match: that is no "not found".
      form.lblFind().SetCaption(session.FindGaveUp() ? "Limit hit:" : "Not found:");
      break;
  }
}

}  // namespace

void ShowFindCount(FrmHelpMain& form, engine::HelpState& s) {
  if (!form.Loaded()) return;
  std::string caption = CountCaption(s.Controller().CurrentFindCount());
  if (caption == form.lblFindCount().Caption()) return;
  form.lblFindCount().SetCaption(caption);
  PlaceFindBar(form);
}

void PlaceFindBar(FrmHelpMain& form) {
  if (form.picFind().Visible()) PlaceBar(form);
}

void FitPageToFindBar(FrmHelpMain& form, engine::HelpState& s) {
  PlaceFindBar(form);
  s.Controller().CoverRows(form.picFind().Visible() ? 1 : 0);
}

void FocusPage(FrmHelpMain& form) {
  if (form.Focused() == form.parts.txtFind) return;
  form.pctBackground().SetFocus();
}

void BindFindBar(FrmHelpMain& form, engine::HelpState& s) {
  form.parts.txtFind->onChange = [&form, &s] {
    if (!form.txtFind().Visible() || form.findBar.noteOnly) return;
    std::string text = form.txtFind().Text();
    if (text.empty()) {
      engine::HelpClearFind(s);
      form.lblFind().SetCaption("Find:");
      ShowFindCount(form, s);
      return;
    }
    helpfile::PatternOptions options;
    options.encoding = s.Session().Index().encoding;  // typed in the file's encoding
    auto pattern = std::make_shared<const helpfile::TextPattern>(helpfile::TextPattern::Compile(text, options));
    engine::HelpSession::FindResult r = engine::HelpFindInPage(s, pattern, form.findBar.anchorLine, FindPage(form));
    SayResult(form, s.Session(), r);
    ShowFindCount(form, s);
  };
  form.parts.txtFind->onKeyPress = [&form, &s](int ascii) {
    if (ascii == ui::kAsciiEnter) {
      CloseBar(form, s);  // the marks stay for n and N
    } else if (ascii == ui::kAsciiEscape) {
      CloseBar(form, s);
      engine::HelpClearFind(s);
      ShowFindCount(form, s);
    }
  };
}

void OpenFindBar(FrmHelpMain& form, engine::HelpState& s) {
  form.findBar.anchorLine = s.Session().TopRowLine();  // a line, also when the top row is a wrapped one
  form.findBar.noteOnly = false;
  PlaceBar(form);
  form.lblFind().SetCaption("Find:");
  form.txtFind().SetTextEncoding(s.Session().Index().encoding);
  form.txtFind().SetText("");
  ShowFindCount(form, s);
  ShowBar(form, s, true);
  form.txtFind().SetFocus();
}

void HideFindNote(FrmHelpMain& form, engine::HelpState& s) {
  if (form.Loaded() && form.findBar.noteOnly) ShowBar(form, s, false);
  form.findBar.noteOnly = false;
}

void ShowPageNote(FrmHelpMain& form, engine::HelpState& s, const std::string& label, const std::string& text) {
  if (!form.Loaded()) return;
  PlaceBar(form);
  form.findBar.noteOnly = true;
  form.lblFind().SetCaption(label);
  form.txtFind().SetTextEncoding(s.Session().Index().encoding);
  form.txtFind().SetText(text);
  ShowBar(form, s, true);
  form.pctBackground().SetFocus();
}

void FindNextInPage(FrmHelpMain& form, engine::HelpState& s, bool backward) {
  const helpfile::TextPattern* pattern = s.Session().FindPattern();
  if (pattern == nullptr) return;
  engine::HelpSession::FindResult r = engine::HelpFindNext(s, backward, FindPage(form));
  ShowFindCount(form, s);
  if (r == engine::HelpSession::FindResult::kFound) return;
  // Went round, or nothing: a note in the bar, which the next key takes away.
  PlaceBar(form);
  form.findBar.noteOnly = true;
  SayResult(form, s.Session(), r);
  form.txtFind().SetText(pattern->Text());
  ShowBar(form, s, true);
  form.pctBackground().SetFocus();
  // The note took the page's last row: the match it found there moves up above it.
  s.Controller().KeepMatchOnPage(FindPage(form));
}

}  // namespace forms
