/*
 * Turns the arguments of the zavocheck command into reports and an exit status. One pass over the
 * arguments fills the check options and the file list, and may end the run at once with 0 or 2.
 * Each file then goes through CheckHelpFile in the order given, its findings written to out by a
 * callback and its summary after them. A file that could not be checked is reported on err and the
 * next ones still run. The --search-only names are judged last, because one file having a name is
 * enough.
 */
#include "zavocheck_cli.h"

#include <cstdint>
#include <string_view>

#include "help_checker.h"
#include "helpfile/code_page.h"
#include "platform/visible_text.h"

#ifndef ZAVO_VERSION
// Has to be a string literal: --version joins it to the text around it at compile time.
#define ZAVO_VERSION "0"
#endif

namespace checker {
namespace {

constexpr std::string_view kUsage =
    "Usage: zavocheck [OPTION]... FILE...\n"
    "Checks help files of the zavo1 and zavo2 viewers (ZAVO1.TXT, ZAVO2.TXT) with the viewers'\n"
    "own rules, and reports each problem as FILE:LINE:COL: error|warning: message.\n"
    "\n"
    "Errors: a link to a topic that is not in the file; a link start marker without its end\n"
    "marker on the line; an empty link; no topic at all; no topic named Contents.\n"
    "Warnings: a second topic of a name; a topic no link reaches from Contents; a name with\n"
    "leading or trailing blanks; a line that looks like a marker but is text; lines before\n"
    "the first marker; a topic with no lines; an end marker without its start marker.\n"
    "\n"
    "  --werror            exit with status 1 on warnings too\n"
    "  --search-only=NAME  the topic NAME is meant to be found only through the Search list:\n"
    "                      no warning that no link reaches it, and the topics its links lead\n"
    "                      to count as reached (may be given several times)\n"
    "  --help              print this text and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "After each file a summary line: FILE: N topics, N links, N errors, N warnings.\n"
    "Exit status: 0 no errors, 1 errors (or warnings with --werror), 2 a file could not be\n"
    "read or the command line is wrong.\n";

// Names and arguments as the user gave them, with their control bytes shown, not sent to the
// terminal.
std::string Shown(std::string_view s) { return platform::VisibleControls(s); }

// Adds a plain "s" unless n is 1, so 0 gives "0 errors" and 1 gives "1 error"; a word with another
// plural would come out wrong.
std::string Count(std::int64_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

int ZavocheckMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CheckOptions options;
  // Runs parallel to options.SearchOnly: index i is the same name in both and in found below, so
  // push to both together.
  std::vector<std::string> shownNames;  // the search-only names as given, for messages
  std::vector<std::string> files;
  bool werror = false;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument are shorter than two characters and so count as file names,
    // as does everything after "--".
    if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--help") {
      out << kUsage;
      return 0;
    } else if (arg == "--version") {
      out << "zavocheck " ZAVO_VERSION "\n";
      return 0;
    } else if (arg == "--werror") {
      werror = true;
    } else if (arg == "--search-only" || arg.rfind("--search-only=", 0) == 0) {
      std::string name;
      if (arg == "--search-only") {
        if (i + 1 == args.size()) {
          err << "zavocheck: --search-only needs a topic name (see --help)\n";
          return 2;
        }
        // Takes the next argument whatever it looks like, even one starting with '-', and moves i
        // past it so that it is not read again as an option or file.
        name = args[++i];
      } else {
        name = arg.substr(std::string_view("--search-only=").size());
      }
      // Names on the command line are UTF-8; the file's are code page 437.
      options.SearchOnly.push_back(helpfile::FromUtf8(name));
      shownNames.push_back(name);
    } else {
      err << "zavocheck: unknown option '" << Shown(arg) << "' (see --help)\n";
      return 2;
    }
  }
  if (files.empty()) {
    err << "zavocheck: no file to check (see --help)\n";
    return 2;
  }

  int status = 0;
  std::vector<bool> found(options.SearchOnly.size(), false);
  for (const std::string& file : files) {
    const std::string shownFile = Shown(file);
    CheckResult r = CheckHelpFile(file, options, [&](const Finding& f) {
      out << shownFile << ':' << f.Line << ':' << f.Column << ": "
          << (f.Kind == Severity::kError ? "error: " : "warning: ") << helpfile::ToUtf8(f.Message) << '\n';
    });
    if (r.Status != CheckResult::Outcome::kChecked) {
      // Flushed before writing to err, so that the reports of earlier files come first when both
      // streams go to one place.
      out.flush();
      err << "zavocheck: " << shownFile << ": " << r.Reason << '\n';
      status = 2;
      continue;
    }
    for (std::size_t i = 0; i < found.size(); ++i) found[i] = found[i] || r.SearchOnlyFound[i];
    out << shownFile << ": " << Count(r.Topics, "topic") << ", " << Count(r.Links, "link") << ", "
        << Count(r.Errors, "error") << ", " << Count(r.Warnings, "warning") << '\n';
    // Only a status of 0 is raised to 1, so a 2 from an unreadable file outlasts errors found in
    // later files.
    if (status == 0 && (r.Errors > 0 || (werror && r.Warnings > 0))) status = 1;
  }
  // Taken before the loop, which sets status to 2 itself; testing status inside would stop after
  // the first missing name. With a file unread nothing is reported, as that file might have had
  // the name.
  bool allRead = status != 2;
  for (std::size_t i = 0; i < found.size(); ++i) {
    // Only a name that none of the files has is a mistake: each file may have its own.
    if (!found[i] && allRead) {
      out.flush();
      err << "zavocheck: --search-only: no topic named '" << Shown(shownNames[i]) << "' in the files checked\n";
      status = 2;
    }
  }
  return status;
}

}  // namespace checker
