// SPDX-License-Identifier: MIT
#pragma once
// `--grep PATTERN [FILE]`: the search of all topics' text on the command line, with the find
// dialog's scanner and defaults.

#include <string>
#include <vector>

#include "forms/viewer_config.h"

namespace apps {

// `args` are the words after --grep: PATTERN [FILE] with --case and -E anywhere ("--" ends the
// options, for a pattern that is one of them).
// Prints "topic name:line:text" (UTF-8) for every line that matches. Exit status: 0 when a line
// matched, 1 when none did, 2 on an error (message on stderr).
int RunGrep(const std::vector<std::string>& args, const forms::ViewerConfig& config);

}  // namespace apps
