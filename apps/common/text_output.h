// SPDX-License-Identifier: MIT
#pragma once
// --list, --dump and --dump-all: the help file as text on standard output, without a terminal.

#include <string>

#include "common/command_line.h"
#include "helpfile/help_source.h"

namespace apps {

// Writes what `line` asks for. Returns the exit status: 0, or 1 after a one-line message on
// standard error, beginning with `programName`, when the file cannot be used or has no such
// topic, or 2 after one when standard output cannot take the text.
int WriteTextOutput(const CommandLine& line, const helpfile::HelpSource& source, const std::string& programName,
                    const std::string& firstTopic);

}  // namespace apps
