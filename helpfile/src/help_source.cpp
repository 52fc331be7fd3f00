// SPDX-License-Identifier: MIT
#include "helpfile/help_source.h"

#include "helpfile/file_paths.h"
#include "platform/directory.h"
#include "platform/read_only_file.h"
#include "platform/standard_input.h"

namespace helpfile {

OwnFile FindOwnFile(std::string_view name) {
  const std::string dir = platform::CurrentDirectory();
  const std::optional<std::string> found = FindFileNoCase(dir, name);
  return {.path = JoinFilePath(dir, found ? std::string_view(*found) : name), .found = found.has_value()};
}

bool FindHelpSource(const std::string& file, bool pipeIsFile, const std::vector<std::string>& ownNames,
                    HelpSource& source, std::string& error) {
  if (file == "-" || (file.empty() && pipeIsFile && platform::StandardInputIsPipe())) {
    auto path = platform::SpoolStandardInput(&error);
    if (!path) return false;
    source = {.path = *path, .shownAs = "standard input", .fromStandardInput = true};
    return true;
  }
  if (!file.empty()) {
    // A FILE is opened as it is named: no lookup of another letter case. One that cannot be
    // opened is told now, as the system words it, before a terminal is taken over.
    if (platform::ReadOnlyFile probe; !probe.Open(file)) {
      error = file + ": " + platform::OpenFailureReason(file);
      return false;
    }
    source = {.path = file, .shownAs = file};
    return true;
  }
  for (const std::string& name : ownNames) {
    if (OwnFile own = FindOwnFile(name); own.found) {
      source = {.ownFile = true, .ownFileFound = true, .path = own.path, .shownAs = name};
      return true;
    }
  }
  if (ownNames.empty()) {
    error = "no help file named";
    return false;
  }
  // None is there: the first name is the one the messages give.
  source = {.ownFile = true, .path = FindOwnFile(ownNames.front()).path, .shownAs = ownNames.front()};
  return true;
}

}  // namespace helpfile
