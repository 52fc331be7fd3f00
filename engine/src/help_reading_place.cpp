// SPDX-License-Identifier: MIT
// The reader's place kept from run to run: the marks (m), going back to one, and --resume.

#include <algorithm>

#include "engine/help.h"
#include "engine/help_controller.h"

namespace engine {

void HelpController::MoveToLine(std::int32_t line) {
  const std::int32_t n = std::clamp<std::int32_t>(line, 1, MaxInt(session_.LineCount(), 1));
  const std::int32_t row = session_.Wrapping() ? session_.RowOf(n, 1) : n;
  session_.ScrollTo(MinInt(row, view_->LastTopLine(session_)), 1);
}

ReadingState HelpController::StateToKeep() const {
  ReadingState kept;
  if (start_.resume && session_.HistoryCount() > 0) {
    for (int k = 1; k <= session_.HistoryCount(); ++k) kept.history.push_back(session_.History(k));
    for (int k = 1; k <= session_.ForwardCount(); ++k) kept.forward.push_back(session_.ForwardEntry(k));
    kept.line = session_.TopRowLine();
  } else if (start_.state != nullptr && start_.state->Loaded()) {
    kept = *start_.state->Loaded();  // the place an earlier run kept stays for the next --resume
  }
  kept.marks = marks_;
  return kept;
}

HelpController::MarkChange HelpController::ToggleMark() {
  if (session_.HistoryCount() == 0 || !session_.IsOpen()) return MarkChange::kNone;
  const ReadingPlace here{session_.History(session_.HistoryCount()), session_.TopRowLine()};
  MarkChange change = MarkChange::kMarked;
  if (auto at = std::find(marks_.begin(), marks_.end(), here); at != marks_.end()) {
    marks_.erase(at);
    change = MarkChange::kUnmarked;
  } else {
    marks_.push_back(here);
    // The oldest mark goes when there are more than a state file keeps.
    if (marks_.size() > kStateMarksMax) marks_.erase(marks_.begin());
  }
  if (start_.state != nullptr) start_.state->Save(StateToKeep());
  return change;
}

void HelpController::RemoveMark(std::size_t k) {
  if (k >= marks_.size()) return;
  marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(k));
  if (start_.state != nullptr) start_.state->Save(StateToKeep());
}

bool HelpController::ResumeReading() {
  if (!start_.resume || start_.state == nullptr || !start_.state->Loaded()) return false;
  const ReadingState& kept = *start_.state->Loaded();
  if (kept.history.empty()) return false;
  const helpfile::TopicIndex& index = session_.Index();
  const std::string& last = kept.history.back();
  const bool there = last.empty() ? index.TopicNames.size() >= 2 && index.TopicNames[1].empty() : index.Find(last) != 0;
  if (!there) {
    // The topic was taken out of the file since: the history before it stays, and the window
    // opens as it would without a place kept.
    std::vector<std::string> before(kept.history.begin(), kept.history.end() - 1);
    if (!before.empty()) session_.Resume(before, {});
    return false;
  }
  if (session_.Resume(kept.history, kept.forward) != HelpSession::ShowResult::kShown) return false;
  MoveToLine(kept.line);
  view_->PresentTopic(session_, texts_);
  return true;
}

void HelpController::KeepReadingPlace() {
  if (!start_.resume || start_.state == nullptr || fileFailed_ || session_.HistoryCount() == 0) return;
  start_.state->Save(StateToKeep());
}

}  // namespace engine
