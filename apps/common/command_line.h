// SPDX-License-Identifier: MIT
#pragma once
// The viewers' command line, read into what it asks for: a pure function of the arguments, so
// that a table of cases tests it.
//
//   zavo1|zavo2 [OPTIONS] [FILE]
//
//   zavo1|zavo2 --grep [--case] [-E] [--raw] [--encoding NAME] PATTERN [FILE]
//
// Each option is one row of a table in command_line.cpp (read by the parser, --help and the man
// pages' test); adding one is adding a row (and a field here when it carries something).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charset/encoding.h"
#include "options/option_table.h"

namespace apps {

struct CommandLine {
  enum class Action {
    kView,     // the viewer on the screen
    kHelp,     // -h, --help
    kVersion,  // --version
    kList,     // --list [--sorted]
    kDump,     // --dump[=NAME]
    kDumpAll,  // --dump-all
    kGrep,     // --grep ...: `grepArgs` are its words, for ParseGrepLine
    kWhere,    // --where: the help file a run would open, and the help path
  };
  Action action = Action::kView;
  // FILE as given; "" = the viewer's own help file in the current directory; "-" = standard input.
  std::string file;
  // --topic NAME, or --dump=NAME; "" = Contents.
  std::string topic;
  bool sorted = false;    // --sorted
  bool raw = false;       // --raw
  bool watch = false;     // --watch: the window follows the file as it is edited
  bool wrap = false;      // --wrap: long lines wrapped at the page's width
  bool maximize = false;  // -M, --maximize: the help window starts maximized
  bool resume = false;    // --resume: the window opens where the last one of the file was closed
  // --encoding NAME: the help file's encoding as the user names it; otherwise told from its start.
  std::optional<charset::Encoding> encoding;
  std::vector<std::string> grepArgs;  // the words after --grep
};

struct ParsedCommandLine {
  bool ok = false;
  CommandLine line;   // when ok
  std::string error;  // when not: one line, without the program's name
};

// `args` are the arguments after the program's name; `defaults` the value of ZAVO_OPTIONS, the
// user's default options split on blanks, read before the command line's own: an option the
// command line gives itself wins, and a default that does not go with what the command line asks
// for is left out (--watch with --list). The variable holds options only, none that asks for
// something else than the window (--help, --list, --dump, --grep, ...); with --help, --version
// and --grep it is not read.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, std::string_view defaults = {});
// The name of the variable that holds the viewers' default options.
inline constexpr const char* kOptionsVariable = "ZAVO_OPTIONS";

// What --grep asks for.
struct GrepLine {
  std::string pattern;                        // as typed (UTF-8)
  std::string file;                           // FILE as given; "" = a pipe on standard input, or else the own file
  bool matchCase = false;                     // --case
  bool regex = false;                         // -E
  bool raw = false;                           // --raw: the lines' links with their markers
  std::optional<charset::Encoding> encoding;  // --encoding NAME
};

struct ParsedGrepLine {
  bool ok = false;
  bool usage = false;  // no PATTERN, or more than PATTERN and FILE: the caller prints the usage
  GrepLine line;       // when ok
  std::string error;   // otherwise, when not `usage`: one line, without the program's name
};

// `args` are the words after --grep.
ParsedGrepLine ParseGrepLine(const std::vector<std::string>& args);

// The tables the parsers read, for --help and the man pages' test.
options::OptionTable ViewerOptions();
options::OptionTable GrepOptions();

}  // namespace apps
