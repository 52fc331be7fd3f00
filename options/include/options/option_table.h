// SPDX-License-Identifier: MIT
#pragma once
// A program's options as one table: a row an option (its names, its argument, its help text).
// The parser reads the table and the usage prints it, so an option is added by adding a row.
//
// The rules, the same for every program (as getopt_long has them):
//   --name VALUE and --name=VALUE give an option its argument; an optional argument is given
//   only as --name=VALUE, so the next word is never taken for it;
//   -x VALUE and -xVALUE give a short option its argument; flags may be grouped (-ab);
//   "--" ends the options; "-" and every word not starting with '-' is an operand;
//   an option of Argument::kRest takes every word after it as its own, unread.
// The messages name the option as it was typed and say nothing of the program: the caller adds
// its name and where to read more.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace options {

enum class Argument {
  kNone,      // a flag
  kRequired,  // --name VALUE, --name=VALUE
  kOptional,  // --name, --name=VALUE
  kRest,      // --name WORDS...: the rest of the command line is its own
};

struct Option {
  int id;                     // the program's own name for it, returned by the parser
  std::string_view longName;  // "--topic", or "" for a short option alone
  char shortName;             // 't', or 0
  Argument takes;
  std::string_view value;  // the argument as the usage names it ("NAME"), or what follows a kRest
  std::string_view help;   // what it does; '\n' starts a line of its own
};

using OptionTable = std::span<const Option>;

// An option found on the command line, in the order given.
struct Given {
  int id;
  std::string value;  // its argument; "" when it has none
  std::size_t word;   // where it stands among the arguments (0 = first)
};

struct ParsedArgs {
  std::vector<Given> options;
  std::vector<std::string> operands;  // FILEs and the like, in order
  std::vector<std::string> rest;      // the words after an option of Argument::kRest
  std::string error;                  // "" when the command line is well formed; else one line
  bool Ok() const { return error.empty(); }
};

// `args` are the arguments after the program's name.
ParsedArgs Parse(OptionTable table, const std::vector<std::string>& args);

// The usage's list of options, a line an option (more for a long help text), each line starting
// with two spaces and the help texts starting in one column.
std::string Usage(OptionTable table);

// The options in brief, for a usage line: "[--case] [-E] [--encoding NAME]".
std::string Synopsis(OptionTable table);

// The row named `longName` ("--topic"); nullptr when there is none.
const Option* Find(OptionTable table, std::string_view longName);

}  // namespace options
