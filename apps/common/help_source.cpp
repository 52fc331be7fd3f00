// SPDX-License-Identifier: MIT
#include "common/help_source.h"

#include "helpfile/file_paths.h"
#include "platform/directory.h"
#include "platform/read_only_file.h"
#include "platform/standard_input.h"

namespace apps {

bool FindHelpSource(const std::string& file, bool pipeIsFile, const forms::ViewerConfig& config, HelpSource& source,
                    std::string& error) {
  if (file == "-" || (file.empty() && pipeIsFile && platform::StandardInputIsPipe())) {
    auto path = platform::SpoolStandardInput(&error);
    if (!path) return false;
    source = {.ownFile = false, .path = *path, .shownAs = "standard input", .fromStandardInput = true};
    return true;
  }
  if (!file.empty()) {
    // A FILE is opened as it is named: no lookup of another letter case. One that cannot be
    // opened is told now, as the system words it, before a terminal is taken over.
    if (platform::ReadOnlyFile probe; !probe.Open(file)) {
      error = file + ": " + platform::OpenFailureReason(file);
      return false;
    }
    source = {.ownFile = false, .path = file, .shownAs = file};
    return true;
  }
  const std::string& name = config.texts.helpFile;
  std::string dir = platform::CurrentDirectory();
  auto found = helpfile::FindFileNoCase(dir, name);
  source = {.ownFile = true, .path = helpfile::JoinFilePath(dir, found ? *found : name), .shownAs = name};
  return true;
}

}  // namespace apps
