// SPDX-License-Identifier: MIT
#pragma once
// The entry of both programs: the command line, then either text on standard output or the
// terminal and the viewer.

#include "forms/viewer_config.h"

namespace apps {

// Runs a viewer as a program. Exit status: 0 normally (also for --help and --version); 1 when the
// help file could not be used (missing, not a help file, unreadable) or has no topic asked for
// by --dump; 2 for bad usage or a terminal it cannot use.
int ProgramMain(int argc, char** argv, const forms::ViewerConfig& config);

}  // namespace apps
