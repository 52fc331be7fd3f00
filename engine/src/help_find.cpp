// SPDX-License-Identifier: MIT
// Find in the page, and showing a line that the search of all topics found.

#include "engine/help.h"
#include "ui/form.h"
#include "ui/picture_box.h"

namespace engine {

namespace {
HelpSession::FindResult Painted(HelpState& s, HelpSession::FindResult r) {
  // The position is read after the search, so a page that the search scrolled is painted where it
  // now stands.
  if (r != HelpSession::FindResult::kNotFound) HelpPaintPage(s, s.Session().TopLine(), s.Session().LeftCol());
  return r;
}
}  // namespace

HelpSession::FindResult HelpFindInPage(HelpState& s, std::shared_ptr<const helpfile::TextPattern> pattern,
                                       std::int32_t fromLine, PageSize page) {
  HelpSession& session = s.Session();
  // Taken before SetFindPattern replaces the old pattern; afterwards there would be no telling
  // whether the page may still show its marks.
  bool hadMarks = session.FindPattern() != nullptr;
  session.SetFindPattern(std::move(pattern));
  HelpSession::FindResult r = session.FindFrom(fromLine, 1, false, page);
  // Marks that go away are painted away too.
  if (r == HelpSession::FindResult::kNotFound && hadMarks) HelpPaintPage(s, session.TopLine(), session.LeftCol());
  // Painted does nothing for kNotFound, so together with the repaint above the page is painted at
  // most once here.
  return Painted(s, r);
}

HelpSession::FindResult HelpFindNext(HelpState& s, bool backward, PageSize page) {
  return Painted(s, s.Session().FindNext(backward, page));
}

void HelpClearFind(HelpState& s) {
  // Without a pattern there are no marks to take away, so the repaint is spared.
  if (s.Session().FindPattern() == nullptr) return;
  s.Session().ClearFind();
  HelpPaintPage(s, s.Session().TopLine(), s.Session().LeftCol());
}

void HelpShowFound(HelpState& s, std::string_view topic, std::shared_ptr<const helpfile::TextPattern> pattern,
                   std::int32_t line, std::int32_t col) {
  HelpShowTopic(s, topic);
  HelpSession& session = s.Session();
  // Show sets the requested name first and the shown one only on success, so a difference means
  // this topic did not come up.
  if (session.Requested() != session.ShownAs()) return;  // not shown: its message said why
  ui::PictureBox& page = s.Windows().pctBackground();
  session.SetFindPattern(std::move(pattern));
  if (session.FindFrom(line, col, false, {page.ScaleWidth(), page.ScaleHeight()}) != HelpSession::FindResult::kNotFound)
    HelpPaintPage(s, session.TopLine(), session.LeftCol());
}

}  // namespace engine
