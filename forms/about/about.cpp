// SPDX-License-Identifier: MIT
#include "forms/about/about.h"

#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/cp437.h"

namespace forms {
namespace {

using ui::ControlKind;

// Shows an about window that prints framed banners of 16 rows into a picture box. Each banner is
// made once from 12 lines of text, padded to this width so that the right-hand borders line up,
// with frames drawn in code page 437 bytes. Open shows the window with the first banner, a click
// on the picture swaps in the second, and OK unloads the window.
constexpr size_t kTextWidth = 50;

// Fills with spaces up to 50 bytes; a longer text would be cut to 50, so the frame keeps its shape
// either way.
std::string Pad(std::string_view text) {
  std::string s(text);
  s.resize(kTextWidth, ' ');
  return s;
}

// The text must be at most 50 bytes, because the subtraction is unsigned and would wrap. An odd
// remainder goes to the right: 27 bytes give 23 / 2 = 11 spaces before and 12 after.
std::string Centred(std::string_view text) {
  size_t left = (kTextWidth - text.size()) / 2;
  return Pad(std::string(left, ' ') + std::string(text));
}

// ╔═…═╗ / ║ ╔═…═╗ ║ / ║ ║text║ ║ / ║ ╚═…═╝ ║ / ╚═…═╝, from 12 lines of text.
BannerBox MakeBox(const std::array<std::string, 12>& text) {
  const std::string dbl50(kTextWidth, '\xCD');
  BannerBox b;
  // The outer bar is 54 long to span the inner box: 50 of text, two inner borders and two spaces.
  // With its corners the row is 56 bytes, the same as 3 + 50 + 3 in the rows below.
  b[0] = "\xC9" + std::string(54, '\xCD') + "\xBB";
  b[1] = "\xBA \xC9" + dbl50 + "\xBB \xBA";
  for (size_t i = 0; i < 12; ++i) b[2 + i] = "\xBA \xBA" + text[i] + "\xBA \xBA";
  b[14] = "\xBA \xC8" + dbl50 + "\xBC \xBA";
  b[15] = "\xC8" + std::string(54, '\xCD') + "\xBC";
  return b;
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The numbers beside the lines are their rows in the finished box, counted from 1 as PrintLines
// counts them.
const BannerBox& FirstBox() {
  static const BannerBox box = MakeBox({
      Centred("ZAVO Hypertext Documents"),                     // 3
      Pad(""),                                                 // 4
      Pad(std::string(20, ' ') + "Presents:"),                 // 5
      Pad(""),                                                 // 6
      Centred("The KRUB Hypertext Documentation"),             // 7
      Centred("Volume 1: the Reader - Volume 2: the Author"),  // 8
      Pad(""),                                                 // 9
      Centred("Read, follow links, search, copy and print"),   // 10
      Centred("in any terminal, with keyboard or mouse"),      // 11
      Pad(""),                                                 // 12
      Pad(std::string(23, ' ') + "Text by:"),                  // 13
      Centred("The zavo documentation team"),                  // 14
  });
  return box;
}

const BannerBox& SecondBox() {
  static const BannerBox box = MakeBox({
      Pad(std::string(6, ' ') + "You must Click on OK to Run Program"),  // 3
      Pad(""),                                                           // 4
      Centred("Thank you for reading the KRUB documents."),              // 5
      Pad(""),                                                           // 6
      Centred("Tab and Shift+Tab select links; Enter follows."),         // 7
      Centred("Click a link to follow it; B goes back."),                // 8
      Centred("S lists every topic; T the topics seen."),                // 9
      Centred("P copies the page to the clipboard."),                    // 10
      Pad(""),                                                           // 11
      Centred("ZAVO2 opens volume 2, the authors' guide."),              // 12
      Centred("Close this window to go on reading."),                    // 13
      Pad(""),                                                           // 14
  });
  return box;
}

About::About(ui::Application& app)
    : ui::Form(app, {.caption = "About KRUB and KRUB Hypertext Documentaion",
                     .top = 1,
                     .left = 6,
                     .height = 24,
                     .width = 63,
                     .borderStyle = ui::BorderStyle::kSizable,
                     .controlBox = true,
                     .minButton = true,
                     .maxButton = true,
                     .backColor = ui::kWhite,
                     .foreColor = ui::kBlack,
                     .autoRedraw = false}) {
  // Covers rows 1 to 18, so the button can start at row 19.
  parts.Picture1 = &Add<ui::PictureBox>({.kind = ControlKind::kPictureBox,
                                         .name = "Picture1",
                                         .top = 1,
                                         .left = 0,
                                         .height = 18,
                                         .width = 61,
                                         .backColor = ui::kBlue,
                                         .foreColor = ui::kBrightWhite,
                                         .borderStyle = ui::BorderStyle::kFixed,
                                         .autoRedraw = false,
                                         .tabIndex = 0});
  // Centred under the 61 columns of the picture: (61 - 12) / 2 = 24.
  parts.Command1 = &Add<ui::CommandButton>({.kind = ControlKind::kCommandButton,
                                            .name = "Command1",
                                            .top = 19,
                                            .left = 24,
                                            .height = 3,
                                            .width = 12,
                                            .caption = "&OK",
                                            .backColor = ui::kWhite,
                                            .tabIndex = 1});
  // The first banner is cleared before the second is printed. The tune is started between rows 3
  // and 4, when the two top frames and the line about clicking OK have been printed. Further
  // clicks print the second banner again.
  parts.Picture1->onClick = [this] {
    Picture1().Cls();
    PrintLines(SecondBox(), 1, 3);
    App().PlayTune(kAboutTune);
    PrintLines(SecondBox(), 4, 16);
  };
  parts.Command1->onClick = [this] { Unload(); };
}

// Rows count from 1 and both ends are included, hence the i - 1 for the array; from and to must
// stay within 1 to 16.
void About::PrintLines(const BannerBox& box, int from, int to) {
  for (int i = from; i <= to; ++i) Picture1().Print(box[static_cast<size_t>(i - 1)]);
}

// The window is shown before anything is printed into its picture. RunViewer calls this only after
// the help system has started successfully.
void About::Open() {
  Show();
  PrintLines(FirstBox(), 1, 16);
}

}  // namespace forms
