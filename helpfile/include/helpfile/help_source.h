// SPDX-License-Identifier: MIT
#pragma once
// Which help file a run reads: a FILE as given, what comes down standard input, or the program's
// own file, found on the help path (its name found whatever its letter case), or a document of
// another format the help file is made from (a Markdown document, an Info manual, found on the
// Info path too). The viewers, their --grep and --where and zavoexport all decide it here, and
// so does registering a bare name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helpfile {

// Where a help file named without a directory is looked for, in this order: the current
// directory, the directories of ZAVOPATH (colon-separated, empty entries passed over), and the
// installation's data directory (share/zavo of the prefix the running executable is installed
// in, found from the executable's own path).
struct HelpPathEntry {
  std::string dir;
  enum class From { kCurrentDirectory, kZavoPath, kInstallation } from;
};
std::vector<HelpPathEntry> HelpPath();

// Where the own file `name` is: the first directory of the help path that holds it, whatever the
// letter case of its name. Not there, `path` is where it would be in the current directory, for
// the message that names it.
struct OwnFile {
  std::string path;
  bool found = false;
};
OwnFile FindOwnFile(std::string_view name);

// Where an Info manual named without a directory is looked for, after the help path: the
// directories of INFOPATH (colon-separated; an empty entry stands for the default directories,
// and with no INFOPATH they are the path), then /usr/share/info, each once.
std::vector<std::string> InfoPath();

// What a file holds, told by its name: a help file unless it ends in .md or .markdown (a
// Markdown document), .info or .info-N (an Info manual or one of its parts), each with or
// without .gz after it; another name ending in .gz is compressed, and what it holds is told from
// its text once uncompressed. A help file never changes its meaning by its content.
enum class SourceFormat { kHelpFile, kMarkdown, kInfo, kCompressed };
SourceFormat FormatOfName(std::string_view path);

struct HelpSource {
  bool ownFile = false;                           // the program's own file of the current directory
  bool ownFileFound = false;                      // with ownFile: the directory holds it
  std::string path;                               // what to open (for the own file: where it is, or would be)
  std::string shownAs;                            // how messages name it
  bool fromStandardInput = false;                 // `path` holds what came down standard input
  SourceFormat format = SourceFormat::kHelpFile;  // what `path` holds
  // A help file made from `madeFrom` (a Markdown document, an Info manual) is kept in memory,
  // and `path` opens it (converter/source_conversion.h makes it).
  std::string madeFrom;
};

// The file a run reads. `file` is FILE as given: "" for none, "-" for standard input. With no
// FILE, a pipe on standard input is the help file when `pipeIsFile` (the text outputs); otherwise
// the first of `ownNames` in the first directory of the help path that holds one, or the first
// name in the current directory when none does. A FILE that is a bare name (no '/') and names
// nothing in the current directory is looked up on the help path, as it is and with ".TXT"
// added, whatever its letter case, and then as an Info manual on the Info path (NAME.info,
// NAME.info.gz, NAME, NAME.gz in each directory, as the Info reader finds its manuals).
// Standard input is read to its end now. A FILE is checked here, before anything else is done
// with it. False, with a one-line reason in `error` ("FILE: No such file or directory"), when
// the file cannot be read.
bool FindHelpSource(const std::string& file, bool pipeIsFile, const std::vector<std::string>& ownNames,
                    HelpSource& source, std::string& error);

}  // namespace helpfile
