// SPDX-License-Identifier: MIT
// Everything that makes viewer 2 itself: its help file, texts and window sizes.

#include "zavo2/viewer2_config.h"

namespace apps {

// Fills a local object in a lambda that runs on the first call alone, so the shared result can be
// const; later calls return the same reference.
const forms::ViewerConfig& Viewer2Config() {
  static const forms::ViewerConfig config = [] {
    forms::ViewerConfig c;
    c.programName = "zavo2";
    c.version = ZAVO_VERSION;
    // The benchmark waits for "Help: Contents" on the terminal, captionPrefix followed by
    // firstTopic, so changing either text makes its timed starts fail.
    c.texts = {.helpFile = "ZAVO2.TXT",
               .firstTopic = "Contents",
               .emptyTopic = "A Help topic must be supplied",
               .topicTitle = "Help",
               .topicNotFound = "Help topic '",
               .captionPrefix = "Help: ",
               .memoryTitle = "Help",
               .buttonStep = 13};
    // Buttons stand 13 apart, 12 wide plus a gap of 1, matching buttonStep above; the last covers
    // 52 to 63.
    c.main = {.top = 2,
              .left = 7,
              .height = 22,
              .width = 66,
              .hscTop = 23,
              .hscLeft = 8,
              .hscWidth = 63,
              .vscTop = 3,
              .vscLeft = 72,
              .vscHeight = 19,
              .pageLeft = 1,
              .pageHeight = 17,
              .pageWidth = 63,
              .pageBorderStyle = 0,
              .buttonWidth = 12,
              .captions = {"&Contents", "&Search...", "&Back", "His&tory...", "Co&py..."},
              .buttonLefts = {0, 13, 26, 39, 52}};
    c.aboutWindow = false;
    c.markdownWidth = 64;
    return c;
  }();
  return config;
}

}  // namespace apps
