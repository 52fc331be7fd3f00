// SPDX-License-Identifier: MIT
// The command line's reading, case by case: what each argument list asks for, or why it is
// refused.

#include "common/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using apps::CommandLine;
using Action = CommandLine::Action;

// Runs argument lists through apps::ParseCommandLine, and those of a search on through
// apps::ParseGrepLine, and compares the result with tables of expected fields or error text. Each
// test walks a table of its own: a row that should parse must have ok set before its fields are
// looked at, and a row that should be refused is checked for a fragment of its message. Default
// options are passed as a string in the second argument, not set in the environment. A row of the
// first table is this struct: the arguments, then the action, file, topic and flags they should
// give.
struct Case {
  std::vector<std::string> args;
  Action action;
  std::string file, topic;
  // Rows are filled by position, so a row that sets one flag must spell out those before it:
  // "false, false, true" after the topic sets watch alone. A flag inserted before these would
  // silently shift the meaning of the rows below.
  bool sorted = false, raw = false, watch = false, wrap = false;
};

TEST(CommandLine, ReadsWhatEachArgumentListAsksFor) {
  // A file or topic that was not given is expected as an empty string, while "-" is expected back
  // unchanged. Options may stand on either side of the file, and "--" ends them, so "-odd name" is
  // read as a file.
  const Case cases[] = {
      {{}, Action::kView, "", ""},
      {{"guide.txt"}, Action::kView, "guide.txt", ""},
      {{"-"}, Action::kView, "-", ""},
      {{"-h"}, Action::kHelp, "", ""},
      {{"--help"}, Action::kHelp, "", ""},
      {{"--version"}, Action::kVersion, "", ""},
      {{"-t", "Links"}, Action::kView, "", "Links"},
      {{"-tLinks", "f.txt"}, Action::kView, "f.txt", "Links"},
      {{"--topic", "Two words", "f.txt"}, Action::kView, "f.txt", "Two words"},
      {{"f.txt", "--topic=Links"}, Action::kView, "f.txt", "Links"},
      {{"--list"}, Action::kList, "", ""},
      {{"--list", "--sorted", "f.txt"}, Action::kList, "f.txt", "", true},
      {{"--sorted", "--list"}, Action::kList, "", "", true},
      {{"--dump"}, Action::kDump, "", ""},
      {{"--dump", "f.txt"}, Action::kDump, "f.txt", ""},  // an optional value only after "="
      {{"--dump=Links"}, Action::kDump, "", "Links"},
      {{"f.txt", "--dump"}, Action::kDump, "f.txt", ""},
      {{"--dump", "-"}, Action::kDump, "-", ""},
      {{"--dump=Links", "f.txt"}, Action::kDump, "f.txt", "Links"},
      {{"--dump", "--raw", "f.txt"}, Action::kDump, "f.txt", "", false, true},
      {{"--dump", "-t", "Links"}, Action::kDump, "", "Links"},
      {{"--dump-all", "--raw"}, Action::kDumpAll, "", "", false, true},
      {{"--dump-all", "-"}, Action::kDumpAll, "-", ""},
      {{"--", "-odd name"}, Action::kView, "-odd name", ""},
      {{"--watch", "f.txt"}, Action::kView, "f.txt", "", false, false, true},
      {{"--watch"}, Action::kView, "", "", false, false, true},
      {{"-t", "Links", "--watch", "f.txt"}, Action::kView, "f.txt", "Links", false, false, true},
      {{"--where"}, Action::kWhere, "", ""},
      {{"--where", "zavo2"}, Action::kWhere, "zavo2", ""},
      {{"--wrap"}, Action::kView, "", "", false, false, false, true},
      {{"f.txt", "--wrap", "--watch"}, Action::kView, "f.txt", "", false, false, true, true},
  };
  for (const Case& c : cases) {
    // The brackets keep the borders between arguments visible when a row fails: [--topic][Two
    // words][f.txt] is three arguments, not four.
    std::string shown;
    for (const auto& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    apps::ParsedCommandLine p = apps::ParseCommandLine(c.args);
    // ASSERT returns from the test, so a row that is refused here also keeps the rows after it
    // from running. The fields below use EXPECT, so one wrong field does not hide the others.
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.line.action, c.action);
    EXPECT_EQ(p.line.file, c.file);
    EXPECT_EQ(p.line.topic, c.topic);
    EXPECT_EQ(p.line.sorted, c.sorted);
    EXPECT_EQ(p.line.raw, c.raw);
    EXPECT_EQ(p.line.watch, c.watch);
    EXPECT_EQ(p.line.wrap, c.wrap);
  }
}

TEST(CommandLine, ReadsTheEncodingTheUserNames) {
  using charset::Encoding;
  const struct {
    std::vector<std::string> args;
    // An unset value means that no encoding was named, which is a different result from naming
    // either of the two.
    std::optional<Encoding> encoding;
  } cases[] = {
      {{"f.txt"}, std::nullopt},
      {{"--encoding=utf-8", "f.txt"}, Encoding::kUtf8},
      {{"--encoding", "UTF8", "f.txt"}, Encoding::kUtf8},
      {{"--encoding=cp437"}, Encoding::kCp437},
      {{"--dump-all", "--encoding", "437", "f.txt"}, Encoding::kCp437},
      {{"--list", "--encoding=utf-8", "--encoding=cp437"}, Encoding::kCp437},  // the last one counts
  };
  for (const auto& c : cases) {
    // The trace is the second argument where there is one: the --dump-all row is shown as
    // "--encoding", the row of one argument as "--encoding=cp437". A row needs at least one
    // argument, because args[0] is read otherwise.
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
    apps::ParsedCommandLine p = apps::ParseCommandLine(c.args);
    ASSERT_TRUE(p.ok) << p.error;
    // Comparing two optionals checks both whether a value is there and which it is, so the first
    // row fails if the parser fills in an encoding by itself.
    EXPECT_EQ(p.line.encoding, c.encoding);
  }
}

TEST(CommandLine, RefusesBadUsageWithOneLineSayingWhy) {
  const struct {
    std::vector<std::string> args;
    // A fragment looked for anywhere in the message, so "takes no argument" serves --help=yes,
    // --watch=yes and --grep=x alike. An empty fragment would be found in any message and would
    // check nothing.
    std::string says;
  } cases[] = {
      {{"-x"}, "unknown option '-x'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--help=yes"}, "takes no argument"},
      {{"a.txt", "b.txt"}, "one help file at most"},
      {{"-t"}, "needs an argument"},
      {{"--topic"}, "needs an argument"},
      {{"--topic="}, "needs a topic's name"},
      {{"--sorted"}, "--sorted goes with --list"},
      {{"--raw", "--list"}, "--raw goes with --dump"},
      {{"--list", "--dump-all"}, "exclude each other"},
      {{"--help", "--version"}, "exclude each other"},
      {{"--where", "--list"}, "exclude each other"},
      {{"--where", "-"}, "--where needs a help file's name, not standard input"},
      {{"--where", "-t", "Links"}, "--topic goes with"},
      {{"--list", "-t", "Links"}, "--topic goes with"},
      {{""}, "empty"},
      // An argument's control bytes are quoted, so the message stays one line (a fuzz finding).
      {{"--du\nmp-all"}, "unknown option '--du\\nmp-all'"},
      {{"-\x1b[2J"}, "unknown option '-\\e'"},
      {{"--watch", "--list"}, "--watch goes with the viewer"},
      {{"--dump-all", "--watch"}, "--watch goes with the viewer"},
      {{"--watch", "-"}, "--watch needs a help file, not standard input"},
      {{"--watch=yes"}, "takes no argument"},
      {{"--wrap", "--dump"}, "--wrap goes with the viewer"},
      {{"--list", "--wrap"}, "--wrap goes with the viewer"},
      {{"--wrap=no"}, "takes no argument"},
      {{"--encoding=latin1"}, "unknown encoding 'latin1' (cp437 or utf-8)"},
      {{"--encoding", "", "f.txt"}, "unknown encoding ''"},
      {{"--encoding"}, "needs an argument"},
      // The search's words are its own, so it stands first.
      {{"--raw", "--grep", "x"}, "--grep comes first"},
      {{"f.txt", "--grep", "x"}, "--grep comes first"},
      {{"--grep=x"}, "takes no argument"},
      {{"-M", "--list"}, "--maximize goes with the viewer"},
      {{"--dump", "--maximize"}, "--maximize goes with the viewer"},
      {{"--resume", "--list"}, "--resume goes with the viewer"},
      {{"--dump-all", "--resume"}, "--resume goes with the viewer"},
      {{"--resume=yes"}, "takes no argument"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    apps::ParsedCommandLine p = apps::ParseCommandLine(c.args);
    // EXPECT, not ASSERT: a row that is wrongly accepted is reported and the rest of the table
    // still runs.
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
    // The search above proves only its own fragment; this looks at the whole message. In the row
    // with a newline inside --dump-all, the expected text has a backslash and an n in its place,
    // two characters.
    EXPECT_EQ(p.error.find('\n'), std::string::npos);
  }
}

// ZAVO_OPTIONS: default options before the command line's own, which win; a default that does
// not go with what the command line asks for is left out.
TEST(CommandLine, ReadsTheDefaultOptionsOfTheEnvironment) {
  using charset::Encoding;
  const struct {
    std::vector<std::string> args;
    // One string that the parser splits into words at blanks: the --maximize row has leading
    // spaces, a tab between its options and a newline at the end. An option and its value may be
    // two words, as in "--encoding utf-8".
    std::string defaults;
    Action action;
    // Whether a default topic stays depends on the action: "-t Links" is kept with --dump, and
    // dropped with --list, where the same option on the command line is refused.
    std::string topic;
    bool maximize, watch;
    std::optional<Encoding> encoding;
  } cases[] = {
      {{}, "", Action::kView, "", false, false, std::nullopt},
      {{}, "-M", Action::kView, "", true, false, std::nullopt},
      {{"f.txt"}, "  --maximize\t--watch\n", Action::kView, "", true, true, std::nullopt},
      {{"-M"}, "", Action::kView, "", true, false, std::nullopt},
      {{}, "--encoding utf-8 -t Links", Action::kView, "Links", false, false, Encoding::kUtf8},
      // The command line's own options win.
      {{"--encoding=cp437", "-t", "Keys"},
       "--encoding=utf-8 -t Links",
       Action::kView,
       "Keys",
       false,
       false,
       Encoding::kCp437},
      // Defaults that do not go with a text output are left out; the others stay.
      {{"--list"}, "-M --watch --encoding=utf-8", Action::kList, "", false, false, Encoding::kUtf8},
      {{"--dump"}, "-t Links -M", Action::kDump, "Links", false, false, std::nullopt},
      {{"--list"}, "-t Links", Action::kList, "", false, false, std::nullopt},
      {{"-"}, "--watch", Action::kView, "", false, false, std::nullopt},
      // Not read with --help and --version, whatever it holds.
      {{"--help"}, "--bogus", Action::kHelp, "", false, false, std::nullopt},
      {{"--version"}, "--list", Action::kVersion, "", false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown + " ZAVO_OPTIONS=" + c.defaults);
    apps::ParsedCommandLine p = apps::ParseCommandLine(c.args, c.defaults);
    // The --help row has "--bogus" as its default and must still parse. If the defaults were read
    // before the action is known, that row would stop here.
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.line.action, c.action);
    EXPECT_EQ(p.line.topic, c.topic);
    EXPECT_EQ(p.line.maximize, c.maximize);
    // Watching depends on the file as well as on the action: a default --watch with "-" must come
    // out false, whereas both together on the command line are an error.
    EXPECT_EQ(p.line.watch, c.watch);
    EXPECT_EQ(p.line.encoding, c.encoding);
  }
}

// --resume is the window's: on the command line or in ZAVO_OPTIONS, where a text output leaves
// it out.
TEST(CommandLine, ResumeIsTheWindowsFromTheCommandLineOrTheEnvironment) {
  const struct {
    std::vector<std::string> args;
    std::string defaults;
    Action action;
    // Standard input does not clear this flag as it clears a default --watch: "-" with "--resume
    // --wrap" still expects true. The --list and --dump rows expect false and no error, though
    // --resume typed beside --list is refused.
    bool resume;
  } cases[] = {
      {{}, "", Action::kView, false},
      {{"--resume"}, "", Action::kView, true},
      {{"--resume", "-t", "Keys", "f.txt"}, "", Action::kView, true},
      {{}, "--resume", Action::kView, true},
      {{"-"}, "--resume --wrap", Action::kView, true},
      {{"--list"}, "--resume", Action::kList, false},
      {{"--dump"}, "-M --resume", Action::kDump, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown + " ZAVO_OPTIONS=" + c.defaults);
    apps::ParsedCommandLine p = apps::ParseCommandLine(c.args, c.defaults);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.line.action, c.action);
    EXPECT_EQ(p.line.resume, c.resume);
  }
}

TEST(CommandLine, RefusesDefaultOptionsThatAreNoneSayingWhere) {
  const struct {
    std::string defaults;
    // Each fragment starts with the variable's name, so a row fails if the message does not say
    // that the bad option came from the defaults. An option that takes an optional value is quoted
    // as it was written, "--dump=Links".
    std::string says;
  } cases[] = {
      {"--bogus", "ZAVO_OPTIONS: unknown option '--bogus'"},
      {"-M guide.txt", "ZAVO_OPTIONS: options only, not 'guide.txt'"},
      {"--list", "ZAVO_OPTIONS: '--list' is no default option"},
      {"-M --dump=Links", "ZAVO_OPTIONS: '--dump=Links' is no default option"},
      {"--grep x", "ZAVO_OPTIONS: '--grep' is no default option"},
      {"--encoding=latin1", "ZAVO_OPTIONS: unknown encoding 'latin1'"},
      {"--topic", "ZAVO_OPTIONS: option '--topic' needs an argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.defaults);
    // The argument list is empty, so an error can come from the defaults alone.
    apps::ParsedCommandLine p = apps::ParseCommandLine({}, c.defaults);
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
  }
}

// --grep hands its words on unread, and they are read by its own table.
TEST(CommandLine, ReadsTheSearchOfAllTopicsByItsOwnTable) {
  const struct {
    std::vector<std::string> args;
    std::string pattern, file;
    // Again filled by position, case before regex: the row with -E and --case needs "true, true",
    // and a row that only names an encoding writes both as false.
    bool matchCase = false, regex = false;
    std::optional<charset::Encoding> encoding;
  } cases[] = {
      {{"x"}, "x", ""},
      {{"x", "f.txt"}, "x", "f.txt"},
      {{"--case", "x", "-"}, "x", "-", true},
      {{"-E", "a$", "--case"}, "a$", "", true, true},
      {{"--encoding", "cp437", "x"}, "x", "", false, false, charset::Encoding::kCp437},
      {{"--encoding=utf-8", "x"}, "x", "", false, false, charset::Encoding::kUtf8},
      {{"--", "-E", "f.txt"}, "-E", "f.txt"},  // a pattern that starts with '-'
      {{"--", "--raw"}, "--raw", ""},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    // --grep has to be the first argument, since it is refused after another option or a file. The
    // row's own words follow it in their order.
    std::vector<std::string> args = {"--grep"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const apps::ParsedCommandLine line = apps::ParseCommandLine(args);
    ASSERT_TRUE(line.ok) << line.error;
    ASSERT_EQ(line.line.action, Action::kGrep);
    // The words must arrive with their "--" still in place. For the row "--", "--raw", a first
    // parser that swallowed the "--" would leave --raw to be read here as an option, with no
    // pattern at all.
    const apps::ParsedGrepLine p = apps::ParseGrepLine(line.line.grepArgs);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.line.pattern, c.pattern);
    EXPECT_EQ(p.line.file, c.file);
    EXPECT_EQ(p.line.matchCase, c.matchCase);
    EXPECT_EQ(p.line.regex, c.regex);
    EXPECT_EQ(p.line.encoding, c.encoding);
  }
  EXPECT_TRUE(apps::ParseGrepLine({"--raw", "x"}).line.raw);
  EXPECT_FALSE(apps::ParseGrepLine({"x"}).line.raw);
  // A search takes a pattern and at most one file, so no words and three words both ask for the
  // usage text.
  EXPECT_TRUE(apps::ParseGrepLine({}).usage);
  EXPECT_TRUE(apps::ParseGrepLine({"a", "b", "c"}).usage);
  EXPECT_NE(apps::ParseGrepLine({"--encoding"}).error.find("option '--encoding' needs an argument"), std::string::npos);
  // A pattern is given here and in the next check, so a missing one cannot be the cause of the
  // error.
  EXPECT_NE(apps::ParseGrepLine({"--encoding=ebcdic", "x"}).error.find("unknown encoding 'ebcdic'"), std::string::npos);
  EXPECT_NE(apps::ParseGrepLine({"-x", "y"}).error.find("unknown option '-x'"), std::string::npos);
}

}  // namespace
