// SPDX-License-Identifier: MIT
#include "common/help_source.h"

#include "helpfile/file_paths.h"
#include "platform/directory.h"
#include "platform/standard_input.h"

namespace apps {

// Tries the sources in a fixed order: standard input for "-" or for a pipe with no FILE, then a
// named FILE, then the viewer's own file. An own file that is absent still returns true with the
// path it would have, so the later open reports it.
bool FindHelpSource(const CommandLine& line, const forms::ViewerConfig& config, HelpSource& source,
                    std::string& error) {
  if (line.file == "-" || (line.file.empty() && platform::StandardInputIsPipe())) {
    auto path = platform::SpoolStandardInput(&error);
    if (!path) return false;
    // `path` lets later code open the spooled input by name like any other file.
    source = {.ownFile = false, .path = *path, .shownAs = "standard input", .fromStandardInput = true};
    return true;
  }
  if (!line.file.empty()) {
    // A FILE is opened as it is named: no lookup of another letter case.
    source = {.ownFile = false, .path = line.file, .shownAs = line.file};
    return true;
  }
  const std::string& name = config.texts.helpFile;
  std::string dir = platform::CurrentDirectory();
  auto found = helpfile::FindFileNoCase(dir, name);
  source = {.ownFile = true, .path = helpfile::JoinFilePath(dir, found ? *found : name), .shownAs = name};
  return true;
}

}  // namespace apps
