// SPDX-License-Identifier: MIT
// zavopack's command line, case by case: what each argument list asks for, or why it is refused.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "converter/zavopack_cli.h"

namespace {

using converter::LineEnd;
using converter::PackCommand;
using Action = PackCommand::Action;

// Feeds argument lists to ParsePackCommand and compares the answers with tables of expected
// results. Two tables hold accepted lists, one for the conversions, help and version, one for the
// imports; a third pairs refused lists with their full error text. The label built here marks the
// failures of a row, with brackets so that an empty argument still shows, as in [--to-utf8][][b].
// Fields of the command are compared only after ok has proved true.
std::string Joined(const std::vector<std::string>& args) {
  std::string shown;
  for (const auto& a : args) shown += "[" + a + "]";
  return shown;
}

TEST(PackCommandLine, ReadsWhatEachArgumentListAsksFor) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    // Empty means that neither --crlf nor --lf was given. The parser reports that as it is and
    // does not fill in a default.
    std::optional<LineEnd> lineEnds;
    std::string in, out;
  };
  // Options may stand before or after a file's name, and a lone "-" is a name, not an option.
  // After "--" nothing is an option any more: "-in" and "--out" become IN and OUT.
  const Case cases[] = {
      {{"--to-cp437", "a.txt", "A.TXT"}, Action::kToCp437, std::nullopt, "a.txt", "A.TXT"},
      {{"a.txt", "--to-utf8", "b.txt"}, Action::kToUtf8, std::nullopt, "a.txt", "b.txt"},
      {{"--to-cp437", "--lf", "-", "-"}, Action::kToCp437, LineEnd::kLf, "-", "-"},
      {{"--crlf", "--to-utf8", "-", "out"}, Action::kToUtf8, LineEnd::kCrLf, "-", "out"},
      {{"--to-utf8", "--", "-in", "--out"}, Action::kToUtf8, std::nullopt, "-in", "--out"},
      {{"--help"}, Action::kHelp, std::nullopt, "", ""},
      {{"-h"}, Action::kHelp, std::nullopt, "", ""},
      {{"--version"}, Action::kVersion, std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const converter::ParsedPackCommand p = converter::ParsePackCommand(c.args);
    // A refused list ends the whole test here, since its command has nothing worth comparing; the
    // rows after it do not run.
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.command.action, c.action);
    EXPECT_EQ(p.command.lineEnds, c.lineEnds);
    EXPECT_EQ(p.command.in, c.in);
    EXPECT_EQ(p.command.out, c.out);
  }
}

TEST(PackCommandLine, RefusesWhatMakesNoSenseWithOneLineSayingWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Messages are compared whole, so a changed wording must be changed here too. Where a list has
  // two faults, the row fixes which one is told: "--from-markdown --width" lacks both a number and
  // its files, and the number is what the error names. The row with \x1b expects the escape
  // character spelled out as \e, so that an error never sends a raw control sequence to the
  // terminal.
  const Case cases[] = {
      {{}, "say which way to convert: --to-cp437, --to-utf8, --from-markdown or --from-info"},
      {{"a", "b"}, "say which way to convert: --to-cp437, --to-utf8, --from-markdown or --from-info"},
      {{"--to-cp437", "--to-utf8", "a", "b"},
       "--to-cp437, --to-utf8, --from-markdown, --from-info, --help and --version exclude each other"},
      {{"--help", "--version"},
       "--to-cp437, --to-utf8, --from-markdown, --from-info, --help and --version exclude each other"},
      {{"--to-cp437", "--crlf", "--lf", "a", "b"}, "--crlf and --lf exclude each other"},
      {{"--to-cp437"}, "no IN and OUT: the file to read and the file to write ('-' for standard input, output)"},
      {{"--to-cp437", "a"}, "no OUT after 'a': the file to write ('-' for standard output)"},
      {{"--to-cp437", "a", "b", "c"}, "one IN and one OUT, not also 'c'"},
      {{"--to-utf8", "", "b"}, "a file's name is empty"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--lf=yes", "--to-utf8", "a", "b"}, "option '--lf' takes no argument"},
      {{"--to-cp437", "a", "b", "c\x1b[2J"}, "one IN and one OUT, not also 'c\\e[2J'"},
      {{"--from-info", "a", "b", "c"}, "one IN and one OUT, not also 'c'"},
      {{"--from-info", "-", "b"}, "--from-info reads a manual's files, not '-'"},
      {{"--from-markdown", "a.md"}, "no OUT after 'a.md': the file to write ('-' for standard output)"},
      {{"--from-markdown", "--width"}, "option '--width' needs an argument"},
      {{"--from-markdown", "--width", "5", "a", "b"}, "option '--width' takes a number from 20 to 1000, not '5'"},
      {{"--from-markdown", "--width=7x", "a", "b"}, "option '--width' takes a number from 20 to 1000, not '7x'"},
      {{"--from-markdown", "--split-level", "0", "a", "b"},
       "option '--split-level' takes a number from 1 to 6, not '0'"},
      {{"--to-cp437", "--width", "75", "a", "b"}, "--width and --split-level go with --from-markdown"},
      {{"--from-info", "--lf", "a", "b"},
       "--crlf and --lf go with --to-cp437 and --to-utf8 (an imported help file ends lines with LF)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const converter::ParsedPackCommand p = converter::ParsePackCommand(c.args);
    // A wrongly accepted list does not stop the test, so one run shows the failures of all rows.
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, c.error);
  }
}

TEST(PackCommandLine, ImportsTakeTheirFilesWidthAndSplitLevel) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string in;
    // The inputs between the first and OUT, in the order given; empty when there is one input.
    std::vector<std::string> moreIn;
    std::string out;
    std::size_t width;
    int splitLevel;
  };
  // The last name is OUT and the first is in: "a.md b.md c.md OUT" leaves b.md and c.md for
  // moreIn. Width 64 and split level 2 are the values when no option sets them, and they are there
  // for --from-info too, which refuses both options.
  const Case cases[] = {
      {{"--from-markdown", "a.md", "OUT"}, Action::kFromMarkdown, "a.md", {}, "OUT", 64, 2},
      {{"--from-markdown", "--width", "75", "a.md", "b.md", "c.md", "OUT"},
       Action::kFromMarkdown,
       "a.md",
       {"b.md", "c.md"},
       "OUT",
       75,
       2},
      {{"--split-level=1", "--from-markdown", "--width=40", "-", "-"}, Action::kFromMarkdown, "-", {}, "-", 40, 1},
      {{"--from-info", "/usr/share/info/sed.info.gz", "sed.txt"},
       Action::kFromInfo,
       "/usr/share/info/sed.info.gz",
       {},
       "sed.txt",
       64,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const converter::ParsedPackCommand p = converter::ParsePackCommand(c.args);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.command.action, c.action);
    EXPECT_EQ(p.command.in, c.in);
    EXPECT_EQ(p.command.moreIn, c.moreIn);
    EXPECT_EQ(p.command.out, c.out);
    EXPECT_EQ(p.command.width, c.width);
    EXPECT_EQ(p.command.splitLevel, c.splitLevel);
  }
}

// Complements the empty lineEnds of the first table: the line end that goes with a direction comes
// from a separate function, CR LF towards code page 437 and LF towards UTF-8.
TEST(PackCommandLine, EachDirectionHasItsOwnLineEnd) {
  EXPECT_EQ(converter::DefaultLineEnd(Action::kToCp437), LineEnd::kCrLf);
  EXPECT_EQ(converter::DefaultLineEnd(Action::kToUtf8), LineEnd::kLf);
}

}  // namespace
