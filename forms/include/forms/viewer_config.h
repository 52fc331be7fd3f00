// SPDX-License-Identifier: MIT
#pragma once
// Everything in which the two viewers differ, as one record the programs fill in (apps/).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/help_state.h"
#include "helpfile/text_search.h"

namespace forms {

// The design of the main window's frame, page, scroll bars and button bar.
struct MainWindowLayout {
  int top = 2, left = 1, height = 22, width = 79;
  // The frame scroll bars' stored design values (their place follows the frame).
  int hscTop = 23, hscLeft = 2, hscWidth = 77;
  int vscTop = 3, vscLeft = 79, vscHeight = 20;
  int pageLeft = 0, pageHeight = 16, pageWidth = 77, pageBorderStyle = 2;
  int buttonWidth = 10;
  std::array<std::string, 5> captions;
  std::array<int, 5> buttonLefts{};
};

// A button beside the bar that runs a sibling viewer.
struct SiblingButton {
  std::string name;     // "Command1"
  std::string caption;  // "ZAVO&2"
  std::string program;  // "zavo2": looked for next to this program, then in PATH
  int left = 0, width = 10;
  int tabIndex = 8;
};

struct ViewerConfig {
  std::string programName;  // "zavo1"
  std::string version;
  engine::ViewerTexts texts;
  MainWindowLayout main;
  std::vector<SiblingButton> siblings;
  bool aboutWindow = false;
  // How the search of all topics scans (F): at most 10,000 lines listed, the rest counted.
  helpfile::TextScanOptions findAllScan = {.listCap = 10000};
  // The width a Markdown document opened in the viewer is wrapped at: its page's.
  std::size_t markdownWidth = 64;
};

}  // namespace forms
