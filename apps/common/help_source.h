// SPDX-License-Identifier: MIT
#pragma once
// Which help file a run reads: the viewer's own one in the current directory (its name found
// whatever its letter case), a FILE as given, or what comes down standard input.

#include <string>

#include "common/command_line.h"
#include "forms/viewer_config.h"

namespace apps {

struct HelpSource {
  bool ownFile = false;            // the viewer's own file of the current directory
  std::string path;                // what to open (for the own file: where it is, or would be)
  std::string shownAs;             // how messages name it
  bool fromStandardInput = false;  // `path` holds what came down standard input
};

// The file `line` asks for; standard input is read to its end now (a FILE "-", or no FILE while
// standard input is a pipe). False, with a one-line reason in `error`, when that reading fails.
bool FindHelpSource(const CommandLine& line, const forms::ViewerConfig& config, HelpSource& source, std::string& error);

}  // namespace apps
