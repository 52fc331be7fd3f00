// SPDX-License-Identifier: MIT
#include "exporter/zavoexport_cli.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "converter/source_conversion.h"
#include "exporter/site_writer.h"
#include "helpfile/help_file.h"
#include "helpfile/help_source.h"
#include "options/option_table.h"
#include "platform/output_directory.h"
#include "platform/visible_text.h"

#ifndef ZAVO_VERSION
#define ZAVO_VERSION "0"
#endif

namespace exporter {
namespace {

constexpr std::string_view kUsage =
    "Usage: zavoexport --html OUTDIR [FILE]\n"
    "       zavoexport --text OUTDIR [FILE]\n"
    "Publishes a help file of the zavo1 and zavo2 viewers: as a static web site (one page a\n"
    "topic, an index of all topics, links between them, a search box), or as one UTF-8 text\n"
    "file a topic. Both options may be given together.\n"
    "\n";

constexpr std::string_view kUsageEnd =
    "\n"
    "Without FILE, ZAVO1.TXT or else ZAVO2.TXT is exported, found as the viewers find them\n"
    "(any letter case; the current directory, then ZAVOPATH, then the installation's\n"
    "share/zavo); FILE '-' is standard input.\n"
    "Each file is written whole into a new file beside it, then renamed over the old one. FILE\n"
    "itself is never written over: an OUTDIR holding it under an output's name is refused.\n"
    "Exit status: 0 written, 1 an output could not be written (or would write over FILE), 2 the\n"
    "command line is wrong or the help file cannot be read.\n";

enum ExportOption : int { kHtml, kText, kBaseUrl, kLang, kEncoding, kHelp, kVersion };

using options::Argument;

constexpr std::array kOptions = {
    options::Option{kHtml, "--html", 0, Argument::kRequired, "OUTDIR",
                    "write the web site into OUTDIR (made when missing)"},
    options::Option{kText, "--text", 0, Argument::kRequired, "OUTDIR",
                    "write one .txt file a topic into OUTDIR (made when missing)"},
    options::Option{kBaseUrl, "--base-url", 0, Argument::kRequired, "URL",
                    "also write OUTDIR/sitemap.xml, the address of every page under URL (http:// or "
                    "https://, where the site will be published)"},
    options::Option{kLang, "--lang", 0, Argument::kRequired, "TAG",
                    "the language of the help file's text, as its pages declare it (a language tag: "
                    "de, pt-BR; default en)"},
    options::Option{kEncoding, "--encoding", 0, Argument::kRequired, "E",
                    "read FILE as E, cp437 or utf-8, instead of as its first bytes tell"},
    options::Option{kHelp, "--help", 'h', Argument::kNone, "", "print this text and exit"},
    options::Option{kVersion, "--version", 0, Argument::kNone, "", "print the version and exit"},
};

// What the command line asks for.
struct ExportCommand {
  std::optional<std::string> htmlDir, textDir, file;
  std::string baseUrl;
  std::string lang = "en";
  helpfile::ScanOptions scan;
  bool help = false, version = false;
};

// Whether `tag` has the form of a language tag: a first part of 2 to 8 letters, then parts of 1
// to 8 letters or digits, each after one '-' ("en", "de-CH", "zh-Hant-TW", "sl-rozaj-1994").
bool IsLanguageTag(std::string_view tag) {
  const auto isLetter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
  const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
  bool first = true;
  while (true) {
    const std::size_t end = std::min(tag.find('-'), tag.size());
    const std::string_view part = tag.substr(0, end);
    if (part.empty() || part.size() > 8 || (first && part.size() < 2)) return false;
    for (char ch : part) {
      if (!isLetter(ch) && (first || !isDigit(ch))) return false;
    }
    if (end == tag.size()) return true;
    tag.remove_prefix(end + 1);
    first = false;
  }
}

// The command line read into `c`; a message for the user when it is wrong.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, ExportCommand& c) {
  const options::ParsedArgs parsed = options::Parse(kOptions, args);
  if (!parsed.Ok()) return parsed.error;
  for (const options::Given& g : parsed.options) {
    switch (g.id) {
      case kHelp: c.help = true; break;
      case kVersion: c.version = true; break;
      case kHtml:
      case kText:
        if (g.value.empty()) return std::string(g.id == kHtml ? "--html" : "--text") + " needs an output directory";
        (g.id == kHtml ? c.htmlDir : c.textDir) = g.value;
        break;
      case kBaseUrl:
        if (g.value.rfind("http://", 0) != 0 && g.value.rfind("https://", 0) != 0)
          return "--base-url needs an http:// or https:// address, not '" + g.value + "'";
        c.baseUrl = g.value;
        break;
      case kLang:
        if (!IsLanguageTag(g.value))
          return "--lang needs a language tag of letters, digits and '-' (en, pt-BR), not '" + g.value + "'";
        c.lang = g.value;
        break;
      case kEncoding:
        c.scan.forcedEncoding = charset::ParseEncodingName(g.value);
        if (!c.scan.forcedEncoding) return "unknown encoding '" + g.value + "': cp437 or utf-8";
        break;
      default: break;
    }
  }
  if (parsed.operands.size() > 1) return "one help file at a time";
  if (!parsed.operands.empty()) c.file = parsed.operands[0];
  return std::nullopt;
}

const char* OpenFailure(helpfile::HelpFile::Status status) {
  switch (status) {
    case helpfile::HelpFile::Status::kNotFound: return "cannot open the file (missing, not a file, or access refused)";
    case helpfile::HelpFile::Status::kNoTopics: return "not a help file: no .TOPIC: marker line";
    case helpfile::HelpFile::Status::kNoMemory: return "not enough memory to index the file";
    default: return "the file could not be read";
  }
}

// The output file of `dir` that is the help file itself (by device and inode, so also under
// another name or through another path), which the export would replace; empty when none is.
std::string OutputThatIsTheInput(const std::string& dir, bool html, const helpfile::TopicIndex& index,
                                 const platform::FileIdentity& input) {
  platform::OutputDirectory out;
  std::string reason;
  if (!out.Open(dir, reason)) return {};  // made by the export, so it holds nothing yet
  for (const std::string& name : OutputFileNames(index, html)) {
    if (out.Holds(name, input)) return name;
  }
  return {};
}

// Whether an output of `c` would write over the help file itself; if one would, says so on `err`.
bool WouldWriteOverInput(const ExportCommand& c, const helpfile::HelpFile& help, const helpfile::TopicIndex& index,
                         const std::string& shownName, std::ostream& err) {
  const std::optional<platform::FileIdentity> input = help.Identity();
  if (!input) return false;
  for (const auto& [dir, html] : {std::pair{c.htmlDir, true}, std::pair{c.textDir, false}}) {
    if (!dir) continue;
    if (const std::string name = OutputThatIsTheInput(*dir, html, index, *input); !name.empty()) {
      err << "zavoexport: " << platform::VisibleControls(shownName) << ": " << (html ? "--html " : "--text ")
          << platform::VisibleControls(*dir) << " would write over it (as "
          << platform::VisibleControls((std::filesystem::path(*dir) / name).string()) << "): nothing written\n";
      return true;
    }
  }
  return false;
}

// ZavoexportMain once the command line is read and asks for an export.
int Export(const ExportCommand& c, std::ostream& out, std::ostream& err) {
  const std::optional<std::string>& htmlDir = c.htmlDir;
  const std::optional<std::string>& textDir = c.textDir;
  std::optional<std::string> file = c.file;
  const helpfile::ScanOptions& scan = c.scan;
  // FILE, or else the viewers' own files, found where and as the viewers find them; a Markdown
  // document or an Info manual converted as the viewers convert it.
  helpfile::HelpSource source;
  if (std::string error;
      !helpfile::FindHelpSource(file.value_or(""), false, {"ZAVO1.TXT", "ZAVO2.TXT"}, source, error) ||
      !converter::ConvertHelpSource(source, {}, error)) {
    err << "zavoexport: " << platform::VisibleControls(error) << '\n';
    return 2;
  }
  if (source.ownFile && !source.ownFileFound) {
    err << "zavoexport: no FILE given and no ZAVO1.TXT or ZAVO2.TXT in the current directory\n";
    return 2;
  }
  file = source.path;
  // Pages are titled by the file's name as it stands in the directory, or as the user gave it.
  const std::string shownName =
      source.ownFile ? std::filesystem::path(source.path).filename().string() : source.shownAs;

  helpfile::HelpFile help;
  helpfile::TopicIndex index;
  helpfile::HelpFile::Status status = help.Open(*file);
  if (status == helpfile::HelpFile::Status::kOk) status = help.BuildIndex(index, scan);
  if (status != helpfile::HelpFile::Status::kOk) {
    err << "zavoexport: " << platform::VisibleControls(shownName) << ": " << OpenFailure(status) << '\n';
    return 2;
  }
  // Refused before anything is written, so that neither output replaces the help file.
  if (WouldWriteOverInput(c, help, index, shownName, err)) return 1;
  const ExportSource exported{help, index, shownName, *file, c.baseUrl, c.lang};
  const std::size_t topics = index.TopicNames.size() - 1;

  int exitStatus = 0;
  if (htmlDir) {
    ExportResult r = WriteHtmlSite(exported, *htmlDir);
    if (r.ok) {
      out << platform::VisibleControls(*htmlDir) << ": " << topics << (topics == 1 ? " topic page" : " topic pages")
          << ", " << r.links << (r.links == 1 ? " link" : " links") << " (" << r.brokenLinks << " to no topic)\n";
    } else {
      err << "zavoexport: " << platform::VisibleControls(shownName) << ": " << platform::VisibleControls(r.error)
          << '\n';
      exitStatus = 1;
    }
  }
  if (textDir) {
    ExportResult r = WriteTextFiles(exported, *textDir);
    if (r.ok) {
      out << platform::VisibleControls(*textDir) << ": " << r.files << (r.files == 1 ? " text file" : " text files")
          << '\n';
    } else {
      err << "zavoexport: " << platform::VisibleControls(shownName) << ": " << platform::VisibleControls(r.error)
          << '\n';
      exitStatus = 1;
    }
  }
  return exitStatus;
}

}  // namespace

options::OptionTable ZavoexportOptions() { return kOptions; }

int ZavoexportMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ExportCommand c;
  if (std::optional<std::string> wrong = ParseArgs(args, c)) {
    err << "zavoexport: " << platform::VisibleControls(*wrong) << " (see --help)\n";
    return 2;
  }
  if (c.help) {
    out << kUsage << options::Usage(kOptions) << kUsageEnd;
    return 0;
  }
  if (c.version) {
    out << "zavoexport " ZAVO_VERSION "\n";
    return 0;
  }
  if (!c.htmlDir && !c.textDir) {
    err << "zavoexport: nothing to do: give --html OUTDIR or --text OUTDIR (see --help)\n";
    return 2;
  }
  try {
    return Export(c, out, err);
  } catch (const std::bad_alloc&) {
    // The writers tell their own; this is the help file's reading and indexing, before them.
    const std::string shown = c.file.value_or("the help file");
    err << "zavoexport: " << platform::VisibleControls(shown) << ": not enough memory to export it; nothing written\n";
    return 1;
  }
}

}  // namespace exporter
