// SPDX-License-Identifier: MIT
// Find in the page, and showing a line that the search of all topics found.

#include <optional>

#include "engine/help.h"
#include "engine/help_controller.h"
#include "engine/help_state.h"
#include "ui/application.h"

namespace engine {

HelpSession::FindResult HelpController::Painted(HelpSession::FindResult r) {
  if (r != HelpSession::FindResult::kNotFound) Repaint();
  return r;
}

HelpSession::FindResult HelpController::FindInPage(std::shared_ptr<const helpfile::TextPattern> pattern,
                                                   std::int32_t fromLine, PageSize page) {
  const bool hadMarks = session_.FindPattern() != nullptr;
  StopFindCount();  // the old word's count is of no use now
  session_.SetFindPattern(std::move(pattern));
  HelpSession::FindResult r = session_.FindFrom(fromLine, 1, false, page);
  // Marks that go away are painted away too.
  if (r == HelpSession::FindResult::kNotFound && hadMarks) Repaint();
  Painted(r);
  FollowFindCount(0, true, {});
  return r;
}

HelpSession::FindResult HelpController::FindNext(bool backward, PageSize page) {
  const HelpSession::FindMatch from = session_.CurrentMatch();
  HelpSession::FindResult r = Painted(session_.FindNext(backward, page));
  FollowFindCount(r == HelpSession::FindResult::kNotFound ? 0 : backward ? -1 : 1, false, from);
  return r;
}

void HelpController::ClearFind() {
  StopFindCount();
  const bool wasKnown = tally_.known;
  tally_ = {};
  if (wasKnown && view_) Windows().FindCountChanged();
  if (session_.FindPattern() == nullptr) return;
  session_.ClearFind();
  Repaint();
}

void HelpController::StopFindCount() {
  if (counter_.thread.joinable()) {
    counter_.thread.request_stop();
    stopping_.push_back(std::move(counter_));
    counter_ = {};
  }
}

void HelpController::FollowFindCount(int step, bool anew, const HelpSession::FindMatch& from) {
  const std::shared_ptr<const helpfile::TextPattern>& pattern = session_.SharedFindPattern();
  const HelpSession::FindMatch at = session_.CurrentMatch();
  // n and N from the match the count last followed, in the text it counts: it walks on.
  const bool same = tally_.pattern == pattern && tally_.text == session_.SharedText() && tally_.last == from &&
                    from.line != 0 && at.line != 0;
  if (!anew && same) {
    tally_.steps += step;
    tally_.last = at;
    return;
  }
  StopFindCount();
  const bool wasKnown = tally_.known;
  tally_ = {};
  if (wasKnown && view_) Windows().FindCountChanged();
  if (!pattern || at.line == 0) return;
  tally_.text = session_.SharedText();
  tally_.pattern = pattern;
  tally_.at = at;
  tally_.last = at;
  tally_.run = ++countRuns_;
  // Begun from the event loop, after the keys already typed: a word typed at once is counted
  // once, and a key never waits for a thread to start.
  app_.Post([alive = std::weak_ptr<HelpController*>(lifeline_), run = tally_.run] {
    if (std::shared_ptr<HelpController*> self = alive.lock()) (*self)->StartFindCount(run);
  });
}

void HelpController::StartFindCount(std::uint64_t run) {
  if (run != tally_.run || tally_.known || counter_.thread.joinable()) return;
  std::erase_if(stopping_, [](const Counter& c) { return c.ended->load(); });  // joins those that have ended
  // The thread holds the text and the pattern it counts: a reload or another topic meanwhile
  // leaves them as they were.
  counter_.thread = std::jthread([text = tally_.text, pattern = tally_.pattern, at = tally_.at, run,
                                  alive = std::weak_ptr<HelpController*>(lifeline_), &app = app_, before = beforeCount_,
                                  ended = counter_.ended](const std::stop_token& stop) {
    if (before) before(stop);
    std::optional<HelpSession::MatchCount> count = HelpSession::CountMatches(*text, *pattern, at, stop);
    if (count) {
      app.Post([alive, run, c = *count] {
        if (std::shared_ptr<HelpController*> self = alive.lock()) (*self)->TakeFindCount(run, c);
      });
    }
    *ended = true;
  });
}

void HelpController::TakeFindCount(std::uint64_t run, const HelpSession::MatchCount& count) {
  if (run != tally_.run || tally_.known) return;
  tally_.known = true;
  tally_.count = count;
  if (view_) Windows().FindCountChanged();
}

HelpController::FindCount HelpController::CurrentFindCount() const {
  FindCount c;
  if (!tally_.known || tally_.pattern != session_.SharedFindPattern() || tally_.text != session_.SharedText() ||
      tally_.last != session_.CurrentMatch() || tally_.last.line == 0)
    return c;
  c.known = true;
  c.total = tally_.count.total;
  c.gaveUp = tally_.count.gaveUp;
  if (c.total > 0) c.ordinal = ((tally_.count.before + tally_.steps) % c.total + c.total) % c.total + 1;
  return c;
}

void HelpController::FinishFindCount() {
  for (Counter& c : stopping_) c.thread.join();
  stopping_.clear();
  if (counter_.thread.joinable()) counter_.thread.join();
}

void HelpController::ShowFound(std::string_view topic, std::shared_ptr<const helpfile::TextPattern> pattern,
                               std::int32_t line, std::int32_t col) {
  ShowTopic(topic);
  if (session_.Requested() != session_.ShownAs()) return;  // not shown: its message said why
  StopFindCount();
  session_.SetFindPattern(std::move(pattern));
  Painted(session_.FindFrom(line, col, false, Page()));
  FollowFindCount(0, true, {});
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
