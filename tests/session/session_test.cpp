// SPDX-License-Identifier: MIT
// The help session's topic display, history, Back, clicks and scrolling, without any window.

#include <filesystem>
#include <string>
#include <vector>

#include "session_fixture.h"

namespace sessiontest {
namespace {

using Show = engine::HelpSession::ShowResult;
using Click = engine::HelpSession::ClickResult;

const std::vector<TopicText> kTopics = {
    {"Contents",
     {"See \x11"
      "A\x10 and \x11"
      "B\x10.",
      "\tTabbed"}},
    {"A", {"This is A."}},
    {"B", {"This is B.", "Second line of B, the longest."}},
};

TEST_F(SessionTest, AShownTopicFillsTheLinesHistoryAndPosition) {
  Open(kTopics);
  EXPECT_EQ(session_.HistoryCount(), 0);
  ASSERT_EQ(session_.ShowTopic("b"), Show::kShown);  // letter case ignored
  EXPECT_EQ(session_.LineCount(), 2);
  EXPECT_EQ(session_.Lines()[2], "Second line of B, the longest.");
  EXPECT_EQ(session_.MaxLineLen(), 30);
  EXPECT_EQ(session_.ShownAs(), "b");                     // the caption's text, as asked
  EXPECT_EQ(History(), std::vector<std::string>({"B"}));  // the name as stored
  EXPECT_EQ(session_.TopLine(), 1);
  EXPECT_EQ(session_.LeftCol(), 1);
  ASSERT_EQ(session_.ShowTopic("Contents"), Show::kShown);
  EXPECT_EQ(session_.Lines()[2], "   Tabbed");  // tabs expanded
}

// The topic on display and the last few shown are kept; whichever way a topic comes back, it
// shows its own lines, and every show is recorded in the history.
TEST_F(SessionTest, TopicsShownAgainShowTheirOwnLinesAndAreRecordedEachTime) {
  Open(kTopics);
  struct Step {
    const char* show;  // nullptr: Back
    const char* line1;
    std::int32_t lines, longest;
    int history;
  };
  const Step steps[] = {
      {"Contents",
       "See \x11"
       "A\x10 and \x11"
       "B\x10.",
       2, 16, 1},
      {"B", "This is B.", 2, 30, 2},
      {"B", "This is B.", 2, 30, 3},
      {"a", "This is A.", 1, 10, 4},
      {nullptr, "This is B.", 2, 30, 3},
      {"Contents",
       "See \x11"
       "A\x10 and \x11"
       "B\x10.",
       2, 16, 4},
      {nullptr, "This is B.", 2, 30, 3},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.show ? st.show : "Back");
    ASSERT_EQ(st.show ? session_.ShowTopic(st.show) : session_.Back(), Show::kShown);
    EXPECT_EQ(session_.Lines()[1], st.line1);
    EXPECT_EQ(session_.Lines()[0], "");
    EXPECT_EQ(session_.Lines().size(), static_cast<std::size_t>(st.lines) + 1);
    EXPECT_EQ(session_.LineCount(), st.lines);
    EXPECT_EQ(session_.MaxLineLen(), st.longest);
    EXPECT_EQ(session_.HistoryCount(), st.history);
  }
}

TEST_F(SessionTest, TheTopicsKeptAreReadAgainFromAnotherOrAChangedFile) {
  Open(kTopics);
  ASSERT_EQ(session_.ShowTopic("A"), Show::kShown);
  ASSERT_EQ(session_.ShowTopic("B"), Show::kShown);
  // Another file, A at the same place in its index.
  std::vector<TopicText> other = kTopics;
  other[1].lines = {"Another A."};
  std::string otherPath = dir_.Write("OTHER.TXT", HelpBytes(other));
  ASSERT_EQ(session_.Open(otherPath, otherPath), helpfile::HelpFile::Status::kOk);
  ASSERT_EQ(session_.ShowTopic("A"), Show::kShown);
  EXPECT_EQ(session_.Lines()[1], "Another A.");
  // The same file written anew, A's bytes in the same place, the file longer: read again.
  ASSERT_EQ(session_.ShowTopic("B"), Show::kShown);
  other[1].lines = {"Changed A."};
  other.push_back({"D", {"One more topic."}});
  dir_.Write("OTHER.TXT", HelpBytes(other));
  ASSERT_EQ(session_.ShowTopic("A"), Show::kShown);
  EXPECT_EQ(session_.Lines()[1], "Changed A.");
  ASSERT_EQ(session_.ShowTopic("A"), Show::kShown);  // the topic on display, kept
  EXPECT_EQ(session_.Lines()[1], "Changed A.");
}

// The topic shown just before the one on display is kept whatever its size, so Back from a
// link never reads a huge topic again; older ones stay only within the session's byte limit.
// Seen through a file rewritten at the same size, which a kept topic does not look at again.
TEST_F(SessionTest, TheTopicShownLastIsKeptWhateverItsSizeOlderOnesWithinTheLimit) {
  Open(kTopics);
  engine::HelpSession session(1);  // every topic is over the limit
  ASSERT_EQ(session.Open(path_, path_), helpfile::HelpFile::Status::kOk);
  ASSERT_EQ(session.ShowTopic("A"), Show::kShown);
  ASSERT_EQ(session.ShowTopic("B"), Show::kShown);
  ASSERT_EQ(session.ShowTopic("Contents"), Show::kShown);
  std::vector<TopicText> rewritten = kTopics;
  rewritten[1].lines = {"This is a."};
  rewritten[2].lines = {"This is b.", "Second line of b, the longest."};
  dir_.Write("HELP.TXT", HelpBytes(rewritten));
  ASSERT_EQ(session.Back(), Show::kShown);
  EXPECT_EQ(session.Lines()[1], "This is B.") << "the topic shown last, kept";
  ASSERT_EQ(session.Back(), Show::kShown);
  EXPECT_EQ(session.Lines()[1], "This is a.") << "an older one, over the limit, read again";
}

TEST_F(SessionTest, AFailedShowChangesNothingButTheRequest) {
  Open(kTopics);
  ASSERT_EQ(session_.ShowTopic("A"), Show::kShown);
  ASSERT_TRUE(session_.ScrollTo(1, 3));
  struct Case {
    const char* topic;
    Show result;
  };
  for (const Case& c : {Case{"", Show::kEmptyName}, Case{"Nowhere", Show::kNotFound}, Case{" A", Show::kNotFound}}) {
    SCOPED_TRACE(c.topic);
    EXPECT_EQ(session_.ShowTopic(c.topic), c.result);
    EXPECT_EQ(session_.Requested(), c.topic);
    EXPECT_EQ(session_.ShownAs(), "A");
    EXPECT_EQ(History(), std::vector<std::string>({"A"}));
    EXPECT_EQ(session_.Lines()[1], "This is A.");
    EXPECT_EQ(session_.LeftCol(), 3);
  }
  session_.Close();
  EXPECT_EQ(session_.ShowTopic("B"), Show::kNotRegistered);
  EXPECT_EQ(session_.FilePath(), path_);  // kept for registering again
}

TEST_F(SessionTest, ShowingATopicClearsTheSelectionButKeepsItsText) {
  Open(kTopics);
  ASSERT_EQ(session_.ShowTopic("Contents"), Show::kShown);
  ASSERT_EQ(session_.SelectLink(false, {64, 17}), engine::HelpSession::LinkResult::kSelected);
  ASSERT_EQ(session_.LinkLine(), 1);
  ASSERT_EQ(session_.ShowTopic(session_.LinkText()), Show::kShown);
  EXPECT_EQ(session_.LinkLine(), 0);
  EXPECT_EQ(session_.LinkCol(), 0);
  EXPECT_EQ(session_.LinkText(), "A");  // Enter shows A once more
}

TEST_F(SessionTest, BackWalksDownTheHistoryOneEntryAPress) {
  Open(kTopics);
  for (const char* t : {"Contents", "A", "B"}) ASSERT_EQ(session_.ShowTopic(t), Show::kShown);
  EXPECT_EQ(session_.Back(), Show::kShown);
  EXPECT_EQ(session_.ShownAs(), "A");
  EXPECT_EQ(History(), std::vector<std::string>({"Contents", "A"}));
  EXPECT_EQ(session_.Back(), Show::kShown);
  EXPECT_EQ(History(), std::vector<std::string>({"Contents"}));
  EXPECT_EQ(session_.Back(), Show::kNoHistory);
  EXPECT_EQ(History(), std::vector<std::string>({"Contents"}));
}

TEST_F(SessionTest, ForwardRetracesTheBacksUntilANewTopicIsShown) {
  Open(kTopics);
  for (const char* t : {"Contents", "A", "B"}) ASSERT_EQ(session_.ShowTopic(t), Show::kShown);
  EXPECT_EQ(session_.ForwardCount(), 0);
  EXPECT_EQ(session_.Forward(), Show::kNoHistory);
  ASSERT_EQ(session_.Back(), Show::kShown);
  ASSERT_EQ(session_.Back(), Show::kShown);
  EXPECT_EQ(session_.ForwardCount(), 2);
  EXPECT_EQ(session_.Forward(), Show::kShown);
  EXPECT_EQ(session_.ShownAs(), "A");
  EXPECT_EQ(History(), std::vector<std::string>({"Contents", "A"}));
  EXPECT_EQ(session_.Forward(), Show::kShown);
  EXPECT_EQ(session_.ShownAs(), "B");
  EXPECT_EQ(History(), std::vector<std::string>({"Contents", "A", "B"}));
  EXPECT_EQ(session_.Forward(), Show::kNoHistory);
  // Back again, then a topic shown anew: the way forward is gone.
  ASSERT_EQ(session_.Back(), Show::kShown);
  EXPECT_EQ(session_.ForwardCount(), 1);
  ASSERT_EQ(session_.ShowTopic("Contents"), Show::kShown);
  EXPECT_EQ(session_.ForwardCount(), 0);
  EXPECT_EQ(session_.Forward(), Show::kNoHistory);
  EXPECT_EQ(History(), std::vector<std::string>({"Contents", "A", "Contents"}));
}

TEST_F(SessionTest, AFailedShowKeepsTheWayForwardAndAFailedForwardItsTopic) {
  Open(kTopics);
  for (const char* t : {"Contents", "A"}) ASSERT_EQ(session_.ShowTopic(t), Show::kShown);
  ASSERT_EQ(session_.Back(), Show::kShown);
  EXPECT_EQ(session_.ShowTopic("No such topic"), Show::kNotFound);
  EXPECT_EQ(session_.ForwardCount(), 1);
  std::filesystem::resize_file(path_, 0);  // A can no longer be read
  EXPECT_EQ(session_.Forward(), Show::kReadFailed);
  EXPECT_EQ(session_.ForwardCount(), 1);
}

TEST_F(SessionTest, AFailedBackKeepsTheShortenedHistory) {
  Open(kTopics);
  for (const char* t : {"Contents", "A"}) ASSERT_EQ(session_.ShowTopic(t), Show::kShown);
  std::filesystem::resize_file(path_, 0);  // Contents can no longer be read
  EXPECT_EQ(session_.Back(), Show::kReadFailed);
  EXPECT_EQ(session_.Requested(), "Contents");
  EXPECT_EQ(session_.HistoryCount(), 0);
}

TEST_F(SessionTest, TheHistoryKeepsTheLastFiftyTopics) {
  Open(kTopics);
  ASSERT_EQ(session_.ShowTopic("Contents"), Show::kShown);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(session_.ShowTopic(i % 2 ? "A" : "B"), Show::kShown);
  EXPECT_EQ(session_.HistoryCount(), engine::kHistoryMax);
  EXPECT_EQ(session_.History(1), "B");  // Contents, the oldest, was dropped
  EXPECT_EQ(session_.History(50), "A");
  ASSERT_EQ(session_.ShowTopic("A"), Show::kShown);  // the same topic twice: two entries
  EXPECT_EQ(session_.History(49), "A");
  EXPECT_EQ(session_.History(50), "A");
}

TEST_F(SessionTest, AClickFindsTheLinkUnderItsCell) {
  // Columns: "See " 1-4, marker 5, A 6, end 7, " and " 8-12, marker 13, B 14, end 15, "." 16.
  Open(kTopics);
  ASSERT_EQ(session_.ShowTopic("Contents"), Show::kShown);
  struct Case {
    const char* what;
    std::int64_t x, y;
    Click result;
    std::string text;  // LinkText afterwards
  };
  const Case cases[] = {
      {"on the link's text", 5, 0, Click::kLink, "A"},
      {"on its start marker", 4, 0, Click::kLink, "A"},
      {"on its end marker", 6, 0, Click::kLink, "A"},
      {"between two links", 8, 0, Click::kNoLink, ""},
      {"just right of the last end marker", 15, 0, Click::kNoLink, ""},
      {"on plain text before any link", 0, 0, Click::kNoLink, ""},
      {"the second link", 13, 0, Click::kLink, "B"},
      {"on a line without links", 2, 1, Click::kNoLink, ""},
      {"below the topic's last line: nothing, the selected link's text stays", 0, 2, Click::kNothing, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with the first link selected (LinkText "A").
    ASSERT_EQ(session_.ShowTopic("Contents"), Show::kShown);
    ASSERT_EQ(session_.SelectLink(false, {64, 17}), engine::HelpSession::LinkResult::kSelected);
    const std::int32_t line = session_.LinkLine(), col = session_.LinkCol();
    EXPECT_EQ(session_.LinkAt(c.x, c.y), c.result);
    EXPECT_EQ(session_.LinkText(), c.text);
    // A click never moves the selection.
    EXPECT_EQ(session_.LinkLine(), line);
    EXPECT_EQ(session_.LinkCol(), col);
  }
}

TEST_F(SessionTest, AClickBelowTheTopicLeavesLinkTextAlone) {
  Open(kTopics);
  ASSERT_EQ(session_.ShowTopic("Contents"), Show::kShown);
  ASSERT_EQ(session_.LinkAt(5, 0), Click::kLink);
  EXPECT_EQ(session_.LinkAt(0, 5), Click::kNothing);
  EXPECT_EQ(session_.LinkText(), "A");
}

TEST_F(SessionTest, ScrollingStopsAtTheLastLine) {
  Open(kTopics);
  ASSERT_EQ(session_.ShowTopic("B"), Show::kShown);
  EXPECT_TRUE(session_.ScrollTo(2, 40));
  EXPECT_EQ(session_.TopLine(), 2);
  EXPECT_EQ(session_.LeftCol(), 40);
  EXPECT_FALSE(session_.ScrollTo(3, 1));  // past line 2: nothing at all
  EXPECT_EQ(session_.TopLine(), 2);
  EXPECT_EQ(session_.LeftCol(), 40);
}

TEST_F(SessionTest, ATopicWithoutLinesHasItsFirstPage) {
  Open({{"Contents", {"body"}}, {"Empty", {}}});
  ASSERT_EQ(session_.ShowTopic("Empty"), Show::kShown);
  EXPECT_EQ(session_.LineCount(), 0);
  EXPECT_TRUE(session_.ScrollTo(1, 1));
  EXPECT_FALSE(session_.ScrollTo(2, 1));
}

TEST_F(SessionTest, AWindowsFirstPageIsBlank) {
  session_.StartPage();
  EXPECT_EQ(session_.LineCount(), 100);
  EXPECT_EQ(session_.Lines()[100], "");
  EXPECT_EQ(session_.TopLine(), 1);
  EXPECT_EQ(session_.LeftCol(), 1);
}

TEST_F(SessionTest, OpeningAFileEmptiesTheHistory) {
  Open(kTopics);
  ASSERT_EQ(session_.ShowTopic("A"), Show::kShown);
  Open(kTopics);
  EXPECT_EQ(session_.HistoryCount(), 0);
  EXPECT_EQ(session_.Open(path_ + ".missing", "other"), helpfile::HelpFile::Status::kNotFound);
  EXPECT_FALSE(session_.IsOpen());
  EXPECT_EQ(session_.FilePath(), path_);
}

}  // namespace
}  // namespace sessiontest
