// SPDX-License-Identifier: MIT
// Find in the page, and showing a line that the search of all topics found.

#include "engine/help.h"
#include "engine/help_controller.h"

namespace engine {

HelpSession::FindResult HelpController::Painted(HelpSession::FindResult r) {
  if (r != HelpSession::FindResult::kNotFound) Repaint();
  return r;
}

HelpSession::FindResult HelpController::FindInPage(std::shared_ptr<const helpfile::TextPattern> pattern,
                                                   std::int32_t fromLine, PageSize page) {
  const bool hadMarks = session_.FindPattern() != nullptr;
  session_.SetFindPattern(std::move(pattern));
  HelpSession::FindResult r = session_.FindFrom(fromLine, 1, false, page);
  // Marks that go away are painted away too.
  if (r == HelpSession::FindResult::kNotFound && hadMarks) Repaint();
  return Painted(r);
}

HelpSession::FindResult HelpController::FindNext(bool backward, PageSize page) {
  return Painted(session_.FindNext(backward, page));
}

void HelpController::ClearFind() {
  if (session_.FindPattern() == nullptr) return;
  session_.ClearFind();
  Repaint();
}

void HelpController::ShowFound(std::string_view topic, std::shared_ptr<const helpfile::TextPattern> pattern,
                               std::int32_t line, std::int32_t col) {
  ShowTopic(topic);
  if (session_.Requested() != session_.ShownAs()) return;  // not shown: its message said why
  session_.SetFindPattern(std::move(pattern));
  Painted(session_.FindFrom(line, col, false, Page()));
}

void HelpController::KeepMatchOnPage(PageSize page) {
  const HelpSession::FindMatch m = session_.CurrentMatch();
  if (m.line == 0) return;
  const std::int32_t top = session_.TopLine(), col = session_.LeftCol();
  // The match is the same one: a page that did not move is painted already.
  if (session_.FindFrom(m.line, m.col, false, page) != HelpSession::FindResult::kNotFound &&
      (session_.TopLine() != top || session_.LeftCol() != col))
    Repaint();
}

}  // namespace engine
