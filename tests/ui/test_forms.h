// SPDX-License-Identifier: MIT
#pragma once
// Small windows built the way the viewers build theirs: a resizable main window with frame
// scroll bars, a page and a button array, and a fixed dialog with default and cancel buttons.

#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"

namespace uitest {

using namespace ui;

// Builds a main window for tests and records what happens to it: the handlers set in the
// constructor append to the public vectors or raise the counters, and tests read these afterwards.
// The handlers capture this, so the object must stay where it was built. The control pointers
// refer to what Add made and are not deleted here.
class MainLike : public Form {
 public:
  explicit MainLike(Application& app)
      : Form(app, {.caption = "Main",
                   .top = 2,
                   .left = 1,
                   .height = 22,
                   .width = 79,
                   .borderStyle = ui::BorderStyle::kSizable}) {
    // With onFrame, the place is given in the form's own coordinates, not the client area's. The
    // form covers rows 2 to 23 and columns 1 to 79, so row 23 is its bottom frame line, and
    // columns 2 to 78 lie between the corners. Changing the form's place or size means changing
    // these numbers too.
    hsc = &Add<ScrollBar>({.kind = ControlKind::kHScrollBar,
                           .name = "hscHelp",
                           .top = 23,
                           .left = 2,
                           .height = 1,
                           .width = 77,
                           .tabIndex = 6,
                           .tabStop = false,
                           .value = 1,
                           .min = 1,
                           .max = 32767,
                           .smallChange = 1,
                           .largeChange = 20,
                           .onFrame = true});
    // Column 79 is the form's right frame line (1 + 79 - 1), and rows 3 to 22 lie between its
    // corners.
    vsc = &Add<ScrollBar>({.kind = ControlKind::kVScrollBar,
                           .name = "vscHelp",
                           .top = 3,
                           .left = 79,
                           .height = 20,
                           .width = 1,
                           .tabIndex = 7,
                           .tabStop = false,
                           .value = 1,
                           .min = 1,
                           .max = 32767,
                           .smallChange = 1,
                           .largeChange = 1,
                           .onFrame = true});
    // The page starts at client row 3, just below the three rows of buttons, and its 77 columns
    // fill the width inside the frame. It comes first in tab order, and only it and sib are tab
    // stops.
    page = &Add<PictureBox>({.kind = ControlKind::kPictureBox,
                             .name = "pctBackground",
                             .top = 3,
                             .left = 0,
                             .height = 16,
                             .width = 77,
                             .backColor = 3,
                             .foreColor = 0,
                             .borderStyle = ui::BorderStyle::kSizable,
                             .autoRedraw = true,
                             .tabIndex = 0,
                             .tabStop = true});
    const char* captions[] = {"&Contents", "&Search", "&Back", "His&tory", "Co&py"};
    for (int i = 0; i < 5; ++i) {
      // The five buttons share one name and differ by index. A step of 11 with a width of 10
      // leaves one blank column between them: button 4 covers columns 44 to 53, and sib follows at
      // 55. Tab indexes 1 to 5 fall between the page's 0 and the scroll bars' 6 and 7.
      bar[i] = &Add<CommandButton>({.kind = ControlKind::kCommandButton,
                                    .name = "cmdButtonBar",
                                    .index = i,
                                    .top = 0,
                                    .left = i * 11,
                                    .height = 3,
                                    .width = 10,
                                    .caption = captions[i],
                                    .tabIndex = 1 + i,
                                    .tabStop = false});
      // The index is captured by value because the loop variable is gone by the time a click
      // comes.
      bar[i]->onClick = [this, i] { clicks.push_back(i); };
    }
    sib = &Add<CommandButton>({.kind = ControlKind::kCommandButton,
                               .name = "Command1",
                               .top = 0,
                               .left = 55,
                               .height = 3,
                               .width = 11,
                               .caption = "ZAVO&2",
                               .tabIndex = 8,
                               .tabStop = true});
    onLoad = [this] { ++loads; };
    onResize = [this] { ++resizes; };
    // The request is counted before the decision, so refused ones count too. With cancelUnload
    // set, the handler reports the refusal through cancel and hides the window instead; a test can
    // set the flag at any time before the request.
    onUnload = [this](int& cancel) {
      ++unloadRequests;
      if (cancelUnload) {
        cancel = -1;
        Hide();
      }
    };
    page->onKeyUp = [this](int key, int shift) { keyUps.push_back({key, shift}); };
    page->onKeyPress = [this](int ascii) { keyPresses.push_back(ascii); };
    // Stores button, column and row, in that order, and drops the shift state. The cast cuts
    // fractions off, so 3.7 is stored as 3.
    page->onMouseUp = [this](int button, int, float x, float y) {
      mouseUps.push_back({button, static_cast<int>(x), static_cast<int>(y)});
    };
    // The handler gets no value, so the bar is asked for its position at the time of the event.
    vsc->onChange = [this] { vChanges.push_back(vsc->Value()); };
  }

  ScrollBar* hsc;
  ScrollBar* vsc;
  PictureBox* page;
  CommandButton* bar[5];
  CommandButton* sib;
  int loads = 0, resizes = 0, unloadRequests = 0;
  bool cancelUnload = false;
  std::vector<int> clicks;
  std::vector<std::pair<int, int>> keyUps;
  std::vector<int> keyPresses;
  std::vector<std::vector<int>> mouseUps;
  std::vector<int> vChanges;
};

// Builds a fixed dialog that answers through its tag: OK and Cancel set the tag and hide the form
// without unloading it, so the caller can still read the tag and the controls. The third button
// only counts its clicks and leaves the dialog open.
class DialogLike : public Form {
 public:
  explicit DialogLike(Application& app)
      : Form(app, {.caption = "Search",
                   .top = 2,
                   .left = 10,
                   .height = 21,
                   .width = 55,
                   .borderStyle = ui::BorderStyle::kFixed,
                   .minButton = false,
                   .maxButton = false}) {
    ok = &Add<CommandButton>({.kind = ControlKind::kCommandButton,
                              .name = "cmdOK",
                              .top = 2,
                              .left = 40,
                              .height = 3,
                              .width = 12,
                              .caption = "&OK",
                              .tabIndex = 3,
                              .isDefault = true});
    cancel = &Add<CommandButton>({.kind = ControlKind::kCommandButton,
                                  .name = "cmdCancel",
                                  .top = 5,
                                  .left = 40,
                                  .height = 3,
                                  .width = 12,
                                  .caption = "Canc&el",
                                  .tabIndex = 4,
                                  .isCancel = true});
    print = &Add<CommandButton>({.kind = ControlKind::kCommandButton,
                                 .name = "Command1",
                                 .top = 8,
                                 .left = 40,
                                 .height = 3,
                                 .width = 12,
                                 .caption = "Pr&int Bar",
                                 .tabIndex = 7});
    prompt = &Add<Label>({.kind = ControlKind::kLabel,
                          .name = "lblSelectTopic",
                          .top = 1,
                          .left = 1,
                          .height = 1,
                          .width = 26,
                          .caption = "Select topic to display:",
                          .tabIndex = 6});
    // The form's 21 rows less its frame are 19, so rows 16 to 18 are the last three, and 53
    // columns are the full inner width.
    strip = &Add<PictureBox>({.kind = ControlKind::kPictureBox,
                              .name = "Picture2",
                              .top = 16,
                              .left = 0,
                              .height = 3,
                              .width = 53,
                              .backColor = 1,
                              .foreColor = 11,
                              .borderStyle = ui::BorderStyle::kFixed,
                              .tabIndex = 8,
                              .tabStop = false});
    // The container is given by name and must match the strip's "Picture2"; top and left then
    // count from inside the strip. Its frame leaves 51 by 1 cells, just the label's size, and the
    // caption's 50 characters fit. ALT-I in the text is the access key of "Pr&int Bar", so the two
    // must change together.
    stripLabel = &Add<Label>({.kind = ControlKind::kLabel,
                              .name = "Label2",
                              .top = 0,
                              .left = 0,
                              .height = 1,
                              .width = 51,
                              .caption = " Print Bar (ALT-I) Prints ONLY the Clipboard Text.",
                              .backColor = 1,
                              .foreColor = 15,
                              .tabIndex = 9,
                              .container = "Picture2"});
    // The tag is set before Hide, so whoever goes on once the window is hidden already finds the
    // answer.
    ok->onClick = [this] {
      SetTag("ok");
      Hide();
    };
    // Cancel writes the tag as well, so one left by an earlier OK on the same object does not
    // stay.
    cancel->onClick = [this] {
      SetTag("");
      Hide();
    };
    print->onClick = [this] { ++prints; };
  }
  CommandButton* ok;
  CommandButton* cancel;
  CommandButton* print;
  Label* prompt;
  PictureBox* strip;
  Label* stripLabel;
  int prints = 0;
};

}  // namespace uitest
