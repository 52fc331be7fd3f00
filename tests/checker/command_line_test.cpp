// SPDX-License-Identifier: MIT
// zavocheck as its users call it: the lines it prints for each file, its summary line, its
// options and its exit status.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "charset/encoding.h"
#include "checker/zavocheck_cli.h"
#include "fixture.h"

namespace {

using checker_test::Lines;
using checker_test::TempDir;

// Runs the zavocheck command line inside the test process and compares its exit status, standard
// output and error output with exact expected text. Each test writes small help files to a
// temporary directory, passes arguments to Zavocheck, which calls ZavocheckMain with string
// streams, and checks the Outcome it returns. Most of the cases sit in tables of arguments and
// expected results, so a change to the wording of a message has to be made here too. Expected
// positions are file:line:column, counted from 1.
struct Outcome {
  int Status;
  std::string Out;
  std::string Err;
};

// The arguments go in without a program name, so an empty list stands for the command typed alone.
// The streams are local to the call, so nothing printed by one run shows up in the next.
Outcome Zavocheck(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = checker::ZavocheckMain(args, out, err);
  return {status, out.str(), err.str()};
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// directory and freshly written files.
class ZavocheckCommand : public ::testing::Test {
 protected:
  // Must stay the first member: the ones below are initialized in the order of declaration and use
  // it to write their files.
  TempDir dir_;
  std::string clean_ =
      dir_.Write("CLEAN.TXT", Lines({".TOPIC:", "Contents", "◄Intro►", ".TOPIC:", "Intro", "◄Contents►"}));
  // The link starts after the four characters of "See ", which is why its error is expected at
  // 3:5.
  std::string broken_ = dir_.Write("BROKEN.TXT", Lines({".TOPIC:", "Contents", "See ◄Nowhere►."}));
  std::string lonely_ = dir_.Write("LONELY.TXT", Lines({".TOPIC:", "Contents", "x", ".TOPIC:", "Colophon", "y"}));
  // Only a path: the file is never written, so opening it fails.
  std::string missing_ = (dir_.path() / "MISSING.TXT").string();
};

TEST_F(ZavocheckCommand, ExitStatusAndOutputPerCase) {
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Out;
    std::string Err;
  };
  // Status 0 means no errors, 1 means errors were found, or warnings under --werror, and 2 means
  // that a file or an argument could not be used. With --werror the finding is still printed and
  // counted as a warning; only the status changes. --search-only takes its name after "=" or as
  // the next argument, and matches without regard to case. A bad option ends the run before any
  // file is checked, while a missing file does not stop the others.
  const std::vector<Case> cases = {
      {{clean_}, 0, clean_ + ": 2 topics, 2 links, 0 errors, 0 warnings\n", ""},
      {{broken_},
       1,
       broken_ + ":3:5: error: link to 'Nowhere', which is not a topic of this file\n" + broken_ +
           ": 1 topic, 1 link, 1 error, 0 warnings\n",
       ""},
      {{lonely_},
       0,
       lonely_ +
           ":5:1: warning: topic 'Colophon' is not reached by any link from Contents: only the Search list finds it\n" +
           lonely_ + ": 2 topics, 0 links, 0 errors, 1 warning\n",
       ""},
      {{"--werror", lonely_},
       1,
       lonely_ +
           ":5:1: warning: topic 'Colophon' is not reached by any link from Contents: only the Search list finds it\n" +
           lonely_ + ": 2 topics, 0 links, 0 errors, 1 warning\n",
       ""},
      {{"--werror", "--search-only=Colophon", lonely_}, 0, lonely_ + ": 2 topics, 0 links, 0 errors, 0 warnings\n", ""},
      {{"--search-only", "colophon", "--werror", lonely_},
       0,
       lonely_ + ": 2 topics, 0 links, 0 errors, 0 warnings\n",
       ""},
      {{missing_}, 2, "", "zavocheck: " + missing_ + ": No such file or directory\n"},
      {{dir_.path().string()}, 2, "", "zavocheck: " + dir_.path().string() + ": Is a directory\n"},
      // Every file is checked; the worst outcome decides.
      {{missing_, clean_},
       2,
       clean_ + ": 2 topics, 2 links, 0 errors, 0 warnings\n",
       "zavocheck: " + missing_ + ": No such file or directory\n"},
      {{broken_, clean_},
       1,
       broken_ + ":3:5: error: link to 'Nowhere', which is not a topic of this file\n" + broken_ +
           ": 1 topic, 1 link, 1 error, 0 warnings\n" + clean_ + ": 2 topics, 2 links, 0 errors, 0 warnings\n",
       ""},
      // A search-only name only one of the files has is fine; one that none has is a mistake.
      {{"--search-only=Colophon", clean_, lonely_},
       0,
       clean_ + ": 2 topics, 2 links, 0 errors, 0 warnings\n" + lonely_ + ": 2 topics, 0 links, 0 errors, 0 warnings\n",
       ""},
      {{"--search-only=Colofon", clean_},
       2,
       clean_ + ": 2 topics, 2 links, 0 errors, 0 warnings\n",
       "zavocheck: --search-only: no topic named 'Colofon' in the files checked\n"},
      {{}, 2, "", "zavocheck: no file to check (see --help)\n"},
      {{"--werror"}, 2, "", "zavocheck: no file to check (see --help)\n"},
      {{"-x", clean_}, 2, "", "zavocheck: unknown option '-x' (see --help)\n"},
      {{"--search-only"}, 2, "", "zavocheck: option '--search-only' needs an argument (see --help)\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.Args) shown += " " + a;
    // Adds the command line to the report of a failed check, as all cases share the same three
    // comparisons.
    SCOPED_TRACE("zavocheck" + shown);
    Outcome r = Zavocheck(c.Args);
    EXPECT_EQ(r.Status, c.Status);
    EXPECT_EQ(r.Out, c.Out);
    EXPECT_EQ(r.Err, c.Err);
  }
}

// The options of the deeper checks: the cap on findings, kinds of warnings off or made errors,
// the page's width and the JSON form.
TEST_F(ZavocheckCommand, OptionsPerCase) {
  // Three broken links on one line. Each takes three columns and a space follows, so they start at
  // columns 1, 5 and 9.
  std::string many = dir_.Write("MANY.TXT", Lines({".TOPIC:", "Contents", "◄a► ◄b► ◄c►"}));
  // Fifty columns: too wide for --width=40, and not reported when no width is given.
  std::string wide = dir_.Write("WIDE.TXT", Lines({".TOPIC:", "Contents", std::string(50, 'w')}));
  // The misspelt link is close enough to Intro to bring a suggestion, and its quote has to be
  // escaped in JSON. As it was the only way to Intro, that topic is unreached too, which the case
  // using this file turns off.
  std::string near =
      dir_.Write("NEAR.TXT", Lines({".TOPIC:", "Contents", "◄Intor\"►", ".TOPIC:", "Intro", "◄Contents►"}));
  auto broken = [&](const char* column, const char* name) {
    return many + ":3:" + column + ": error: link to '" + name + "', which is not a topic of this file\n";
  };
  // The summary counts all three errors even when --max-errors shows fewer.
  const std::string manySummary = many + ": 1 topic, 3 links, 3 errors, 0 warnings\n";
  // UTF-8 with a link to a topic whose name folds alike, and a bidirectional override in a
  // broken link's name, which the message shows as a stand-in.
  std::string utf8 = dir_.Write(
      "UTF8.TXT", std::string(".TOPIC:\r\nContents\r\nÀ ◄ÉTÉ► ◄x\u202Ey►\r\n") + ".TOPIC:\r\nété\r\n◄Contents►\r\n");
  // Columns count characters, not bytes: À and a space take 1 and 2, ◄ÉTÉ► takes 3 to 7, a space
  // 8, so the second link is at 9. In bytes it would be further right.
  const std::string utf8Broken = utf8 + ":3:9: error: link to 'x\uFFFDy', which is not a topic of this file\n";
  // ÉTÉ finds the topic été, so only one of the three links is an error and no topic is unreached.
  const std::string utf8Summary = utf8 + ": 2 topics, 3 links, 1 error, 0 warnings\n";
  // Column 41 is the first one past a page of 40 columns.
  const std::string wideWarning =
      wide +
      ":3:41: warning: line is 50 columns wide, wider than the page's 40: the rest is seen only by scrolling "
      "right\n";
  const std::string lonelyWarning =
      lonely_ +
      ":5:1: warning: topic 'Colophon' is not reached by any link from Contents: only the Search list finds it\n";
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Out;
    std::string Err;
  };
  // With --max-errors=2, three findings give two lines and "1 more finding"; a cap of 3 hides
  // nothing, so there is no notice, and 0 means no cap. -W takes its value joined or as the next
  // argument. Of two settings for one kind the later wins, but "error" does not bring back a kind
  // turned off before it. In JSON form only the findings go to standard output; notices and
  // summaries move to the error output, so that each line of standard output is one object.
  const std::vector<Case> cases = {
      {{"--max-errors=2", many},
       1,
       broken("1", "a") + broken("5", "b") + many + ": 1 more finding not shown (--max-errors=2)\n" + manySummary,
       ""},
      {{"--max-errors", "1", many},
       1,
       broken("1", "a") + many + ": 2 more findings not shown (--max-errors=1)\n" + manySummary,
       ""},
      {{"--max-errors=0", many}, 1, broken("1", "a") + broken("5", "b") + broken("9", "c") + manySummary, ""},
      {{"--max-errors=3", many}, 1, broken("1", "a") + broken("5", "b") + broken("9", "c") + manySummary, ""},
      {{"--max-errors=-1", many}, 2, "", "zavocheck: --max-errors: '-1' is not a number of 0 or more\n"},
      {{"--max-errors"}, 2, "", "zavocheck: option '--max-errors' needs an argument (see --help)\n"},
      {{wide}, 0, wide + ": 1 topic, 0 links, 0 errors, 0 warnings\n", ""},
      {{"--width=40", wide}, 0, wideWarning + wide + ": 1 topic, 0 links, 0 errors, 1 warning\n", ""},
      {{"--width", "40", "-W", "error", wide}, 1, wideWarning + wide + ": 1 topic, 0 links, 0 errors, 1 warning\n", ""},
      {{"--width=40", "-Werror", wide}, 1, wideWarning + wide + ": 1 topic, 0 links, 0 errors, 1 warning\n", ""},
      {{"--width=40", "-W", "no-wide-line", "-W", "error", wide},
       0,
       wide + ": 1 topic, 0 links, 0 errors, 0 warnings\n",
       ""},
      {{"--width=40", "-Wno-wide-line", "-Wwide-line", wide},
       0,
       wideWarning + wide + ": 1 topic, 0 links, 0 errors, 1 warning\n",
       ""},
      {{"--width=0", wide}, 2, "", "zavocheck: --width: '0' is not a number of columns of at least 1\n"},
      {{"--width=4x", wide}, 2, "", "zavocheck: --width: '4x' is not a number of columns of at least 1\n"},
      {{"-W", "no-unreached", "-W", "error", lonely_}, 0, lonely_ + ": 2 topics, 0 links, 0 errors, 0 warnings\n", ""},
      {{"-W", "error", lonely_}, 1, lonelyWarning + lonely_ + ": 2 topics, 0 links, 0 errors, 1 warning\n", ""},
      {{"-W", "no-broken-link", broken_},
       2,
       "",
       "zavocheck: -W: 'broken-link' is an error, which cannot be turned off\n"},
      {{"-W", "no-such-kind", clean_}, 2, "", "zavocheck: -W: no kind of warning named 'such-kind' (see --help)\n"},
      {{"-W"}, 2, "", "zavocheck: option '-W' needs an argument (see --help)\n"},
      {{"--format=json", broken_},
       1,
       "{\"file\":\"" + broken_ +
           "\",\"line\":3,\"column\":5,\"severity\":\"error\",\"kind\":\"broken-link\",\"message\":\"link to "
           "'Nowhere', which is not a topic of this file\",\"suggestion\":null}\n",
       broken_ + ": 1 topic, 1 link, 1 error, 0 warnings\n"},
      {{"--format", "json", "-W", "no-unreached", near},
       1,
       "{\"file\":\"" + near +
           "\",\"line\":3,\"column\":1,\"severity\":\"error\",\"kind\":\"broken-link\",\"message\":\"link to "
           "'Intor\\\"', which is not a topic of this file (did you mean 'Intro'?)\",\"suggestion\":\"Intro\"}\n",
       near + ": 2 topics, 2 links, 1 error, 0 warnings\n"},
      {{"--format=json", "--max-errors=1", many},
       1,
       "{\"file\":\"" + many +
           "\",\"line\":3,\"column\":1,\"severity\":\"error\",\"kind\":\"broken-link\",\"message\":\"link to "
           "'a', which is not a topic of this file\",\"suggestion\":null}\n",
       many + ": 2 more findings not shown (--max-errors=1)\n" + manySummary},
      {{"--format=json", "-W", "error", lonely_},
       1,
       "{\"file\":\"" + lonely_ +
           "\",\"line\":5,\"column\":1,\"severity\":\"warning\",\"kind\":\"unreached\",\"message\":\"topic "
           "'Colophon' is not reached by any link from Contents: only the Search list finds "
           "it\",\"suggestion\":null}\n",
       lonely_ + ": 2 topics, 0 links, 0 errors, 1 warning\n"},
      {{"--format=xml", clean_}, 2, "", "zavocheck: --format: 'xml' is neither text nor json\n"},
      {{utf8}, 1, utf8Broken + utf8Summary, ""},
      {{"--encoding=utf-8", utf8}, 1, utf8Broken + utf8Summary, ""},
      {{"--encoding", "UTF-8", utf8}, 1, utf8Broken + utf8Summary, ""},
      // Read as code page 437, the characters ◄ and ► are three glyphs each, no link.
      {{"--encoding=cp437", "-W", "no-encoding", "-W", "no-unreached", utf8},
       0,
       utf8 + ": 2 topics, 0 links, 0 errors, 0 warnings\n",
       ""},
      {{"--encoding=latin1", utf8}, 2, "", "zavocheck: --encoding: 'latin1' is neither cp437 nor utf-8\n"},
      {{"--encoding"}, 2, "", "zavocheck: option '--encoding' needs an argument (see --help)\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.Args) shown += " " + a;
    SCOPED_TRACE("zavocheck" + shown);
    // Out and Err are compared apart, so a summary that strays into the JSON output fails the
    // case.
    Outcome r = Zavocheck(c.Args);
    EXPECT_EQ(r.Status, c.Status);
    EXPECT_EQ(r.Out, c.Out);
    EXPECT_EQ(r.Err, c.Err);
  }
}

// A name in a JSON string: quotes, backslashes and control bytes escaped, so the line stays
// one JSON object whatever the file holds.
TEST_F(ZavocheckCommand, JsonEscapesWhatTheFileHolds) {
  // After C++ unescaping the file is named Q"\.TXT and the link is a\"b, so both a path and a
  // message carry a quote and a backslash.
  std::string file = dir_.Write("Q\"\\.TXT", Lines({".TOPIC:", "Contents", "◄a\\\"b►"}));
  Outcome r = Zavocheck({"--format=json", file});
  EXPECT_EQ(r.Status, 1);
  // The name as JSON has it: Q\"\\.TXT, with each of the two characters behind a backslash of its
  // own.
  std::string shownFile = dir_.path().string() + "/Q\\\"\\\\.TXT";
  EXPECT_EQ(r.Out, "{\"file\":\"" + shownFile +
                       "\",\"line\":3,\"column\":1,\"severity\":\"error\",\"kind\":\"broken-link\",\"message\":"
                       "\"link to 'a\\\\\\\"b', which is not a topic of this file\",\"suggestion\":null}\n");
}

// A file name that is not UTF-8 still makes UTF-8 JSON: each byte of an invalid sequence as the
// text \xNN (the JSON string "\\xNN"), valid characters as they are.
TEST_F(ZavocheckCommand, JsonOfAFileNameThatIsNotUtf8IsUtf8) {
  struct Case {
    const char* What;
    std::string Name;
    std::string Shown;  // in the JSON string
  };
  // Each bad byte is escaped by itself: the overlong C0 AF becomes two escapes. In the last case
  // C3 A9 is a valid é and stays, and only the second A9 is escaped. The four backslashes here are
  // two in the JSON text, which a JSON reader turns into one.
  const std::vector<Case> cases = {
      {"a byte never in UTF-8", "A\xFF.TXT", "A\\\\xff.TXT"},
      {"a sequence cut short", "B\xC3.TXT", "B\\\\xc3.TXT"},
      {"an overlong form", "C\xC0\xAF.TXT", "C\\\\xc0\\\\xaf.TXT"},
      {"a stray continuation byte after a character", "D\xC3\xA9\xA9.TXT", "D\xC3\xA9\\\\xa9.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // 0x11 and 0x10 are ◄ and ► in code page 437. Written as bytes they leave the file's text
    // plain, so the odd bytes are in its name alone.
    std::string file = dir_.Write(c.Name, Lines({".TOPIC:", "Contents", "\x11Nowhere\x10"}));
    Outcome r = Zavocheck({"--format=json", file});
    EXPECT_EQ(r.Status, 1);
    // States the rule by itself, apart from the exact text compared below.
    EXPECT_TRUE(charset::utf8::IsValid(r.Out));
    EXPECT_EQ(r.Out, "{\"file\":\"" + dir_.path().string() + "/" + c.Shown +
                         "\",\"line\":3,\"column\":1,\"severity\":\"error\",\"kind\":\"broken-link\",\"message\":"
                         "\"link to 'Nowhere', which is not a topic of this file\",\"suggestion\":null}\n");
  }
}

// Names and arguments reach the terminal with their control bytes as visible escapes: an ESC
// sequence in a file name must not retitle the window or clear the screen.
TEST_F(ZavocheckCommand, ControlBytesOfNamesAndArgumentsAreShownAsEscapes) {
  const std::string dir = dir_.path().string() + "/";
  // ESC [2J clears the screen, and ESC ]0; sets the window title to the text up to the BEL, 0x07.
  const std::string clear = "\x1b[2J\x1b]0;owned\x07";
  // What must be printed instead: ESC as \e, and BEL, which gets no short form, as \x07.
  const std::string clearShown = "\\e[2J\\e]0;owned\\x07";
  const std::string named = dir_.Write("T" + clear + ".TXT", Lines({".TOPIC:", "Contents", "x"}));
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Out;
    std::string Err;
  };
  // The names come back by different ways: a summary line, a file that cannot be opened, an
  // unknown option and an unmatched --search-only. The bytes C2 9B are U+009B, a control character
  // that some terminals take as ESC [, so it is escaped although it is valid UTF-8.
  const std::vector<Case> cases = {
      {{named}, 0, dir + "T" + clearShown + ".TXT: 1 topic, 0 links, 0 errors, 0 warnings\n", ""},
      {{dir + "M" + clear}, 2, "", "zavocheck: " + dir + "M" + clearShown + ": No such file or directory\n"},
      {{"--x" + clear, clean_}, 2, "", "zavocheck: unknown option '--x" + clearShown + "' (see --help)\n"},
      {{"--search-only=\t\r\n\x7f\xc2\x9b" + clear, clean_},
       2,
       clean_ + ": 2 topics, 2 links, 0 errors, 0 warnings\n",
       "zavocheck: --search-only: no topic named '\\t\\r\\n\\x7f\\u009b" + clearShown + "' in the files checked\n"},
      // Other UTF-8 and backslashes stay as they are.
      {{"--search-only=Caf\xc3\xa9\\", clean_},
       2,
       clean_ + ": 2 topics, 2 links, 0 errors, 0 warnings\n",
       "zavocheck: --search-only: no topic named 'Caf\xc3\xa9\\' in the files checked\n"},
  };
  for (const Case& c : cases) {
    Outcome r = Zavocheck(c.Args);
    EXPECT_EQ(r.Status, c.Status) << c.Err;
    EXPECT_EQ(r.Out, c.Out);
    EXPECT_EQ(r.Err, c.Err);
  }
}

// Opening a pipe for reading normally blocks until something opens it for writing, so a checker
// that simply opened the file would hang here.
TEST_F(ZavocheckCommand, APipeIsNotAHelpFile) {
  std::string fifo = (dir_.path() / "PIPE.TXT").string();
  // Ends the test if the pipe cannot be made; the run would then only report a missing file.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Outcome r = Zavocheck({fifo});  // returns at once: nothing waits for a writer
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Err, "zavocheck: " + fifo + ": not a regular file\n");
}

TEST_F(ZavocheckCommand, AFileNamedLikeAnOptionAfterTwoDashes) {
  std::string dashed = dir_.Write("-x", Lines({".TOPIC:", "Contents", "x"}));
  // The argument must begin with a dash, which a full path does not, so the test has to run from
  // inside the directory.
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  Outcome r = Zavocheck({"--", "-x"});
  // The current directory belongs to the whole process, so it is put back before the checks and
  // before the fixture removes or leaves its directory.
  std::filesystem::current_path(before);
  EXPECT_EQ(r.Status, 0);
  // The file is shown by the name it was given, not by its full path.
  EXPECT_EQ(r.Out, "-x: 1 topic, 0 links, 0 errors, 0 warnings\n");
}

TEST_F(ZavocheckCommand, NamesInMessagesAreShownInUtf8) {
  std::string file =
      dir_.Write("CAFE.TXT", Lines({".TOPIC:", "Contents", "◄Café ► ◄café►", ".TOPIC:", "Café", "◄Contents►"}));
  Outcome r = Zavocheck({file});
  // The first link fails for its trailing space alone, which the message points out. The second
  // differs only in case and is found, so Café is reached and there is one error for three links.
  EXPECT_EQ(r.Out, file +
                       ":3:1: error: link to 'Café ', which is not a topic of this file (there is a topic 'Café': "
                       "spaces count in links)\n" +
                       file + ": 2 topics, 3 links, 1 error, 0 warnings\n");
  // A name given on the command line in UTF-8 is the file's name in code page 437.
  std::string lonely = dir_.Write("LONELY2.TXT", Lines({".TOPIC:", "Contents", "x", ".TOPIC:", "Über", "y"}));
  // Status 0 needs über to match Über, so case is ignored beyond ASCII as well. Without a match
  // the name would be reported as unknown, with status 2.
  EXPECT_EQ(Zavocheck({"--werror", "--search-only=über", lonely}).Status, 0);
}

TEST_F(ZavocheckCommand, HelpAndVersion) {
  Outcome help = Zavocheck({"--help"});
  EXPECT_EQ(help.Status, 0);
  // rfind with position 0 can match only at the start, so this tests that the help begins with the
  // usage line.
  EXPECT_EQ(help.Out.rfind("Usage: zavocheck [OPTION]... [FILE]...\n", 0), 0u) << help.Out;
  // Looks for fragments only, so the help can be reworded as long as these options and the exit
  // status stay described.
  for (const char* option : {"--werror", "--search-only=NAME", "--width=N", "--max-errors=N", "-W no-KIND", "-W error",
                             "--format=json", "--help", "--version", "Exit status"}) {
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  }
  // -h as in the other programs.
  Outcome shortHelp = Zavocheck({"-h"});
  EXPECT_EQ(shortHelp.Status, 0);
  EXPECT_EQ(shortHelp.Out, help.Out);
  // The file given along with --version is not checked: the version line is all that is printed.
  Outcome version = Zavocheck({"--version", clean_});
  EXPECT_EQ(version.Status, 0);
  // ZAVO_VERSION is joined to the strings beside it at compile time, so the build must define it
  // as a string literal.
  EXPECT_EQ(version.Out, "zavocheck " ZAVO_VERSION "\n");
  EXPECT_EQ(version.Err, "");
}

}  // namespace
