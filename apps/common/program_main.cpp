// SPDX-License-Identifier: MIT
#include "common/program_main.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/grep_main.h"
#include "common/text_output.h"
#include "converter/source_conversion.h"
#include "forms/help_forms.h"
#include "forms/keys/key_help.h"
#include "helpfile/help_source.h"
#include "platform/directory.h"
#include "platform/standard_output.h"
#include "platform/visible_text.h"
#include "ui/application.h"
#include "ui/terminal.h"

namespace apps {
namespace {

void PrintUsage(const forms::ViewerConfig& config) {
  const char* name = config.programName.c_str();
  std::printf(
      "Usage: %s [OPTIONS] [FILE]\n"
      "       %s --grep %s PATTERN [FILE]\n"
      "Shows a hypertext help file in a window: FILE, or - for standard input, or else %s,\n"
      "whatever the letter case of its name, from the current directory, else from the\n"
      "directories of ZAVOPATH (colon-separated), else from the installation's share/zavo (the\n"
      "text outputs read a pipe on standard input too). A FILE without a '/' that is not in the\n"
      "current directory is looked up the same way, with or without .TXT (zavo1 zavo2), and\n"
      "then as an Info manual in the directories of INFOPATH and /usr/share/info (%s coreutils).\n"
      "A FILE named .md or .markdown (Markdown) or .info, .info.gz, .info-N (an Info manual) is\n"
      "converted to a help file in memory, and kept in $XDG_CACHE_HOME/zavo for the next run.\n"
      "\n"
      "%s"
      "ZAVO_OPTIONS holds default options, split on blanks; the command line's own win.\n"
      "\n"
      "The options of --grep:\n"
      "%s"
      "\n"
      "Exit status: 0 normally, 1 when the help file cannot be used, 2 for bad usage or when the\n"
      "text cannot be written, 128 + N when the window is ended by signal N.\n"
      "\n"
      "In the window (F1 there shows the same list):\n",
      name, name, options::Synopsis(GrepOptions()).c_str(), config.texts.helpFile.c_str(), name,
      options::Usage(ViewerOptions()).c_str(), options::Usage(GrepOptions()).c_str());
  for (const std::string& line : forms::KeyHelpLines(config)) std::printf("  %s\n", line.c_str());
}

// --where: the file a run of the viewer would open (its message when there is none), then the
// directories a help file named without a directory is looked for in, one a line (and for such
// a FILE, those of the Info manuals).
int PrintWhere(const CommandLine& line, const forms::ViewerConfig& config) {
  const std::string& name = config.programName;
  helpfile::HelpSource source;
  std::string error;
  const bool found = helpfile::FindHelpSource(line.file, false, {config.texts.helpFile}, source, error) &&
                     (!source.ownFile || source.ownFileFound);
  if (found) std::printf("%s\n", platform::VisibleControls(source.path).c_str());
  std::printf("searched:\n");
  for (const helpfile::HelpPathEntry& entry : helpfile::HelpPath()) {
    using From = helpfile::HelpPathEntry::From;
    const char* from = entry.from == From::kCurrentDirectory ? "the current directory"
                       : entry.from == From::kZavoPath       ? "ZAVOPATH"
                                                             : "the installation's";
    std::printf("  %s (%s)\n", platform::VisibleControls(entry.dir).c_str(), from);
  }
  // A FILE named without a directory is looked for as an Info manual after them.
  if (!line.file.empty() && line.file != "-" && line.file.find('/') == std::string::npos) {
    for (const std::string& dir : helpfile::InfoPath())
      std::printf("  %s (an Info manual's)\n", platform::VisibleControls(dir).c_str());
  }
  const int status = platform::FinishStandardOutput(name, found ? 0 : 1);
  if (!found) {
    if (error.empty()) error = "Help file " + source.path + " not found.";
    std::fprintf(stderr, "%s: %s\n", name.c_str(), platform::VisibleControls(error).c_str());
  }
  return status;
}

// Where the reading state of the help file `source` is kept, read now, before the terminal is
// taken: a state file that cannot be used says so on standard error and is left alone. None for
// standard input, which has no path to keep a state under, or without a state directory.
std::unique_ptr<engine::ReadingStateFile> OpenReadingState(const helpfile::HelpSource& source,
                                                           const std::string& name) {
  if (source.fromStandardInput) return nullptr;
  // A converted document keeps its place under the file it was made from.
  const std::string real = platform::RealPath(source.madeFrom.empty() ? source.path : source.madeFrom);
  const std::string dir = engine::ReadingStateDirectory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  if (real.empty() || dir.empty()) return nullptr;
  auto state = std::make_unique<engine::ReadingStateFile>(dir, real);
  std::string warning;
  state->Load(warning);
  if (!warning.empty()) std::fprintf(stderr, "%s: %s\n", name.c_str(), platform::VisibleControls(warning).c_str());
  return state;
}

// The viewer on the terminal; then, with the terminal given back, a state that could not be
// kept says so (the exit status stays the viewer's).
int RunOnTerminal(const forms::ViewerConfig& viewer, const engine::StartOptions& start,
                  const engine::ReadingStateFile* state) {
  const std::string& name = viewer.programName;
  int status = 0;
  {
    std::string error;
    auto terminal = ui::OpenTerminal(&error, name);
    if (!terminal) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    ui::Application app(*terminal);
    status = forms::RunViewer(app, viewer, start);
  }
  if (state != nullptr && !state->Error().empty())
    std::fprintf(stderr, "%s: %s\n", name.c_str(), platform::VisibleControls(state->Error()).c_str());
  return status;
}

}  // namespace

bool OpenHelpSource(const std::string& file, bool pipeIsFile, const forms::ViewerConfig& config,
                    helpfile::HelpSource& source, std::string& error, bool watch) {
  return helpfile::FindHelpSource(file, pipeIsFile, {config.texts.helpFile}, source, error) &&
         converter::ConvertHelpSource(source, {.markdownWidth = config.markdownWidth, .useCache = !watch}, error);
}

WindowStart WindowStartFor(const CommandLine& line, const helpfile::HelpSource& source,
                           const forms::ViewerConfig& config) {
  WindowStart w{.viewer = config, .start = {}};
  engine::StartOptions& start = w.start;
  start.topic = line.topic;
  start.watch = line.watch;
  start.wrap = line.wrap;
  start.maximize = line.maximize;
  start.encoding = line.encoding;
  start.resume = line.resume;
  if (!source.ownFile) {
    start.file = source.path;
    start.fileShownAs = source.shownAs;
    // The caption says which file is shown when it is not the viewer's own.
    w.viewer.texts.captionPrefix += source.shownAs + ": ";
  }
  if (!source.madeFrom.empty()) {
    start.madeFrom = source.madeFrom;
    const converter::SourceConversionOptions conversion = {.markdownWidth = config.markdownWidth, .useCache = false};
    start.remake = [source, conversion] {
      std::string why;
      return converter::ConvertHelpSourceAgain(source, conversion, why) ? std::string() : why;
    };
  }
  return w;
}

int ProgramMain(int argc, char** argv, const forms::ViewerConfig& config) {
  const std::string& name = config.programName;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const char* defaults = std::getenv(kOptionsVariable);
  ParsedCommandLine parsed = ParseCommandLine(args, defaults != nullptr ? defaults : "");
  if (!parsed.ok) {
    // An argument echoed in the message shows its control bytes as escapes, never raw.
    std::fprintf(stderr, "%s: %s (see %s --help)\n", name.c_str(), platform::VisibleControls(parsed.error).c_str(),
                 name.c_str());
    return 2;
  }
  const CommandLine& line = parsed.line;
  switch (line.action) {
    // The search of all topics' text on the command line has options of its own (common/grep_main.cpp).
    case CommandLine::Action::kGrep: return RunGrep(line.grepArgs, config);
    case CommandLine::Action::kHelp: PrintUsage(config); return platform::FinishStandardOutput(name, 0);
    case CommandLine::Action::kWhere: return PrintWhere(line, config);
    case CommandLine::Action::kVersion:
      std::printf("%s %s\n", name.c_str(), config.version.c_str());
      return platform::FinishStandardOutput(name, 0);
    default: break;
  }

  helpfile::HelpSource source;
  std::string error;
  // The window reads its own file when no FILE is named, whatever comes down standard input.
  const bool textOutput = line.action != CommandLine::Action::kView;
  if (!OpenHelpSource(line.file, textOutput, config, source, error, line.watch)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), platform::VisibleControls(error).c_str());
    return 1;
  }
  if (textOutput) return WriteTextOutput(line, source, name, config.texts.firstTopic);

  if (line.watch && source.fromStandardInput) {
    std::fprintf(stderr, "%s: --watch needs a help file, not standard input (see %s --help)\n", name.c_str(),
                 name.c_str());
    return 2;
  }
  WindowStart window = WindowStartFor(line, source, config);
  std::unique_ptr<engine::ReadingStateFile> state = OpenReadingState(source, name);
  window.start.state = state.get();
  return RunOnTerminal(window.viewer, window.start, state.get());
}

}  // namespace apps
