// SPDX-License-Identifier: MIT
// The reading state kept between runs: its text parsed and formatted (a table of good, damaged
// and foreign texts), its limits, the directory and file names, the file written whole and read
// back, and the session resumed from a history.

#include "session/reading_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/temp_dir.h"
#include "session_fixture.h"

namespace {

using engine::ReadingPlace;
using engine::ReadingState;

// The help file the states belong to. A state's second line names its file, and parsing refuses a
// state that names another one.
constexpr const char* kPath = "/usr/share/zavo/ZAVO1.TXT";

// For a good text only its acceptance is checked here; that the values survive is left to the
// round trip below.
struct ParseCase {
  const char* what;
  std::string text;
  bool ok;
  std::string problem;  // when not ok, a part of the reason
};

TEST(ReadingStateText, ParsesGoodTextsAndRefusesDamagedAndForeignOnes) {
  const std::string head = std::string("zavo-reading-state 1\nfile ") + kPath + "\n";
  const ParseCase cases[] = {
      {"place, history, forward and marks",
       head + "line 12\nhistory Contents\nhistory Keys\nforward Printing\nmark 40 Keys\nmark 3 Contents\n", true, ""},
      {"marks only", head + "mark 7 Keys\n", true, ""},
      {"nothing but the file", head, true, ""},
      {"the first topic's empty name", head + "line 2\nhistory \n", true, ""},
      {"a name with spaces and UTF-8", head + "history Zeichensätze und Tasten\n", true, ""},
      {"another help file", "zavo-reading-state 1\nfile /elsewhere/ZAVO1.TXT\nline 3\nhistory Keys\n", false,
       "another help file"},
      {"another version", "zavo-reading-state 2\nfile " + std::string(kPath) + "\n", false, "version"},
      {"no version line", "file " + std::string(kPath) + "\n", false, "version"},
      {"empty", "", false, "cut short"},
      {"cut short in a line", head + "history Con", false, "damaged"},
      {"a line that is not a number", head + "line twelve\nhistory Keys\n", false, "line 3"},
      {"line 0", head + "line 0\nhistory Keys\n", false, "line 3"},
      {"a number too large", head + "line 99999999999\nhistory Keys\n", false, "line 3"},
      {"two line numbers", head + "line 1\nline 2\nhistory Keys\n", false, "line 4"},
      {"an unknown key", head + "colour blue\n", false, "line 3"},
      {"a mark without a topic", head + "mark 3\n", false, "line 3"},
      {"a mark without a line", head + "mark Keys\n", false, "line 3"},
      {"the file line missing", "zavo-reading-state 1\nhistory Keys\n", false, "line 2"},
      {"binary garbage", std::string("zavo-reading-state 1\nfile ") + kPath + "\n\x01\x02\x03\n", false, "line 3"},
      {"far too large", head + std::string(100 * 1024, 'x') + "\n", false, "too large"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::ParsedReadingState parsed = engine::ParseReadingState(c.text, kPath);
    // The reason is printed on a mismatch, so a good text wrongly refused shows why.
    EXPECT_EQ(parsed.state.has_value(), c.ok) << parsed.problem;
    if (!c.ok) {
      EXPECT_NE(parsed.problem.find(c.problem), std::string::npos) << parsed.problem;
    }
  }
}

TEST(ReadingStateText, ReadsWhatItWrites) {
  // In order: history, forward, line, marks. A history holding one empty name is not an empty
  // history: the name stands for the first topic and has to come back as an entry.
  const ReadingState states[] = {
      {{"Contents", "Keys"}, {"Printing", "Search"}, 12, {{"Keys", 40}, {"Contents", 3}}},
      {{}, {}, 1, {{"Keys", 7}}},
      {{""}, {}, 5, {}},
      {{"Zeichensätze und Tasten"}, {}, 2, {{"Zeichensätze und Tasten", 9}}},
  };
  for (const ReadingState& state : states) {
    const std::string text = engine::FormatReadingState(state, kPath);
    SCOPED_TRACE(text);
    const engine::ParsedReadingState parsed = engine::ParseReadingState(text, kPath);
    ASSERT_TRUE(parsed.state) << parsed.problem;
    // The whole state is compared, so a field added to it has to be written and parsed too,
    // provided its comparison covers the field.
    EXPECT_EQ(*parsed.state, state);
  }
}

// Pins the text itself, which a round trip can't: a change made to both the writer and the parser
// would still pass there. A mark's line number comes before its name, since a name may hold spaces
// and runs to the end of the line.
TEST(ReadingStateText, TheLinesAreWhatTheFormatSays) {
  const ReadingState state{{"Contents", "Keys"}, {"Printing"}, 12, {{"Keys", 40}}};
  EXPECT_EQ(engine::FormatReadingState(state, kPath),
            "zavo-reading-state 1\nfile /usr/share/zavo/ZAVO1.TXT\nline 12\nhistory Contents\nhistory Keys\n"
            "forward Printing\nmark 40 Keys\n");
}

TEST(ReadingStateText, StaysAFewKilobytesWhateverIsKept) {
  ReadingState state;
  // The longest name that is still kept.
  const std::string longName(engine::kStateNameMax, 'n');
  for (int k = 0; k < 500; ++k) {
    // The last three characters become a number, 100 for k = 0 up to 599 for k = 499, so the names
    // stay at the full length and differ from each other. That lets the check below tell which
    // entries were kept.
    state.history.push_back(longName.substr(0, longName.size() - 3) + std::to_string(k % 1000 + 100));
    state.forward.push_back(longName);
    state.marks.push_back({longName, k + 1});
  }
  state.history.push_back(std::string(500, 'x'));  // too long a name is not kept
  state.history.push_back("two\nlines");           // nor one that would break the format
  // The path takes 4001 characters of the 8 KiB, so the lists have to fit in what remains.
  const std::string path = "/" + std::string(4000, 'p');
  const std::string text = engine::FormatReadingState(state, path);
  EXPECT_LE(text.size(), 8u * 1024u);
  const engine::ParsedReadingState parsed = engine::ParseReadingState(text, path);
  ASSERT_TRUE(parsed.state) << parsed.problem;
  // The limit is filled exactly: the two names that can't be kept don't use up places in it.
  EXPECT_EQ(parsed.state->history.size(), engine::kStateHistoryMax);
  EXPECT_EQ(parsed.state->history.back(), state.history[499]);  // the newest kept, the unkeepable left out
  EXPECT_EQ(parsed.state->forward.size(), engine::kStateForwardMax);
  ASSERT_EQ(parsed.state->marks.size(), engine::kStateMarksMax);
  EXPECT_EQ(parsed.state->marks.back().line, 500);
}

// A state home that is missing, empty or relative gives way to .local/state under the home
// directory; with neither there is no directory, told by an empty string.
TEST(ReadingStateFiles, DirectoryAndNameFollowTheUsersStateHome) {
  EXPECT_EQ(engine::ReadingStateDirectory("/x/state", "/home/u"), "/x/state/zavo");
  EXPECT_EQ(engine::ReadingStateDirectory(nullptr, "/home/u"), "/home/u/.local/state/zavo");
  EXPECT_EQ(engine::ReadingStateDirectory("relative", "/home/u"), "/home/u/.local/state/zavo");
  EXPECT_EQ(engine::ReadingStateDirectory("", "/home/u"), "/home/u/.local/state/zavo");
  EXPECT_EQ(engine::ReadingStateDirectory(nullptr, nullptr), "");
  const std::string a = engine::ReadingStateFileName("/a/ZAVO1.TXT");
  const std::string b = engine::ReadingStateFileName("/b/ZAVO1.TXT");
  EXPECT_TRUE(a.starts_with("ZAVO1.TXT-")) << a;
  // Two help files may have the same base name, so the rest of the name has to depend on the whole
  // path, and in the same way at each call, or a later run wouldn't find its state.
  EXPECT_NE(a, b);
  EXPECT_EQ(a, engine::ReadingStateFileName("/a/ZAVO1.TXT"));
  const std::string odd = engine::ReadingStateFileName("/a/we ird/na me;$(x).txt");
  // Characters special to a shell, spaces and slashes must not reach the name; a slash would also
  // make it a path into another directory.
  EXPECT_EQ(odd.find_first_of(" ;$()/"), std::string::npos) << odd;
}

TEST(ReadingStateFiles, SavedWholeAndLoadedBack) {
  testutil::TempDir tmp;
  // None of these three directories exists yet, so Save has to create them all.
  const std::string dir = (tmp.path() / "deep" / "state" / "zavo").string();
  engine::ReadingStateFile file(dir, kPath);
  std::string warning;
  file.Load(warning);
  EXPECT_FALSE(file.Loaded());
  EXPECT_EQ(warning, "");  // none yet is no fault
  const ReadingState state{{"Contents", "Keys"}, {}, 4, {{"Keys", 2}}};
  ASSERT_TRUE(file.Save(state)) << file.Error();
  EXPECT_TRUE(file.Written());
  // The directory holds the file and nothing left over from writing it.
  std::size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    ++entries;
    EXPECT_EQ(e.path().string(), file.Path());
  }
  // A second entry would be a temporary file left behind by the writing.
  EXPECT_EQ(entries, 1u);
  // A second object has nothing in memory, so what it loads must come from the disk.
  engine::ReadingStateFile again(dir, kPath);
  again.Load(warning);
  ASSERT_TRUE(again.Loaded());
  EXPECT_EQ(*again.Loaded(), state);
  EXPECT_EQ(warning, "");
}

TEST(ReadingStateFiles, ADamagedFileIsNotUsedAndSaysSoInOneLine) {
  testutil::TempDir tmp;
  engine::ReadingStateFile file(tmp.path().string(), kPath);
  // The text is well formed and lies under the name that belongs to kPath, but its file line names
  // another path. The name alone is therefore not enough for a state to be taken.
  tmp.Write(engine::ReadingStateFileName(kPath), "zavo-reading-state 1\nfile /other/ZAVO1.TXT\nline 3\n");
  std::string warning;
  file.Load(warning);
  EXPECT_FALSE(file.Loaded());
  EXPECT_NE(warning.find(file.Path()), std::string::npos) << warning;
  EXPECT_NE(warning.find("another help file"), std::string::npos) << warning;
  EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
}

TEST(ReadingStateFiles, AnUnwritableDirectoryIsAFailureWithItsReason) {
  // A file where the directory should be: unwritable for root too, who writes whatever the modes.
  testutil::TempDir tmp;
  const std::string blocker = tmp.Write("zavo", "a file, not a directory");
  // The path leads through a regular file, so creating the directory fails with "Not a directory",
  // the system's reason expected in the error below.
  engine::ReadingStateFile file(blocker + "/deeper", kPath);
  EXPECT_FALSE(file.Save(ReadingState{{"Contents"}, {}, 1, {}}));
  EXPECT_NE(file.Error().find("cannot keep the reading state"), std::string::npos) << file.Error();
  EXPECT_NE(file.Error().find("Not a directory"), std::string::npos) << file.Error();
  EXPECT_FALSE(file.Written());
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ResumeTest : public sessiontest::SessionTest {};

// Names are matched without regard to case and come back in the file's own spelling: "contents"
// returns as "Contents". Topics that are gone drop out of both lists, the last one left in the
// history is shown, and Back then works as if the user had walked there.
TEST_F(ResumeTest, HistoryAndForwardComeBackWithoutTheTopicsGone) {
  Open({{"Contents", {"a"}}, {"Keys", {"b"}}, {"Printing", {"c"}}, {"Search", {"d"}}});
  ASSERT_EQ(session_.Resume({"contents", "Gone", "Keys", "Printing"}, {"Search", "Gone too"}),
            engine::HelpSession::ShowResult::kShown);
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "Keys", "Printing"}));
  EXPECT_EQ(session_.ShownAs(), "Printing");
  ASSERT_EQ(session_.ForwardCount(), 1);
  EXPECT_EQ(session_.ForwardEntry(1), "Search");
  ASSERT_EQ(session_.Back(), engine::HelpSession::ShowResult::kShown);
  EXPECT_EQ(session_.ShownAs(), "Keys");
}

// Contents does exist, but only in the forward list. Without a topic left in the history there is
// nothing to show, so the forward list isn't taken either and Keys stays on display.
TEST_F(ResumeTest, NothingLeftChangesNothing) {
  Open({{"Contents", {"a"}}, {"Keys", {"b"}}});
  ASSERT_EQ(session_.ShowTopic("Keys"), engine::HelpSession::ShowResult::kShown);
  EXPECT_EQ(session_.Resume({"Gone"}, {"Contents"}), engine::HelpSession::ShowResult::kNotFound);
  EXPECT_EQ(History(), std::vector<std::string>{"Keys"});
  EXPECT_EQ(session_.ForwardCount(), 0);
}

}  // namespace
