// SPDX-License-Identifier: MIT
// Everything that makes viewer 1 itself: its help file, texts, window sizes and extras.

#include "zavo1/viewer1_config.h"

namespace apps {

// Builds the settings once, on the first call, and hands every caller the same const object, which
// lives until the program ends, so a caller may keep the reference.
const forms::ViewerConfig& Viewer1Config() {
  static const forms::ViewerConfig config = [] {
    forms::ViewerConfig c;
    c.programName = "zavo1";
    c.version = ZAVO_VERSION;
    c.texts = {.helpFile = "ZAVO1.TXT",
               .firstTopic = "Contents",
               .emptyTopic = "A ZAVO1 topic must be supplied",
               .topicTitle = "ZAVO1",
               .topicNotFound = "ZAVO1 topic '",
               .captionPrefix = "KRUB Hypertext Documents ZAVO1: ",
               .memoryTitle = "ZAVO1 Topic",
               .buttonStep = 11};
    // The window spans columns 1 to 79 (1 + 79 - 1), so the vertical bar at 79 sits on its right
    // edge and the horizontal bar, columns 2 to 78, stops just before it.
    c.main = {.top = 2,
              .left = 1,
              .height = 22,
              .width = 79,
              .hscTop = 23,
              .hscLeft = 2,
              .hscWidth = 77,
              .vscTop = 3,
              .vscLeft = 79,
              .vscHeight = 20,
              .pageLeft = 0,
              .pageHeight = 16,
              .pageWidth = 77,
              .pageBorderStyle = 2,
              .buttonWidth = 10,
              .captions = {"&Contents", "&Search", "&Back", "His&tory", "Co&py"},
              .buttonLefts = {0, 11, 22, 33, 44}};
    // These continue the row of five buttons: 44 + 11 = 55, then 55 + 11 = 66, so widening one
    // means moving the next.
    c.siblings = {
        {.name = "Command1", .caption = "ZAVO&2", .program = "zavo2", .left = 55, .width = 11, .tabIndex = 8},
        {.name = "Command2", .caption = "ZAVO&3", .program = "zavo3", .left = 66, .width = 10, .tabIndex = 9}};
    c.aboutWindow = true;
    c.markdownWidth = 75;
    return c;
  }();
  return config;
}

}  // namespace apps
