// SPDX-License-Identifier: MIT
#pragma once
// Which help file a run reads: a FILE as given, what comes down standard input, or the program's
// own file of the current directory (its name found whatever its letter case). The viewers, their
// --grep and zavoexport all decide it here, and so does registering a bare name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helpfile {

// Where the own file `name` is: in the current directory, whatever the letter case of its name.
// Not there, `path` is where it would be, for the message that names it.
struct OwnFile {
  std::string path;
  bool found = false;
};
OwnFile FindOwnFile(std::string_view name);

struct HelpSource {
  bool ownFile = false;            // the program's own file of the current directory
  bool ownFileFound = false;       // with ownFile: the directory holds it
  std::string path;                // what to open (for the own file: where it is, or would be)
  std::string shownAs;             // how messages name it
  bool fromStandardInput = false;  // `path` holds what came down standard input
};

// The file a run reads. `file` is FILE as given: "" for none, "-" for standard input. With no
// FILE, a pipe on standard input is the help file when `pipeIsFile` (the text outputs); otherwise
// the first of `ownNames` that the current directory holds, or the first one when it holds none.
// Standard input is read to its end now. A FILE is checked here, before anything else is done
// with it. False, with a one-line reason in `error` ("FILE: No such file or directory"), when
// the file cannot be read.
bool FindHelpSource(const std::string& file, bool pipeIsFile, const std::vector<std::string>& ownNames,
                    HelpSource& source, std::string& error);

}  // namespace helpfile
