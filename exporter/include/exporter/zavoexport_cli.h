// SPDX-License-Identifier: MIT
#pragma once
// The zavoexport command: its options, what it prints and its exit status.

#include <ostream>
#include <string>
#include <vector>

#include "options/option_table.h"

namespace exporter {

// The options' table, which the parser and --help read (and the man page's test).
options::OptionTable ZavoexportOptions();

// Runs zavoexport with `args` (without the program name). A summary line of each output goes to
// `out`; errors go to `err`. Returns the exit status: 0 written, 1 an output could not be
// written, 2 the command line is wrong or the help file cannot be read.
int ZavoexportMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace exporter
