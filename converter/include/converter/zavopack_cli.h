// SPDX-License-Identifier: MIT
#pragma once
// The zavopack command: its command line (a pure function of the arguments, one table row per
// option), and the run that reads IN, converts it and writes OUT.
//
//   zavopack --to-cp437|--to-utf8 [--crlf|--lf] IN OUT
//   zavopack --from-markdown [--width N] [--split-level N] IN.md... OUT
//   zavopack --from-info MANUAL OUT

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "converter/conversion.h"
#include "converter/markdown_import.h"
#include "options/option_table.h"

namespace converter {

struct PackCommand {
  enum class Action {
    kToCp437,       // --to-cp437
    kToUtf8,        // --to-utf8
    kFromMarkdown,  // --from-markdown
    kFromInfo,      // --from-info
    kHelp,          // -h, --help
    kVersion,       // --version
  };
  Action action = Action::kHelp;
  std::optional<LineEnd> lineEnds;            // --crlf, --lf; nothing: the direction's own
  std::string in;                             // "-" standard input
  std::vector<std::string> moreIn;            // --from-markdown: the files after the first
  std::size_t width = kDefaultMarkdownWidth;  // --width
  int splitLevel = kDefaultSplitLevel;        // --split-level
  std::string out;                            // "-" standard output
};

struct ParsedPackCommand {
  bool ok = false;
  PackCommand command;  // when Ok
  std::string error;    // when not: one line, without the program's name
};

// The options' table, which the parser and --help read (and the man page's test).
options::OptionTable ZavopackOptions();

// `args` are the arguments after the program's name.
ParsedPackCommand ParsePackCommand(const std::vector<std::string>& args);

// The line ends written when the command names none: CR LF for code page 437, the format's own,
// and LF for UTF-8, the line end of the editors and tools that files in UTF-8 are written with.
LineEnd DefaultLineEnd(PackCommand::Action direction);

// Runs zavopack with `args`. `in` is standard input and `out` standard output (read and written
// for "-"); messages go to `err`. Returns the exit status: 0 written, 1 not converted (the input
// cannot be read or holds what the output cannot, or the output cannot be written), 2 a wrong
// command line.
int ZavopackMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace converter
