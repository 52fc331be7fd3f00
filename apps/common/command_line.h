// SPDX-License-Identifier: MIT
#pragma once
// The viewers' command line, read into what it asks for: a pure function of the arguments, so
// that a table of cases tests it.
//
//   zavo1|zavo2 [OPTIONS] [FILE]
//
// Each option is one row of a table in command_line.cpp; adding one is adding a row (and a field
// here when it carries something).

#include <optional>
#include <string>
#include <vector>

#include "charset/encoding.h"

namespace apps {

struct CommandLine {
  enum class Action {
    kView,     // the viewer on the screen
    kHelp,     // -h, --help
    kVersion,  // --version
    kList,     // --list [--sorted]
    kDump,     // --dump[=NAME]
    kDumpAll,  // --dump-all
  };
  Action action = Action::kView;
  // FILE as given; "" = the viewer's own help file in the current directory; "-" = standard input.
  std::string file;
  // --topic NAME, or --dump=NAME; "" = Contents.
  std::string topic;
  bool sorted = false;  // --sorted
  bool raw = false;     // --raw
  bool watch = false;   // --watch: the window follows the file as it is edited
  // --encoding NAME: the help file's encoding as the user names it; otherwise told from its start.
  std::optional<charset::Encoding> encoding;
};

struct ParsedCommandLine {
  bool ok = false;
  CommandLine line;   // when ok
  std::string error;  // when not: one line, without the program's name
};

// `args` are the arguments after the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace apps
