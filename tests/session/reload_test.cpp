// SPDX-License-Identifier: MIT
// The help session registers a changed file again and keeps the user's place: the topic on
// display read anew (Contents when it is gone), the history of the topics still there, the page
// position within the new text's range, the selection where its link still is.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session_fixture.h"

namespace sessiontest {
namespace {

using Reload = engine::HelpSession::ReloadResult;

std::vector<std::string> Lines(const std::string& stem, int count) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) lines.push_back(stem + " line " + std::to_string(n) + " of the topic, long enough");
  return lines;
}

// B has 12 lines of 37 characters; its 7th holds a link to A.
std::vector<TopicText> Original() {
  std::vector<std::string> b = Lines("B", 12);
  b[6] =
      "Go on to \x11"
      "A\x10 from here.";
  return {{"Contents",
           {"See \x11"
            "B\x10."}},
          {"A", {"This is A."}},
          {"B", b}};
}

TEST(SessionReload, TheUsersPlaceIsKeptAsFarAsTheNewFileHasIt) {
  struct Case {
    const char* what;
    std::vector<TopicText> now;  // the file's topics after the change
    Reload result;
    std::string firstLine;  // of the topic on display
    std::vector<std::string> history;
    std::int32_t top, col, linkLine;
  };
  std::vector<TopicText> grown = Original();
  grown.push_back({"Added", {"new"}});
  std::vector<TopicText> shorter = Original();
  shorter[2].lines.resize(6);  // the link's line is gone with the rest
  std::vector<TopicText> narrow = Original();
  narrow[2].lines = {"b1",
                     "b2",
                     "b3",
                     "b4",
                     "b5",
                     "b6",
                     "Go \x11"
                     "A\x10",
                     "b8",
                     "b9",
                     "b10",
                     "b11",
                     "b12"};
  std::vector<TopicText> linkMoved = Original();
  linkMoved[2].lines[6] = "No link here now.";
  std::vector<TopicText> withoutB = {Original()[0], Original()[1]};
  std::vector<TopicText> withoutContents = {Original()[1], Original()[2]};
  std::vector<TopicText> onlyA = {Original()[1]};
  const Case cases[] = {
      {"grown: a topic added at the end",
       grown,
       Reload::kKept,
       "B line 1 of the topic, long enough",
       {"Contents", "A", "B"},
       5,
       3,
       7},
      {"the topic cut short: the page goes up to show its end",
       shorter,
       Reload::kKept,
       "B line 1 of the topic, long enough",
       {"Contents", "A", "B"},
       3,
       3,
       0},
      {"its lines made short: the page goes back to the left, the link moved",
       narrow,
       Reload::kKept,
       "b1",
       {"Contents", "A", "B"},
       5,
       1,
       0},
      {"the link rewritten away: nothing is selected",
       linkMoved,
       Reload::kKept,
       "B line 1 of the topic, long enough",
       {"Contents", "A", "B"},
       5,
       3,
       0},
      {"the topic gone: Contents from its start",
       withoutB,
       Reload::kTopicGone,
       "See \x11"
       "B\x10.",
       {"Contents", "A", "Contents"},
       1,
       1,
       0},
      {"Contents gone from the history",
       withoutContents,
       Reload::kKept,
       "B line 1 of the topic, long enough",
       {"A", "B"},
       5,
       3,
       7},
      {"neither the topic nor Contents: the file's first topic",
       onlyA,
       Reload::kTopicGone,
       "This is A.",
       {"A"},
       1,
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testutil::TempDir dir;
    const std::string path = dir.Write("HELP.TXT", HelpBytes(Original()));
    engine::HelpSession session;
    ASSERT_EQ(session.Open(path, path), helpfile::HelpFile::Status::kOk);
    for (const char* t : {"Contents", "A", "B"})
      ASSERT_EQ(session.ShowTopic(t), engine::HelpSession::ShowResult::kShown);
    const engine::PageSize page = {20, 4};
    // The link on line 7, then the page moved to line 5, column 3.
    ASSERT_EQ(session.SelectLink(false, page), engine::HelpSession::LinkResult::kSelected);
    ASSERT_EQ(session.LinkLine(), 7);
    ASSERT_TRUE(session.ScrollTo(5, 3));
    EXPECT_FALSE(session.FileChanged());

    const std::string fresh = dir.Write("HELP.NEW", HelpBytes(c.now));
    std::filesystem::rename(fresh, path);  // another file under the name: another inode
    EXPECT_TRUE(session.FileChanged());
    EXPECT_EQ(session.Reload(page), c.result);
    EXPECT_FALSE(session.FileChanged()) << "the new file is the registered one";
    EXPECT_EQ(session.Lines()[1], c.firstLine);
    std::vector<std::string> history;
    for (int k = 1; k <= session.HistoryCount(); ++k) history.push_back(session.History(k));
    EXPECT_EQ(history, c.history);
    EXPECT_EQ(session.TopLine(), c.top);
    EXPECT_EQ(session.LeftCol(), c.col);
    EXPECT_EQ(session.LinkLine(), c.linkLine);
    EXPECT_EQ(session.ShowTopic("Added"),
              c.now.size() == 4 ? engine::HelpSession::ShowResult::kShown : engine::HelpSession::ShowResult::kNotFound);
  }
}

TEST(SessionReload, WhatCountsAsAChange) {
  struct Case {
    const char* what;
    void (*change)(const std::string& path);
    bool changed;
  };
  const Case cases[] = {
      {"nothing", [](const std::string&) {}, false},
      {"cut short in place", [](const std::string& p) { std::filesystem::resize_file(p, 12); }, true},
      {"grown in place", [](const std::string& p) { std::ofstream(p, std::ios::app) << "more\r\n"; }, true},
      {"rewritten, the same size, saved a moment later",
       [](const std::string& p) {
         std::string bytes = HelpBytes(Original());
         bytes[bytes.find("This is A")] = 't';
         std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
         std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(1));
       },
       true},
      {"removed: the open file still reads", [](const std::string& p) { std::filesystem::remove(p); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testutil::TempDir dir;
    const std::string path = dir.Write("HELP.TXT", HelpBytes(Original()));
    engine::HelpSession session;
    ASSERT_EQ(session.Open(path, path), helpfile::HelpFile::Status::kOk);
    c.change(path);
    EXPECT_EQ(session.FileChanged(), c.changed);
  }
}

// A file that can no longer be read: closed (the viewer then ends its window), or, for a watched
// file that may be invalid for a moment, kept with everything shown from it until a good
// version comes.
TEST(SessionReload, AFileThatCanNoLongerBeReadIsClosedOrKeptAsAsked) {
  using Status = helpfile::HelpFile::Status;
  using OnFailure = engine::HelpSession::OnFailure;
  struct Case {
    const char* what;
    void (*change)(const std::string& path);
    Status why;
  };
  const Case cases[] = {
      {"emptied", [](const std::string& p) { std::filesystem::resize_file(p, 0); }, Status::kNoTopics},
      {"no topic left", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "just text\r\n"; },
       Status::kNoTopics},
      {"a directory in its place",
       [](const std::string& p) {
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
       },
       Status::kNotFound},
  };
  for (OnFailure onFailure : {OnFailure::kClose, OnFailure::kKeep}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (onFailure == OnFailure::kKeep ? ", kept" : ", closed"));
      testutil::TempDir dir;
      const std::string path = dir.Write("HELP.TXT", HelpBytes(Original()));
      engine::HelpSession session;
      ASSERT_EQ(session.Open(path, path), Status::kOk);
      ASSERT_EQ(session.ShowTopic("Contents"), engine::HelpSession::ShowResult::kShown);
      ASSERT_EQ(session.ShowTopic("B"), engine::HelpSession::ShowResult::kShown);
      ASSERT_TRUE(session.ScrollTo(5, 3));
      c.change(path);
      ASSERT_TRUE(session.FileChanged());
      Status why = Status::kOk;
      EXPECT_EQ(session.Reload({20, 4}, onFailure, &why), Reload::kUnreadable);
      EXPECT_EQ(why, c.why);
      if (onFailure == OnFailure::kClose) {
        EXPECT_FALSE(session.IsOpen());
        continue;
      }
      EXPECT_TRUE(session.IsOpen());
      EXPECT_EQ(session.ShownAs(), "B");
      EXPECT_EQ(session.Lines()[1], "B line 1 of the topic, long enough");
      EXPECT_EQ(session.TopLine(), 5);
      EXPECT_EQ(session.LeftCol(), 3);
      EXPECT_EQ(session.HistoryCount(), 2);
      EXPECT_TRUE(session.FileChanged()) << "the next look tries again";
      // The next good version is taken where the user was.
      std::filesystem::remove_all(path);
      std::vector<TopicText> good = Original();
      good[2].lines[0] = "B LINE 1 of the topic, long enough";
      dir.Write("HELP.TXT", HelpBytes(good));
      EXPECT_EQ(session.Reload({20, 4}, onFailure, &why), Reload::kKept);
      EXPECT_EQ(session.Lines()[1], "B LINE 1 of the topic, long enough");
      EXPECT_EQ(session.TopLine(), 5);
      EXPECT_EQ(session.LeftCol(), 3);
      EXPECT_EQ(session.HistoryCount(), 2);
      EXPECT_FALSE(session.FileChanged());
    }
  }
}

// What was taken of the index stays as it was whatever the session registers after it: a reload
// shares a new index of a later generation, a failed one none. The page find's current match
// stays only where the new text still has it.
TEST(SessionReload, AnIndexHeldStaysAsItWasAndTheCurrentMatchOnlyWhereItStillIs) {
  struct Case {
    const char* what;
    std::vector<std::string> b;  // B's lines after the change (none: B is gone)
    engine::HelpSession::FindMatch match;
  };
  std::vector<std::string> moved = Lines("B", 12);
  moved[4] = "the word is elsewhere now";
  const Case cases[] = {
      {"B as it was", Lines("B", 12), {5, 3, 4}},
      {"the match's line changed", moved, {}},
      {"B gone", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testutil::TempDir dir;
    const std::string path = dir.Write("HELP.TXT", HelpBytes(Original()));
    engine::HelpSession session;
    ASSERT_EQ(session.Open(path, path), helpfile::HelpFile::Status::kOk);
    ASSERT_EQ(session.ShowTopic("B"), engine::HelpSession::ShowResult::kShown);
    helpfile::PatternOptions options;
    session.SetFindPattern(
        std::make_shared<const helpfile::TextPattern>(helpfile::TextPattern::Compile("line", options)));
    ASSERT_EQ(session.FindFrom(5, 1, false, {80, 4}), engine::HelpSession::FindResult::kFound);
    ASSERT_EQ(session.CurrentMatch(), (engine::HelpSession::FindMatch{5, 3, 4}));
    const helpfile::SharedTopicIndex held = session.SharedIndex();

    std::vector<TopicText> now = Original();
    if (c.b.empty()) {
      now.pop_back();
    } else {
      now[2].lines = c.b;
    }
    now.push_back({"Added", {"new"}});
    std::filesystem::remove(path);
    dir.Write("HELP.TXT", HelpBytes(now));
    ASSERT_NE(session.Reload({80, 4}), Reload::kUnreadable);
    EXPECT_EQ(session.CurrentMatch(), c.match);

    EXPECT_GT(session.IndexGeneration(), held.generation);
    EXPECT_NE(session.SharedIndex().index, held.index);
    ASSERT_EQ(held->TopicNames.size(), 4u) << "the index held is the one of before";
    EXPECT_EQ(held->TopicNames[3], "B");
    EXPECT_EQ(held->Find("Added"), 0);
    EXPECT_NE(session.Index().Find("Added"), 0);

    // A version that cannot be read shares nothing new.
    const std::uint64_t generation = session.IndexGeneration();
    std::filesystem::resize_file(path, 0);
    EXPECT_EQ(session.Reload({80, 4}, engine::HelpSession::OnFailure::kKeep), Reload::kUnreadable);
    EXPECT_EQ(session.IndexGeneration(), generation);
  }
}

// The encoding named at registration holds for every version of the file the session reads
// again; without one, each version's start tells its own.
TEST(SessionReload, TheEncodingNamedAtRegistrationHoldsOnReload) {
  const std::string utf8 = ".TOPIC:\r\n\xC3\xA9t\xC3\xA9\r\nsummer\r\n";  // été
  const std::string cp437 = ".TOPIC:\r\n\x82t\x82\r\nsummer\r\n";         // été in code page 437
  using charset::Encoding;
  const struct {
    const char* what;
    std::optional<Encoding> named;
    const std::string& first;
    const std::string& then;
    Encoding before, after;
  } cases[] = {
      {"named UTF-8, then a file that reads as code page 437", Encoding::kUtf8, utf8, cp437, Encoding::kUtf8,
       Encoding::kUtf8},
      {"named code page 437, then a UTF-8 file", Encoding::kCp437, cp437, utf8, Encoding::kCp437, Encoding::kCp437},
      {"none named: each version tells", std::nullopt, utf8, cp437, Encoding::kUtf8, Encoding::kCp437},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testutil::TempDir dir;
    const std::string path = dir.Write("HELP.TXT", c.first);
    engine::HelpSession session;
    ASSERT_EQ(session.Open(path, path, c.named), helpfile::HelpFile::Status::kOk);
    EXPECT_EQ(session.Index().encoding, c.before);
    const std::string fresh = dir.Write("HELP.NEW", c.then);
    std::filesystem::rename(fresh, path);
    ASSERT_TRUE(session.FileChanged());
    EXPECT_NE(session.Reload({20, 4}), engine::HelpSession::ReloadResult::kUnreadable);
    EXPECT_EQ(session.Index().encoding, c.after);
  }
}

}  // namespace
}  // namespace sessiontest
