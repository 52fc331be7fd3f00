// SPDX-License-Identifier: MIT
// The rules every program's command line is read by, and the usage printed from a table, on a
// small table of each kind of option.

#include "options/option_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using options::Argument;

// Runs one small option table through the parser, the usage printer and the synopsis printer, and
// compares each result with exact text. Read flattens a parse into one string, so a single
// comparison covers the ids, values, word positions, operands and rest, or the error alone. The
// enumerators' numeric values appear in those expected strings, so reordering them breaks the
// cases.
enum : int { kFlag, kLetter, kValue, kMaybe, kShortValue, kRest };

// An empty long name or a zero letter means the option has no such form. The newline in one help
// text is there to test how continuation lines are indented.
constexpr std::array kTable = {
    options::Option{kFlag, "--flag", 'f', Argument::kNone, "", "a flag"},
    options::Option{kLetter, "", 'x', Argument::kNone, "", "a letter alone"},
    options::Option{kValue, "--value", 'v', Argument::kRequired, "V", "takes V\nalways"},
    options::Option{kMaybe, "--maybe", 0, Argument::kOptional, "M", "takes M after ="},
    options::Option{kShortValue, "", 'W', Argument::kRequired, "W", "a letter with a value"},
    options::Option{kRest, "--rest", 0, Argument::kRest, "WORDS...", "takes the rest"},
};

// The options found, as "id=value" words, then the operands, then the rest after "|".
std::string Read(const std::vector<std::string>& args) {
  const options::ParsedArgs p = options::Parse(kTable, args);
  if (!p.Ok()) return "error: " + p.error;
  std::string s;
  for (const options::Given& g : p.options)
    s += std::to_string(g.id) + "=" + g.value + "@" + std::to_string(g.word) + " ";
  // Operands follow all the options whatever their order on the command line: "a --rest" reads as
  // "5=@1 <a> ", though "a" was word 0.
  for (const std::string& o : p.operands) s += "<" + o + "> ";
  if (!p.rest.empty()) {
    s += "|";
    for (const std::string& r : p.rest) s += " " + r;
  }
  return s;
}

TEST(OptionTable, ReadsEveryKindOfOptionByTheSameRules) {
  // The number after "@" is the index of the word holding the option, not its value: in "--value 1
  // --value=2" the second option is at 2. An optional value is taken only after "=", so "--maybe
  // b" leaves "b" an operand. "--value=" gives an empty value, while a bare "--value" at the end
  // is an error.
  const struct {
    std::vector<std::string> args;
    std::string read;
  } cases[] = {
      {{}, ""},
      {{"--flag", "a"}, "0=@0 <a> "},
      {{"-fx"}, "0=@0 1=@0 "},
      {{"--value", "1", "--value=2"}, "2=1@0 2=2@2 "},
      {{"-v3", "-fv", "4"}, "2=3@0 0=@1 2=4@1 "},
      {{"--maybe", "b"}, "3=@0 <b> "},
      {{"--maybe=c"}, "3=c@0 "},
      {{"-Wno-thing", "-W", "error"}, "4=no-thing@0 4=error@1 "},
      {{"-", "", "--", "--flag", "-x"}, "<-> <> <--flag> <-x> "},
      {{"a", "--rest", "--flag", "-q", "--"}, "5=@1 <a> | --flag -q --"},
      {{"--value="}, "2=@0 "},
      {{"--bogus=1"}, "error: unknown option '--bogus'"},
      {{"-fq"}, "error: unknown option '-q'"},
      {{"--flag=1"}, "error: option '--flag' takes no argument"},
      {{"--rest=1"}, "error: option '--rest' takes no argument"},
      {{"--value"}, "error: option '--value' needs an argument"},
      {{"-fv"}, "error: option '-v' needs an argument"},
      {{"-W"}, "error: option '-W' needs an argument"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    EXPECT_EQ(Read(c.args), c.read) << shown;
  }
}

TEST(OptionTable, UsageListsEachRowWithItsHelpInOneColumn) {
  // The widest name, "--rest WORDS...", sets the column: 6 of indent, 15 of name and 2 of gap put
  // the help at 23.
  EXPECT_EQ(options::Usage(kTable),
            "  -f, --flag           a flag\n"
            "  -x                   a letter alone\n"
            "  -v, --value=V        takes V\n"
            "                       always\n"
            "      --maybe[=M]      takes M after =\n"
            "  -W W                 a letter with a value\n"
            "      --rest WORDS...  takes the rest\n");
  // A name too long for the column has its help on the next line.
  constexpr std::array kLong = {
      options::Option{kFlag, "--a-name-longer-than-the-column", 0, Argument::kNone, "", "its help"},
      options::Option{kLetter, "--short", 0, Argument::kNone, "", "beside it"},
  };
  // The overlong name does not widen the column, which "--short" sets at 2 + 7 + 2 = 11. With no
  // letters in the table, no room is kept for them.
  EXPECT_EQ(options::Usage(kLong),
            "  --a-name-longer-than-the-column\n"
            "           its help\n"
            "  --short  beside it\n");
  // The long name is preferred over the letter, and a required value follows a space here, not the
  // "=" of the usage.
  EXPECT_EQ(options::Synopsis(kTable), "[--flag] [-x] [--value V] [--maybe[=M]] [-W W] [--rest WORDS...]");
}

}  // namespace
