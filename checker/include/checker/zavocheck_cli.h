// SPDX-License-Identifier: MIT
#pragma once
// The zavocheck command: its options, the lines it prints and its exit status.

#include <ostream>
#include <string>
#include <vector>

#include "options/option_table.h"

namespace checker {

// What the command needs to know of where it runs.
struct CommandSetting {
  // Standard input is a pipe: with no FILE, the help file comes down it.
  bool standardInputIsPipe = false;
};

// Runs zavocheck with `args` (without the program name). Findings and the summary of each file
// go to `out`; a file that cannot be read and a wrong command line are told on `err`. Returns
// the exit status: 0 no errors, 1 errors (or warnings with -W error), 2 a file could not be read
// or the command line is wrong.
// The options' table, which the parser and --help read (and the man page's test).
options::OptionTable ZavocheckOptions();

int ZavocheckMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const CommandSetting& setting = {});

}  // namespace checker
