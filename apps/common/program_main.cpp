#include "common/program_main.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/grep_main.h"
#include "forms/help_forms.h"
#include "ui/application.h"
#include "ui/terminal.h"

namespace apps {

int ProgramMain(int argc, char** argv, const forms::ViewerConfig& config) {
  const char* name = config.programName.c_str();
  if (argc > 1) {
    std::string arg = argv[1];
    // The search of all topics' text on the command line (common/grep_main.cpp).
    if (arg == "--grep") return RunGrep(std::vector<std::string>(argv + 2, argv + argc), config);
    if (argc == 2 && arg == "--help") {
      std::printf(
          "Usage: %s\n"
          "Shows the hypertext help file %s of the current directory in a window.\n"
          "Tab and Shift+Tab select links, Enter or a click follows one; arrows, Page Up/Down,\n"
          "Home/End and Ctrl+Home/End scroll. C Contents, S Search, B Back, T History, P Copy.\n"
          "/ or Ctrl+F finds in the page (n, N, F3, Shift+F3 walk the matches); F finds in all topics.\n"
          "Alt+F4 closes the window; the program ends when its windows are closed.\n"
          "%s --grep [--case] [-E] PATTERN [FILE] prints topic:line:text of every matching line.\n",
          name, config.texts.helpFile.c_str(), name);
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::printf("%s %s\n", name, config.version.c_str());
      return 0;
    }
    std::fprintf(stderr, "%s: takes no arguments; it shows %s of the current directory (see --help)\n", name,
                 config.texts.helpFile.c_str());
    return 2;
  }
  std::string error;
  auto terminal = ui::OpenTerminal(&error);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  ui::Application app(*terminal);
  return forms::RunViewer(app, config);
}

}  // namespace apps
