// SPDX-License-Identifier: MIT
// The session's find in the page: the current match of the find pattern, found line by line on
// the topic's lines as shown.

#include <algorithm>

#include "session/help_session.h"

namespace engine {

void HelpSession::SetFindPattern(std::shared_ptr<const helpfile::TextPattern> pattern) {
  findMatcher_.reset();
  findPattern_ = std::move(pattern);
  if (findPattern_) findMatcher_ = std::make_unique<helpfile::TextMatcher>(*findPattern_);
  findMatch_ = {};
}

void HelpSession::ClearFind() { SetFindPattern(nullptr); }

void HelpSession::MatchesInLine(std::int32_t n, std::vector<helpfile::TextSpan>& out) const {
  out.clear();
  if (!findMatcher_ || n < 1 || n > LineCount()) return;
  std::string_view line = LineText(n);
  std::size_t from = 0;
  while (from <= line.size()) {
    auto m = findMatcher_->FindInLine(line, from);
    if (!m) break;
    if (m->len > 0) out.push_back(*m);
    from = m->pos + std::max<std::size_t>(m->len, 1);
  }
}

void HelpSession::ShowMatch(const FindMatch& m, PageSize page) {
  findMatch_ = m;
  const std::int32_t h = std::max(page.height, 1), w = std::max(page.width, 1);
  BringRowsOnPage(RowOf(m.line, m.col), RowOf(m.line, static_cast<std::int64_t>(m.col) + std::max(m.len, 1) - 1), h);
  if (Wrapping()) return;
  // The whole match on the page; one wider than the page shows from its start. In cells.
  const auto col = static_cast<std::int32_t>(CellColumn(m.line, m.col));
  const auto len = static_cast<std::int32_t>(CellColumn(m.line, static_cast<std::int64_t>(m.col) + m.len) - col);
  if (col < leftCol_ || col + len > leftCol_ + w) leftCol_ = std::max(1, std::min(col, col + len - w));
}

HelpSession::FindResult HelpSession::FindFrom(std::int32_t line, std::int32_t col, bool backward, PageSize page) {
  const std::int32_t count = LineCount();
  findGaveUp_ = false;
  if (!findMatcher_ || findPattern_->MatchesNothing() || count < 1) return FindResult::kNotFound;
  line = std::clamp(line, 1, count);
  // Every line once, from `line` round the topic's end, and `line` itself once more for the
  // matches on the other side of `col`.
  for (std::int32_t step = 0; step <= count; ++step) {
    std::int32_t n = backward ? line - step : line + step;
    bool wrapped = backward ? n < 1 : n > count;
    if (wrapped) n += backward ? count : -count;
    std::string_view text = LineText(n);
    std::optional<helpfile::TextSpan> m;
    if (backward) {
      std::size_t before = step == 0 ? static_cast<std::size_t>(std::max(col - 1, 0)) : text.size() + 1;
      if (step == count) before = text.size() + 1;
      m = findMatcher_->FindLastInLine(text, before);
      if (step == count && m && m->pos + 1 < static_cast<std::size_t>(col)) m.reset();  // seen at step 0
    } else {
      std::size_t from = step == 0 ? static_cast<std::size_t>(std::max(col - 1, 0)) : 0;
      m = from <= text.size() ? findMatcher_->FindInLine(text, from) : std::nullopt;
      if (step == count && m && m->pos + 1 >= static_cast<std::size_t>(col)) m.reset();  // seen at step 0
    }
    if (!m) {
      if (!findMatcher_->GaveUp().empty()) findGaveUp_ = true;
      continue;
    }
    findGaveUp_ = false;
    ShowMatch({n, static_cast<std::int32_t>(m->pos) + 1, static_cast<std::int32_t>(m->len)}, page);
    return wrapped || step == count ? FindResult::kWrapped : FindResult::kFound;
  }
  return FindResult::kNotFound;
}

HelpSession::FindResult HelpSession::FindNext(bool backward, PageSize page) {
  if (findMatch_.line == 0)
    return FindFrom(backward ? LineOfRow(topLine_ + page.height - 1) : TopRowLine(), backward ? 1 << 30 : 1, backward,
                    page);
  return FindFrom(findMatch_.line, backward ? findMatch_.col : findMatch_.col + 1, backward, page);
}

}  // namespace engine
