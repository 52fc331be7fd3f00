// SPDX-License-Identifier: MIT
#include "exporter/zavoexport_cli.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "exporter/site_writer.h"
#include "helpfile/file_paths.h"
#include "helpfile/help_file.h"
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
    "\n"
    "  --html OUTDIR  write the web site into OUTDIR (made when missing)\n"
    "  --text OUTDIR  write one .txt file a topic into OUTDIR (made when missing)\n"
    "  --base-url URL also write OUTDIR/sitemap.xml, the address of every page under URL\n"
    "                 (http:// or https://, where the site will be published)\n"
    "  --encoding=cp437|utf-8\n"
    "                 read FILE in this encoding instead of the one its first bytes tell\n"
    "  --help         print this text and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Without FILE, ZAVO1.TXT of the current directory is exported, or else ZAVO2.TXT (found\n"
    "whatever the case of their names, as the viewers find them).\n"
    "Each file is written whole into a new file beside it, then renamed over the old one. FILE\n"
    "itself is never written over: an OUTDIR holding it under an output's name is refused.\n"
    "Exit status: 0 written, 1 an output could not be written (or would write over FILE), 2 the\n"
    "command line is wrong or the help file cannot be read.\n";

// Names and arguments as the user gave them, with their control bytes shown, not sent to the
// terminal: every message stays one line.
std::string Shown(std::string_view s) { return platform::VisibleControls(s); }

const char* OpenFailure(helpfile::HelpFile::Status status) {
  switch (status) {
    case helpfile::HelpFile::Status::kNotFound: return "cannot open the file (missing, not a file, or access refused)";
    case helpfile::HelpFile::Status::kNoTopics: return "not a help file: no .TOPIC: marker line";
    case helpfile::HelpFile::Status::kNoMemory: return "not enough memory to index the file";
    default: return "the file could not be read";
  }
}

std::optional<std::string> DefaultHelpFile() {
  for (std::string_view name : {"ZAVO1.TXT", "ZAVO2.TXT"}) {
    if (std::optional<std::string> found = helpfile::FindFileNoCase("", name)) return found;
  }
  return std::nullopt;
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

}  // namespace

int ZavoexportMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> htmlDir, textDir, file;
  std::string baseUrl;
  helpfile::ScanOptions scan;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnd && arg == "--help") {
      out << kUsage;
      return 0;
    }
    if (!optionsEnd && arg == "--version") {
      out << "zavoexport " ZAVO_VERSION "\n";
      return 0;
    }
    if (!optionsEnd &&
        (arg == "--html" || arg == "--text" || arg.rfind("--html=", 0) == 0 || arg.rfind("--text=", 0) == 0)) {
      const bool html = arg.rfind("--html", 0) == 0;
      std::string dir;
      if (arg.size() > 6) {
        dir = arg.substr(7);
      } else if (i + 1 < args.size()) {
        dir = args[++i];
      }
      if (dir.empty()) {
        err << "zavoexport: " << Shown(arg.substr(0, 6)) << " needs an output directory (see --help)\n";
        return 2;
      }
      (html ? htmlDir : textDir) = dir;
    } else if (!optionsEnd && (arg == "--encoding" || arg.rfind("--encoding=", 0) == 0)) {
      std::string name;
      if (arg.size() > 10) {
        name = arg.substr(11);
      } else if (i + 1 < args.size()) {
        name = args[++i];
      }
      scan.ForcedEncoding = charset::ParseEncodingName(name);
      if (!scan.ForcedEncoding) {
        err << "zavoexport: unknown encoding '" << Shown(name) << "': cp437 or utf-8 (see --help)\n";
        return 2;
      }
    } else if (!optionsEnd && (arg == "--base-url" || arg.rfind("--base-url=", 0) == 0)) {
      baseUrl = arg.size() > 10 ? arg.substr(11) : i + 1 < args.size() ? args[++i] : "";
      if (baseUrl.rfind("http://", 0) != 0 && baseUrl.rfind("https://", 0) != 0) {
        err << "zavoexport: --base-url needs an http:// or https:// address, not '" << Shown(baseUrl)
            << "' (see --help)\n";
        return 2;
      }
    } else if (!optionsEnd && arg == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      err << "zavoexport: unknown option '" << Shown(arg) << "' (see --help)\n";
      return 2;
    } else if (file) {
      err << "zavoexport: one help file at a time (see --help)\n";
      return 2;
    } else {
      file = arg;
    }
  }
  if (!htmlDir && !textDir) {
    err << "zavoexport: nothing to do: give --html OUTDIR or --text OUTDIR (see --help)\n";
    return 2;
  }
  if (!file) file = DefaultHelpFile();
  if (!file) {
    err << "zavoexport: no FILE given and no ZAVO1.TXT or ZAVO2.TXT in the current directory\n";
    return 2;
  }

  helpfile::HelpFile help;
  helpfile::TopicIndex index;
  helpfile::HelpFile::Status status = help.Open(*file);
  if (status == helpfile::HelpFile::Status::kOk) status = help.BuildIndex(index, scan);
  if (status != helpfile::HelpFile::Status::kOk) {
    err << "zavoexport: " << Shown(*file) << ": " << OpenFailure(status) << '\n';
    return 2;
  }
  // Refused before anything is written, so that neither output replaces the help file.
  if (const std::optional<platform::FileIdentity> input = help.Identity()) {
    for (const auto& [dir, html] : {std::pair{htmlDir, true}, std::pair{textDir, false}}) {
      if (!dir) continue;
      if (const std::string name = OutputThatIsTheInput(*dir, html, index, *input); !name.empty()) {
        err << "zavoexport: " << Shown(*file) << ": " << (html ? "--html " : "--text ") << Shown(*dir)
            << " would write over it (as " << Shown((std::filesystem::path(*dir) / name).string())
            << "): nothing written\n";
        return 1;
      }
    }
  }
  const ExportSource source{help, index, *file, *file, baseUrl};
  const std::size_t topics = index.TopicNames.size() - 1;

  int exitStatus = 0;
  if (htmlDir) {
    ExportResult r = WriteHtmlSite(source, *htmlDir);
    if (r.Ok) {
      out << Shown(*htmlDir) << ": " << topics << (topics == 1 ? " topic page" : " topic pages") << ", " << r.Links
          << (r.Links == 1 ? " link" : " links") << " (" << r.BrokenLinks << " to no topic)\n";
    } else {
      err << "zavoexport: " << Shown(*file) << ": " << Shown(r.Error) << '\n';
      exitStatus = 1;
    }
  }
  if (textDir) {
    ExportResult r = WriteTextFiles(source, *textDir);
    if (r.Ok) {
      out << Shown(*textDir) << ": " << r.Files << (r.Files == 1 ? " text file" : " text files") << '\n';
    } else {
      err << "zavoexport: " << Shown(*file) << ": " << Shown(r.Error) << '\n';
      exitStatus = 1;
    }
  }
  return exitStatus;
}

}  // namespace exporter
