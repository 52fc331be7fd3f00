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

std::string Joined(const std::vector<std::string>& args) {
  std::string shown;
  for (const auto& a : args) shown += "[" + a + "]";
  return shown;
}

TEST(PackCommandLine, ReadsWhatEachArgumentListAsksFor) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::optional<LineEnd> lineEnds;
    std::string in, out;
  };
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
    ASSERT_TRUE(p.Ok) << p.Error;
    EXPECT_EQ(p.Command.Do, c.action);
    EXPECT_EQ(p.Command.LineEnds, c.lineEnds);
    EXPECT_EQ(p.Command.In, c.in);
    EXPECT_EQ(p.Command.Out, c.out);
  }
}

TEST(PackCommandLine, RefusesWhatMakesNoSenseWithOneLineSayingWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{}, "say which way to convert: --to-cp437 or --to-utf8"},
      {{"a", "b"}, "say which way to convert: --to-cp437 or --to-utf8"},
      {{"--to-cp437", "--to-utf8", "a", "b"}, "--to-cp437, --to-utf8, --help and --version exclude each other"},
      {{"--help", "--version"}, "--to-cp437, --to-utf8, --help and --version exclude each other"},
      {{"--to-cp437", "--crlf", "--lf", "a", "b"}, "--crlf and --lf exclude each other"},
      {{"--to-cp437"}, "no IN and OUT: the file to read and the file to write ('-' for standard input, output)"},
      {{"--to-cp437", "a"}, "no OUT after 'a': the file to write ('-' for standard output)"},
      {{"--to-cp437", "a", "b", "c"}, "one IN and one OUT, not also 'c'"},
      {{"--to-utf8", "", "b"}, "a file's name is empty"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--lf=yes", "--to-utf8", "a", "b"}, "option '--lf' takes no argument"},
      {{"--to-cp437", "a", "b", "c\x1b[2J"}, "one IN and one OUT, not also 'c\\e[2J'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const converter::ParsedPackCommand p = converter::ParsePackCommand(c.args);
    EXPECT_FALSE(p.Ok);
    EXPECT_EQ(p.Error, c.error);
  }
}

TEST(PackCommandLine, EachDirectionHasItsOwnLineEnd) {
  EXPECT_EQ(converter::DefaultLineEnd(Action::kToCp437), LineEnd::kCrLf);
  EXPECT_EQ(converter::DefaultLineEnd(Action::kToUtf8), LineEnd::kLf);
}

}  // namespace
