// SPDX-License-Identifier: MIT
#include "checker/zavocheck_cli.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "charset/cp437.h"
#include "charset/encoding.h"
#include "checker/help_checker.h"
#include "finding_output.h"
#include "options/option_table.h"
#include "platform/standard_input.h"
#include "platform/visible_text.h"

#ifndef ZAVO_VERSION
// Used only when the build sets no ZAVO_VERSION. Either value has to be a string literal, because
// ParseArgs joins it to its neighbours by literal concatenation.
#define ZAVO_VERSION "0"
#endif

namespace checker {
namespace {

// The help text before the option list. ParseArgs puts options::Usage(kOptions) between this and
// kUsageEnd, so an option is described in kOptions and not here; the blank line at the end sets
// the list apart.
constexpr std::string_view kUsage =
    "Usage: zavocheck [OPTION]... [FILE]...\n"
    "Checks help files of the zavo1 and zavo2 viewers (ZAVO1.TXT, ZAVO2.TXT) with the viewers'\n"
    "own rules, and reports each problem as FILE:LINE:COL: error|warning: message.\n"
    "With no FILE and a pipe on standard input, or with FILE '-', the file is read from\n"
    "standard input.\n"
    "\n"
    "Errors (their kinds in brackets): a link to a topic that is not in the file, with the\n"
    "nearest names (broken-link); a link start marker without its end marker on the line\n"
    "(unclosed-link); an empty link (empty-link); no topic at all (no-topics); no topic named\n"
    "Contents (no-contents).\n"
    "Warnings: a second topic of a name (duplicate-name); a topic no link reaches from Contents\n"
    "(unreached); a name with leading or trailing blanks (name-blanks); a topic with an empty\n"
    "name (empty-name); a line that looks like a marker but is text (marker-look-alike); lines\n"
    "before the first marker (preamble); a topic with no lines (empty-topic); an end marker\n"
    "without its start marker (stray-end); a marker on the last line (last-line-marker); a byte\n"
    "26 before the end of the file (eof-byte); control bytes other than TAB and the link markers\n"
    "(control-byte); a line wider than the page (wide-line); a topic name longer than the\n"
    "caption shows (long-name); a file read as code page 437 that looks like UTF-8 or UTF-16\n"
    "(encoding); a byte sequence that is not UTF-8 in a UTF-8 file (invalid-utf8); a file named\n"
    "UTF-8 by --encoding that looks like code page 437 (looks-cp437).\n"
    "\n"
    "A file is read as UTF-8 when it begins with a UTF-8 byte order mark or its first 64 KiB are\n"
    "valid UTF-8 with a character of two or more bytes, otherwise as code page 437, as the\n"
    "viewers read it. In UTF-8 links may also be written with the characters U+25C4 and U+25BA,\n"
    "names compare by Unicode simple case folding, columns count characters and --width cells.\n"
    "\n";

constexpr std::string_view kUsageEnd =
    "\n"
    "After each file a summary line: FILE: N topics, N links, N errors, N warnings.\n"
    "Exit status: 0 no errors, 1 errors (or warnings with -W error), 2 a file could not be\n"
    "read or the command line is wrong.\n";

// The ids tie a row of kOptions to its case in Apply. A new option needs all three: with no case,
// Apply's default accepts it and does nothing.
enum CheckerOption : int { kEncoding, kWidth, kMaxErrors, kWarning, kWerror, kFormat, kSearchOnly, kHelp, kVersion };

using options::Argument;

// Read twice: options::Parse takes the command line apart by it, and options::Usage makes the help
// from it. The defaults named in these texts are typed by hand, so a change to kDefaultMaxErrors,
// or to the page width CheckOptions starts with, has to be made here too.
constexpr std::array kOptions = {
    options::Option{kEncoding, "--encoding", 0, Argument::kRequired, "E",
                    "read the files as E, cp437 or utf-8, whatever they look like"},
    options::Option{kWidth, "--width", 0, Argument::kRequired, "N",
                    "the page is N columns wide (default 75, the wider viewer's)"},
    options::Option{kMaxErrors, "--max-errors", 0, Argument::kRequired, "N",
                    "show at most N findings of a file, then how many more there are\n(default 100; 0 shows all)"},
    options::Option{
        kWarning, "", 'W', Argument::kRequired, "no-KIND",
        "do not look for warnings of KIND (-W KIND looks again);\n-W error exits with status 1 on warnings too"},
    options::Option{kWerror, "--werror", 0, Argument::kNone, "", "exit with status 1 on warnings too (as -W error)"},
    options::Option{kFormat, "--format", 0, Argument::kRequired, "F",
                    "text (the default), or json: --format=json prints one JSON object a\n"
                    "line per finding: file, line, column, severity, kind, message,\n"
                    "suggestion (the nearest name, or null); the summary and the count of\n"
                    "findings not shown go to standard error"},
    options::Option{kSearchOnly, "--search-only", 0, Argument::kRequired, "NAME",
                    "the topic NAME is meant to be found only through the Search list:\n"
                    "no warning that no link reaches it, and the topics its links lead\n"
                    "to count as reached (may be given several times)"},
    options::Option{kHelp, "--help", 'h', Argument::kNone, "", "print this text and exit"},
    options::Option{kVersion, "--version", 0, Argument::kNone, "", "print the version and exit"},
};

constexpr std::string_view kStandardInputName = "(standard input)";
constexpr std::int64_t kDefaultMaxErrors = 100;

// A count with its noun, which takes a plain "s" except at exactly 1: "1 link", "0 links", "2
// links".
std::string Count(std::int64_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// The whole of `text` has to be a decimal number of at least `least`. from_chars skips no blanks
// and takes no plus sign, so " 5" and "+5" fail; "75x" fails because the end is not reached, and
// an empty or overflowing text by its error code.
std::optional<std::int64_t> Number(std::string_view text, std::int64_t least) {
  std::int64_t n = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || n < least) return std::nullopt;
  return n;
}

// What the command line asks for. `check` is handed to CheckHelpFile for each file; the other
// members steer the messages, the output and the exit status here.
struct Options {
  CheckOptions check;
  std::vector<std::string> shownNames;  // the search-only names as given, for messages
  std::vector<std::string> files;
  bool warningsAreErrors = false;
  std::int64_t maxErrors = kDefaultMaxErrors;
  OutputFormat format = OutputFormat::kText;
};

// -W's argument: error, KIND or no-KIND.
std::optional<std::string> ApplyWarning(const std::string& v, Options& o) {
  // Tested before the lookup, since "error" here is a setting and not a kind. Nothing sets it
  // back, so a later -W KIND leaves it on.
  if (v == "error") {
    o.warningsAreErrors = true;
    return std::nullopt;
  }
  // rfind with position 0 can match only at the start, so this is a prefix test: "no-wide-line"
  // gives off and the name "wide-line".
  bool off = v.rfind("no-", 0) == 0;
  std::string_view name = off ? std::string_view(v).substr(3) : std::string_view(v);
  auto kind = KindNamed(name);
  if (!kind) return "-W: no kind of warning named '" + platform::VisibleControls(name) + "' (see --help)";
  if (!IsWarningKind(*kind))
    return "-W: '" + platform::VisibleControls(name) + "' is an error, which cannot be turned off";
  if (off) {
    // One bit for each kind, set to silence it and cleared below to look again. Options are
    // applied in turn, so of "-W no-preamble -W preamble" the last one holds.
    o.check.disabled |= KindBit(*kind);
  } else {
    o.check.disabled &= ~KindBit(*kind);
  }
  return std::nullopt;
}

// One option's argument applied to `o`; a message for the user when it is wrong.
std::optional<std::string> Apply(const options::Given& g, Options& o) {
  const std::string& v = g.value;
  switch (g.id) {
    case kWerror: o.warningsAreErrors = true; break;
    case kSearchOnly:
      // Names on the command line are UTF-8; the file's are code page 437.
      o.check.searchOnly.push_back(charset::cp437::FromUtf8(v));
      // The name is kept in both encodings, as the encoding may be settled only when a file is
      // read. The three lists grow together: index i means the same name in each, and in
      // Reporting::found.
      o.check.searchOnlyUtf8.push_back(v);
      o.shownNames.push_back(v);
      break;
    case kEncoding: {
      auto e = charset::ParseEncodingName(v);
      if (!e) return "--encoding: '" + platform::VisibleControls(v) + "' is neither cp437 nor utf-8";
      o.check.encoding = *e;
      break;
    }
    case kWidth: {
      auto n = Number(v, 1);
      if (!n) return "--width: '" + platform::VisibleControls(v) + "' is not a number of columns of at least 1";
      o.check.pageWidth = *n;
      break;
    }
    case kMaxErrors: {
      // Zero is let through here, unlike for --width, because it stands for showing all findings.
      auto n = Number(v, 0);
      if (!n) return "--max-errors: '" + platform::VisibleControls(v) + "' is not a number of 0 or more";
      o.maxErrors = *n;
      break;
    }
    case kFormat:
      if (v == "json") {
        o.format = OutputFormat::kJson;
      } else if (v == "text") {
        o.format = OutputFormat::kText;
      } else {
        return "--format: '" + platform::VisibleControls(v) + "' is neither text nor json";
      }
      break;
    case kWarning: return ApplyWarning(v, o);
    // --help and --version have no case, since ParseArgs returns before it applies anything when
    // either is given.
    default: break;
  }
  return std::nullopt;
}

// The command line read into `o`; a message for the user when it is wrong. Sets `done` for
// --help and --version, whose text is then in `text`.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& o, bool& done, std::string& text) {
  const options::ParsedArgs parsed = options::Parse(kOptions, args);
  if (!parsed.Ok()) return platform::VisibleControls(parsed.error) + " (see --help)";
  // Looked for before any argument is applied, so "--width=x --help" prints the help and does not
  // complain of the width. A command line that options::Parse rejects has already failed above. If
  // both are given, the first one wins.
  for (const options::Given& g : parsed.options) {
    if (g.id == kHelp || g.id == kVersion) {
      text = g.id == kHelp ? std::string(kUsage) + options::Usage(kOptions) + std::string(kUsageEnd)
                           : std::string("zavocheck " ZAVO_VERSION "\n");
      done = true;
      return std::nullopt;
    }
  }
  for (const options::Given& g : parsed.options) {
    // The first wrong argument ends the work. `o` may then be half filled, and the caller must not
    // use it.
    if (auto wrong = Apply(g, o)) return wrong;
  }
  o.files = parsed.operands;
  return std::nullopt;
}

}  // namespace

// Outside the unnamed namespace so that other files can reach the same table the parser uses.
options::OptionTable ZavocheckOptions() { return kOptions; }

namespace {

// Where the findings and summaries of the files go, and what the files found of the search-only names.
struct Reporting {
  const Options& o;
  FindingOutput& findings;
  std::ostream& err;
  // One flag for each search-only name, set once any checked file has it; its length is fixed when
  // ZavocheckMain builds this.
  std::vector<bool> found;
  std::optional<std::string> spooled;  // standard input is read once, for every '-'

  // Summaries and counts of findings not shown: with the findings in text, beside them in JSON.
  void Note(const std::string& line) {
    if (o.format == OutputFormat::kJson) {
      // The findings go out first, so that a summary on the error stream follows its file's
      // findings where both streams end in one terminal.
      findings.Flush();
      err << line << '\n';
    } else {
      findings.Line(line);
    }
  }
  // A file that could not be read: status 2.
  int Unreadable(const std::string& shownFile, const std::string& reason) {
    findings.Flush();
    err << "zavocheck: " << shownFile << ": " << reason << '\n';
    return 2;
  }

  // Checks the FILE operand `file`; returns its exit status.
  int Check(const std::string& file) {
    const bool fromInput = file == "-";
    // For messages only: a file name may hold control characters, which must not reach the output
    // raw. The file is opened by `file` as given.
    const std::string shownFile = fromInput ? std::string(kStandardInputName) : platform::VisibleControls(file);
    std::string path = file;
    if (fromInput) {
      // Standard input can be read to its end only once, so a second '-' reuses the path of the
      // first spool. A failed spool leaves this empty, and the next '-' tries again.
      if (!spooled) {
        std::string error;
        auto spool = platform::SpoolStandardInput(&error);
        if (!spool) return Unreadable(shownFile, platform::VisibleControls(error));
        spooled = *spool;
      }
      path = *spooled;
    }
    // Has to come before CheckHelpFile, which reports into `findings` as it goes.
    findings.SetFile(shownFile);
    CheckResult r = CheckHelpFile(path, o.check, findings);
    if (r.status != CheckResult::Outcome::kChecked) return Unreadable(shownFile, r.reason);
    // With --max-errors=100 and 30 findings beyond it, the note reads "FILE: 30 more findings not
    // shown (--max-errors=100)".
    if (r.untold > 0) {
      Note(shownFile + ": " + Count(r.untold, "more finding") +
           " not shown (--max-errors=" + std::to_string(o.maxErrors) + ")");
    }
    // Joined by "or", so a later file without the name does not undo an earlier find.
    // searchOnlyFound has to hold an entry for each search-only name. An unreadable file has
    // returned above and adds nothing.
    for (std::size_t i = 0; i < found.size(); ++i) found[i] = found[i] || r.searchOnlyFound[i];
    Note(shownFile + ": " + Count(r.topics, "topic") + ", " + Count(r.links, "link") + ", " + Count(r.errors, "error") +
         ", " + Count(r.warnings, "warning"));
    // The conditional takes in the whole "or": errors give 1 by themselves, warnings only with -W
    // error or --werror.
    return r.errors > 0 || (o.warningsAreErrors && r.warnings > 0) ? 1 : 0;
  }
};

}  // namespace

int ZavocheckMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const CommandSetting& setting) {
  Options o;
  bool done = false;
  std::string text;
  // A wrong command line ends with status 2 before any file is opened.
  if (auto wrong = ParseArgs(args, o, done, text)) {
    err << "zavocheck: " << *wrong << '\n';
    return 2;
  }
  if (done) {
    out << text;
    return 0;
  }
  if (o.files.empty()) {
    // Without a pipe the program would sit waiting for typed input. A '-' given by name is an
    // operand, so it does not come through this test.
    if (!setting.standardInputIsPipe) {
      err << "zavocheck: no file to check (see --help)\n";
      return 2;
    }
    o.files.emplace_back("-");
  }
  // Has to be set before the first Check, which passes o.check on to the checker.
  o.check.maxTold = o.maxErrors;

  FindingOutput findings(out, o.format);
  // Holds references to `o`, `findings` and `err`, so it must not outlive them. It is one object
  // for all files, because the found flags and the spooled input carry over from file to file.
  Reporting reporting{o, findings, err, std::vector<bool>(o.check.searchOnly.size(), false), std::nullopt};
  int status = 0;
  for (const std::string& file : o.files) {
    const int one = reporting.Check(file);
    // The highest status wins and no file stops the loop: files ending in 1, 2 and 0 give 2 in
    // all.
    if (one == 2 || status == 0) status = std::max(status, one);
  }
  findings.Flush();
  // Taken before the loop, which sets status to 2 itself; testing status inside would report only
  // the first missing name. After an unreadable file nothing is reported, as that file might have
  // had the name.
  bool allRead = status != 2;
  for (std::size_t i = 0; i < reporting.found.size(); ++i) {
    // Only a name that none of the files has is a mistake: each file may have its own.
    if (!reporting.found[i] && allRead) {
      err << "zavocheck: --search-only: no topic named '" << platform::VisibleControls(o.shownNames[i])
          << "' in the files checked\n";
      // A name found nowhere counts as a wrong command line, so 2 replaces even a 1 from errors in
      // the files.
      status = 2;
    }
  }
  return status;
}

}  // namespace checker
