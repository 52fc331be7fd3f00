// SPDX-License-Identifier: MIT
// The count of the find's matches in a topic: every place n stops at, counted once, on a topic
// long enough to be counted in several parts, for literal texts and expressions; and a count
// asked to stop gives nothing.

#include <stop_token>
#include <string>
#include <vector>

#include "session_fixture.h"

namespace {

using sessiontest::SessionTest;

constexpr int kLines = 150000;  // more than two parts of the count

std::vector<std::string> LongTopic() {
  std::vector<std::string> lines;
  for (int i = 1; i <= kLines; ++i) {
    lines.push_back(i % 1000 == 0     ? std::string()
                    : i % 97 == 0     ? "aab\tAB ab " + std::to_string(i)
                    : i % 31 == 0     ? "xx y aaa"
                    : i == kLines - 1 ? "ab at the end"
                                      : "hay " + std::to_string(i));
  }
  return lines;
}

// The places n stops at in line `text` for `matcher`, found from each start on: the count's own
// rule, applied a line at a time.
std::int64_t StopsInLine(helpfile::TextMatcher& matcher, std::string_view text) {
  std::int64_t n = 0;
  for (std::size_t from = 0; from <= text.size(); ++n) {
    auto m = matcher.FindInLine(text, from);
    if (!m) break;
    from = m->pos + 1;
  }
  return n;
}

TEST_F(SessionTest, EveryStopOfNIsCountedOnceAndInItsPlace) {
  Open({{"Long", LongTopic()}});
  ASSERT_EQ(session_.ShowTopic("Long"), engine::HelpSession::ShowResult::kShown);
  struct Case {
    const char* text;
    bool regex;
  };
  for (Case c : {Case{"ab", false}, Case{"AA", false}, Case{"b a", false}, Case{"  ", false}, Case{"a+b", true},
                 Case{"^$", true}, Case{"\\d+$", true}}) {
    SCOPED_TRACE(c.text);
    helpfile::PatternOptions options;
    options.regex = c.regex;
    auto pattern = std::make_shared<const helpfile::TextPattern>(helpfile::TextPattern::Compile(c.text, options));
    ASSERT_TRUE(pattern->Valid());
    // The count a line at a time, as the page's find once searched.
    helpfile::TextMatcher matcher(*pattern);
    std::int64_t expected = 0;
    for (std::int32_t n = 1; n <= session_.LineCount(); ++n)
      expected += StopsInLine(matcher, session_.Lines()[static_cast<std::size_t>(n)]);
    ASSERT_GT(expected, 0);

    session_.SetFindPattern(pattern);
    ASSERT_NE(session_.FindFrom(1, 1, false, {80, 20}), engine::HelpSession::FindResult::kNotFound);
    const engine::HelpSession::FindMatch first = session_.CurrentMatch();
    std::stop_source run;
    auto count = engine::HelpSession::CountMatches(session_.Text(), *pattern, first, run.get_token());
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(count->total, expected);
    EXPECT_EQ(count->before, 0);
    EXPECT_FALSE(count->gaveUp);
    // n goes round the topic in as many steps, each match in its place among them.
    std::int64_t steps = 0;
    engine::HelpSession::FindResult r;
    do {
      r = session_.FindNext(false, {80, 20});
      ASSERT_NE(r, engine::HelpSession::FindResult::kNotFound);
      ++steps;
      if (steps == 1 || steps == expected / 3 || steps == expected - 1) {
        auto at =
            engine::HelpSession::CountMatches(session_.Text(), *pattern, session_.CurrentMatch(), run.get_token());
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(at->before, steps) << "line " << session_.CurrentMatch().line;
      }
    } while (r != engine::HelpSession::FindResult::kWrapped && steps <= expected);
    EXPECT_EQ(session_.CurrentMatch(), first);
    EXPECT_EQ(steps, expected);
  }
}

TEST_F(SessionTest, ACountAskedToStopGivesNothing) {
  Open({{"Long", LongTopic()}});
  ASSERT_EQ(session_.ShowTopic("Long"), engine::HelpSession::ShowResult::kShown);
  auto pattern = std::make_shared<const helpfile::TextPattern>(helpfile::TextPattern::Compile("hay"));
  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_FALSE(engine::HelpSession::CountMatches(session_.Text(), *pattern, {1, 1, 3}, stopped.get_token()));
  std::stop_source running;
  auto count = engine::HelpSession::CountMatches(session_.Text(), *pattern, {1, 1, 3}, running.get_token());
  ASSERT_TRUE(count.has_value());
  EXPECT_GT(count->total, kLines / 2);
}

}  // namespace
