// SPDX-License-Identifier: MIT
// The session's find in the page: the current match of the find pattern, found line by line on
// the topic's lines as shown.

#include <algorithm>
#include <vector>

#include "platform/part_runner.h"
#include "session/help_session.h"

namespace engine {

namespace {

// Calls visit(n) for the lines first..last (from 1) of `text` that may hold a match of the
// matcher's pattern, in order, until it returns true; false when it never did. The candidates
// come from the block of the lines as shown (helpfile::TextMatcher::NextCandidate), so a line
// passed over holds no match, and a long topic costs one pass of the byte finder instead of a
// call a line.
template <typename Visit>
bool VisitCandidateLines(const helpfile::TopicText& text, helpfile::TextMatcher& matcher, std::int32_t first,
                         std::int32_t last, Visit&& visit) {
  if (first < 1 || first > last) return false;
  const char* base = text.Joined().data();
  const std::uint64_t* starts = text.LineStarts();  // line n's bytes: [starts[n - 1], starts[n])
  const auto hi = static_cast<std::size_t>(last);
  const char* end = base + starts[hi];
  const char* begin = base + starts[first - 1];
  // The line looked at last: the next candidate is at or after its end, most often close by, so
  // its line is found by steps that double from there instead of a search of every line.
  auto k = static_cast<std::size_t>(first - 1);
  for (const char* from = begin; from < end;) {
    const char* at = matcher.NextCandidate(begin, from, end);
    if (at >= end) return false;
    const auto offset = static_cast<std::uint64_t>(at - base);
    std::size_t step = 1;
    while (k + step < hi && starts[k + step] <= offset) step *= 2;
    k = static_cast<std::size_t>(std::upper_bound(starts + k, starts + std::min(k + step, hi), offset) - starts) - 1;
    const auto n = static_cast<std::int32_t>(k) + 1;
    if (visit(n)) return true;
    k = static_cast<std::size_t>(n);
    from = base + starts[k];
  }
  return false;
}

// The places FindNext stops at in one line, and those before byte `before`.
void CountInLine(helpfile::TextMatcher& matcher, std::string_view line, std::size_t before,
                 HelpSession::MatchCount& count) {
  for (std::size_t from = 0; from <= line.size();) {
    std::optional<helpfile::TextSpan> m = matcher.FindInLine(line, from);
    if (!m) {
      if (!matcher.GaveUp().empty()) count.gaveUp = true;
      return;
    }
    ++count.total;
    if (m->pos < before) ++count.before;
    from = m->pos + 1;
  }
}

// Lines a part of the count takes: a few milliseconds of work, so that a stop is seen soon.
constexpr std::int32_t kCountPartLines = 1 << 16;
constexpr unsigned kCountThreadsMost = 8;

}  // namespace

std::optional<HelpSession::MatchCount> HelpSession::CountMatches(const helpfile::TopicText& text,
                                                                 const helpfile::TextPattern& pattern, FindMatch at,
                                                                 std::stop_token stop) {
  const auto lines = static_cast<std::int32_t>(text.LineCount());
  if (pattern.MatchesNothing() || lines < 1) return MatchCount{};
  const std::size_t parts = static_cast<std::size_t>((lines + kCountPartLines - 1) / kCountPartLines);
  const unsigned threads = platform::PartThreads(parts, kCountThreadsMost);
  std::vector<MatchCount> counts(parts);
  std::vector<std::unique_ptr<helpfile::TextMatcher>> matchers(threads);
  platform::RunParts(parts, threads, [&](std::size_t part, unsigned worker) {
    if (stop.stop_requested()) return;
    auto& matcher = matchers[worker];
    if (!matcher) matcher = std::make_unique<helpfile::TextMatcher>(pattern);
    const auto first = static_cast<std::int32_t>(part) * kCountPartLines + 1;
    const std::int32_t last = std::min(lines, first + kCountPartLines - 1);
    MatchCount& c = counts[part];
    VisitCandidateLines(text, *matcher, first, last, [&](std::int32_t n) {
      const std::size_t before = n < at.line    ? std::string_view::npos
                                 : n == at.line ? static_cast<std::size_t>(std::max(at.col - 1, 0))
                                                : 0;
      CountInLine(*matcher, text.Line(static_cast<std::size_t>(n - 1)), before, c);
      return stop.stop_requested();
    });
  });
  if (stop.stop_requested()) return std::nullopt;
  MatchCount all;
  for (const MatchCount& c : counts) {
    all.total += c.total;
    all.before += c.before;
    all.gaveUp = all.gaveUp || c.gaveUp;
  }
  return all;
}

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
  if (!backward) return FindForward(line, col, page);
  // Every line once, from `line` round the topic's start, and `line` itself once more for the
  // matches on the other side of `col`.
  for (std::int32_t step = 0; step <= count; ++step) {
    std::int32_t n = line - step;
    bool wrapped = n < 1;
    if (wrapped) n += count;
    std::string_view text = LineText(n);
    std::size_t before = step == 0 ? static_cast<std::size_t>(std::max(col - 1, 0)) : text.size() + 1;
    if (step == count) before = text.size() + 1;
    std::optional<helpfile::TextSpan> m = findMatcher_->FindLastInLine(text, before);
    if (step == count && m && m->pos + 1 < static_cast<std::size_t>(col)) m.reset();  // seen at step 0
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

HelpSession::FindResult HelpSession::FindForward(std::int32_t line, std::int32_t col, PageSize page) {
  const std::int32_t count = LineCount();
  const auto colFrom = static_cast<std::size_t>(std::max(col - 1, 0));
  helpfile::TextMatcher& matcher = *findMatcher_;
  FindMatch found;
  // The first match of line n from byte `from` (before byte `before`), told to `found`.
  auto look = [&](std::int32_t n, std::size_t from, std::size_t before) {
    std::string_view text = LineText(n);
    std::optional<helpfile::TextSpan> m = from <= text.size() ? matcher.FindInLine(text, from) : std::nullopt;
    if (m && m->pos >= before) m.reset();
    if (!m) {
      if (!matcher.GaveUp().empty()) findGaveUp_ = true;
      return false;
    }
    found = {n, static_cast<std::int32_t>(m->pos) + 1, static_cast<std::int32_t>(m->len)};
    return true;
  };
  auto lookWhole = [&](std::int32_t n) { return look(n, 0, std::string_view::npos); };
  // `line` from `col`, the lines after it, round the end to those before it, then `line` again
  // before `col`: only the lines that may hold a match are looked at.
  FindResult r = FindResult::kFound;
  if (!look(line, colFrom, std::string_view::npos) &&
      !VisitCandidateLines(Text(), matcher, line + 1, count, lookWhole)) {
    r = FindResult::kWrapped;
    if (!VisitCandidateLines(Text(), matcher, 1, line - 1, lookWhole) && !look(line, 0, colFrom))
      return FindResult::kNotFound;
  }
  findGaveUp_ = false;
  ShowMatch(found, page);
  return r;
}

HelpSession::FindResult HelpSession::FindNext(bool backward, PageSize page) {
  if (findMatch_.line == 0)
    return FindFrom(backward ? LineOfRow(topLine_ + page.height - 1) : TopRowLine(), backward ? 1 << 30 : 1, backward,
                    page);
  return FindFrom(findMatch_.line, backward ? findMatch_.col : findMatch_.col + 1, backward, page);
}

}  // namespace engine
