// SPDX-License-Identifier: MIT
// The design of frmHelpMain: the controls in their order in the form, with the properties they
// start with on every load.

#include "forms/main/frm_help_main.h"
#include "ui/cell_grid.h"

namespace forms {

using ui::ControlKind;

// Builds the help window's controls once, with the properties they start with, and keeps a pointer
// to each in parts, where the Bind functions hang their handlers. Places and sizes of the scroll
// bars, page and buttons come from config.main, so viewers differ by their config and not by code
// here. The constructor adds the scroll bars and the page itself, then the button bar, then the
// find bar. Much of this geometry is only a start: onResize moves the page, and PlaceBar lays out
// the find bar whenever it is shown.
FrmHelpMain::FrmHelpMain(ui::Application& app, const ViewerConfig& config)
    : ui::Form(app, {.caption = "Help",
                     .top = config.main.top,
                     .left = config.main.left,
                     .height = config.main.height,
                     .width = config.main.width,
                     .borderStyle = ui::BorderStyle::kSizable,
                     .controlBox = true,
                     .minButton = true,
                     .maxButton = true,
                     .backColor = ui::kWhite,
                     .foreColor = ui::kBlack,
                     .autoRedraw = true,
                     .windowState = ui::WindowState::kNormal}) {
  const MainWindowLayout& m = config.main;
  // Columns count from 1, so value and min are both 1, the same value kFirstColumn and onLoad set.
  // The max of 32767 is a starting limit: kScrollRight and kLastColumn read Max() when they run,
  // so they follow whatever range the bar has by then. The bar is no tab stop, which keeps Tab for
  // the page's links.
  parts.hscHelp = &Add<ui::ScrollBar>({.kind = ControlKind::kHScrollBar,
                                       .name = "hscHelp",
                                       .top = m.hscTop,
                                       .left = m.hscLeft,
                                       .height = 1,
                                       .width = m.hscWidth,
                                       .tabIndex = 6,
                                       .tabStop = false,
                                       .value = 1,
                                       .min = 1,
                                       .max = 32767,
                                       .smallChange = 1,
                                       .largeChange = 20,
                                       .onFrame = true});
  // Rows count from 1 as the columns do. largeChange is what Page Up and Page Down step by, so
  // until a larger one is set a page is a single row: from value 1, kPageDown goes to min(1 + 1,
  // 32767) = 2.
  parts.vscHelp = &Add<ui::ScrollBar>({.kind = ControlKind::kVScrollBar,
                                       .name = "vscHelp",
                                       .top = m.vscTop,
                                       .left = m.vscLeft,
                                       .height = m.vscHeight,
                                       .width = 1,
                                       .tabIndex = 7,
                                       .tabStop = false,
                                       .value = 1,
                                       .min = 1,
                                       .max = 32767,
                                       .smallChange = 1,
                                       .largeChange = 1,
                                       .onFrame = true});
  // Row 3 is the first below the buttons, which take rows 0 to 2. onResize later moves the page to
  // the PageTop option and gives it the form's full inner width. It has the lowest tab index and
  // is the one control here made a tab stop, so the keys go to it. The border style cast checks
  // nothing: the config must hold a value that ui::BorderStyle has.
  parts.pctBackground = &Add<ui::PictureBox>({.kind = ControlKind::kPictureBox,
                                              .name = "pctBackground",
                                              .top = 3,
                                              .left = m.pageLeft,
                                              .height = m.pageHeight,
                                              .width = m.pageWidth,
                                              .backColor = ui::kWhite,
                                              .foreColor = ui::kBlack,
                                              .borderStyle = static_cast<ui::BorderStyle>(m.pageBorderStyle),
                                              .autoRedraw = true,
                                              .tabIndex = 0,
                                              .tabStop = true});
  AddButtonBar(config);
  AddFindBar();
}

// The bar of buttons across the top, and the sibling viewers' buttons beside them.
void FrmHelpMain::AddButtonBar(const ViewerConfig& config) {
  const MainWindowLayout& m = config.main;
  // The config's buttonLefts and captions need an entry for each index up to kButtonBarCount,
  // since both are read with i.
  for (int i = 0; i < engine::kButtonBarCount; ++i) {
    // The buttons share one name and are told apart by index, the number ButtonBarCommand takes.
    // Only Copy starts enabled; PressBarButton checks Enabled(), so the page keys for the others
    // do nothing until their buttons are enabled. Tab indexes are 1 + i: buttons 0 to 4 get 1 to
    // 5, just below the 6 of hscHelp, and a sixth button would collide with it.
    parts.cmdButtonBar[i] = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton,
                                                     .name = "cmdButtonBar",
                                                     .index = i,
                                                     .top = 0,
                                                     .left = m.buttonLefts[static_cast<size_t>(i)],
                                                     .height = 3,
                                                     .width = m.buttonWidth,
                                                     .caption = m.captions[static_cast<size_t>(i)],
                                                     .enabled = i == engine::kButtonCopy,
                                                     .backColor = ui::kWhite,
                                                     .foreColor = ui::kBlack,
                                                     .tabIndex = 1 + i,
                                                     .tabStop = false});
  }
  // The sibling buttons are no tab stops here, so that Tab in the page selects links in both
  // viewers; the mouse and their access keys still reach them.
  for (const SiblingButton& b : config.siblings) {
    // Pushed in the config's order, so entry n of parts.siblings belongs to entry n of
    // config.siblings. A config without siblings leaves the list empty.
    parts.siblings.push_back(&Add<ui::CommandButton>({.kind = ControlKind::kCommandButton,
                                                      .name = b.name,
                                                      .top = 0,
                                                      .left = b.left,
                                                      .height = 3,
                                                      .width = b.width,
                                                      .caption = b.caption,
                                                      .backColor = ui::kWhite,
                                                      .foreColor = ui::kBlack,
                                                      .tabIndex = b.tabIndex,
                                                      .tabStop = false}));
  }
}

// The find bar: hidden until / or Ctrl+F, then laid over the page's last row.
void FrmHelpMain::AddFindBar() {
  // Holds the other three controls of the bar, which name it as their container, so a new name
  // here must be changed there too. It has to start hidden, because FitPageToFindBar takes a row
  // from the page whenever it is visible. The place and size are provisional: with the page at top
  // 3, an inset of 1 and 20 rows inside, PlaceBar moves it to row 3 + 1 + 19 = 23.
  parts.picFind = &Add<ui::PictureBox>({.kind = ControlKind::kPictureBox,
                                        .name = "picFind",
                                        .top = 0,
                                        .left = 0,
                                        .height = 1,
                                        .width = 20,
                                        .visible = false,
                                        .backColor = ui::kBlue,
                                        .foreColor = ui::kBrightWhite,
                                        .tabIndex = 20,
                                        .tabStop = false});
  // Shows more than the prompt: SayResult and ShowPageNote put their labels here too. PlaceBar
  // never moves or widens it, so kFindPromptWidth must have room for the longest, such as "Not
  // found:" or "Bookmarks:" with 10 characters.
  parts.lblFind = &Add<ui::Label>({.kind = ControlKind::kLabel,
                                   .name = "lblFind",
                                   .top = 0,
                                   .left = 0,
                                   .height = 1,
                                   .width = kFindPromptWidth,
                                   .caption = "Find:",
                                   .visible = false,
                                   .backColor = ui::kBlue,
                                   .foreColor = ui::kBrightWhite,
                                   .tabIndex = 21,
                                   .container = "picFind"});
  // Starts where the prompt ends; PlaceBar sets the real width. With 60 columns for text and the
  // count "3 of 120", 8 characters and a space go to the count and 51 stay here. It starts hidden
  // because onChange ignores changes while it is not visible, which lets OpenFindBar empty the
  // text without clearing the last find. No tab stop: OpenFindBar gives it the focus itself.
  parts.txtFind = &Add<ui::TextBox>({.kind = ControlKind::kTextBox,
                                     .name = "txtFind",
                                     .top = 0,
                                     .left = kFindPromptWidth,
                                     .height = 1,
                                     .width = 10,
                                     .text = "",
                                     .visible = false,
                                     .backColor = ui::kBlue,
                                     .foreColor = ui::kBrightWhite,
                                     .tabIndex = 22,
                                     .tabStop = false,
                                     .container = "picFind"});
  // Where the current match stands among them, at the bar's right end once they are counted.
  parts.lblFindCount = &Add<ui::Label>({.kind = ControlKind::kLabel,
                                        .name = "lblFindCount",
                                        .top = 0,
                                        .left = 0,
                                        .height = 1,
                                        .width = 1,
                                        .caption = "",
                                        .visible = false,
                                        .backColor = ui::kBlue,
                                        .foreColor = ui::kBrightWhite,
                                        .tabIndex = 23,
                                        .container = "picFind"});
}

}  // namespace forms
