// SPDX-License-Identifier: MIT
#pragma once
// The entry of both programs: the command line, then either text on standard output or the
// terminal and the viewer.

#include <string>

#include "common/command_line.h"
#include "engine/help_state.h"
#include "forms/viewer_config.h"
#include "helpfile/help_source.h"

namespace apps {

// The help file a run reads (helpfile::FindHelpSource), made readable: a document of another
// format (Markdown, an Info manual) converted in memory, wrapped at the viewer's page width,
// or read from the cache of conversions unless `watch` (the source is being written).
// False, with the one-line reason in `error`, when there is none or it cannot be converted.
bool OpenHelpSource(const std::string& file, bool pipeIsFile, const forms::ViewerConfig& config,
                    helpfile::HelpSource& source, std::string& error, bool watch = false);

// What the window of a run starts with: the viewer's texts, the caption naming a FILE that is not
// the viewer's own, and the options of the command line, for the help file OpenHelpSource gave
// (one made from another file is made again from it when that one is saved, under --watch).
struct WindowStart {
  forms::ViewerConfig viewer;
  engine::StartOptions start;
};
WindowStart WindowStartFor(const CommandLine& line, const helpfile::HelpSource& source,
                           const forms::ViewerConfig& config);

// Runs a viewer as a program. Exit status: 0 normally (also for --help and --version); 1 when the
// help file could not be used (missing, not a help file, unreadable) or has no topic asked for
// by --dump; 2 for bad usage or a terminal it cannot use.
int ProgramMain(int argc, char** argv, const forms::ViewerConfig& config);

}  // namespace apps
