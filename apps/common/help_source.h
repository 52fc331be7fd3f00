// SPDX-License-Identifier: MIT
#pragma once
// Which help file a run reads: the viewer's own one in the current directory (its name found
// whatever its letter case), a FILE as given, or what comes down standard input.

#include <string>

#include "forms/viewer_config.h"

namespace apps {

struct HelpSource {
  bool ownFile = false;            // the viewer's own file of the current directory
  std::string path;                // what to open (for the own file: where it is, or would be)
  std::string shownAs;             // how messages name it
  bool fromStandardInput = false;  // `path` holds what came down standard input
};

// The file a run reads. `file` is FILE as given: "" for none, "-" for standard input. With no
// FILE, a pipe on standard input is the help file when `pipeIsFile` (the text outputs); the
// window shows the viewer's own file then, whatever standard input is. Standard input is read to
// its end now. A FILE is checked here, before anything else is done with it. False, with a
// one-line reason in `error` ("FILE: No such file or directory"), when the file cannot be read.
bool FindHelpSource(const std::string& file, bool pipeIsFile, const forms::ViewerConfig& config, HelpSource& source,
                    std::string& error);

}  // namespace apps
