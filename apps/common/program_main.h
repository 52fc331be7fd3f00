#pragma once
// The entry of both programs: the command line, the terminal, then the viewer.

#include "forms/viewer_config.h"

namespace apps {

// Runs a viewer as a program. Exit status: 0 normally (also for --help and --version),
// 2 for an argument it does not take or a terminal it cannot use.
int ProgramMain(int argc, char** argv, const forms::ViewerConfig& config);

}  // namespace apps
