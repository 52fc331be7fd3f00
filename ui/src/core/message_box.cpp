// SPDX-License-Identifier: MIT
// The message box: a modal window sized to its text, centred, with one OK button, or OK and
// Cancel for a choice.

#include <algorithm>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/text_layout.h"

namespace ui {
namespace {

// Breaks text into lines of at most `width` cells, at spaces where it can.
std::vector<std::string> WrapText(std::string_view text, int width, charset::Encoding encoding) {
  std::vector<std::string> lines;
  const int cells = std::max(1, width);
  size_t start = 0;
  // The test is <= so that a text ending in a line break still gives its last, empty line, and an
  // empty text gives one empty line.
  while (start <= text.size()) {
    size_t nl = text.find_first_of("\r\n", start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    do {
      if (TextCellCount(para, encoding) <= cells) {
        lines.emplace_back(para);
        break;
      }
      // The first byte that no longer fits; a character is never cut.
      size_t w =
          encoding == charset::Encoding::kUtf8 ? charset::Utf8ByteOfCell(para, cells, {}) : static_cast<size_t>(cells);
      // A first character wider than the whole line gives 0; taking it anyway keeps the loop
      // moving forward.
      if (w == 0) w = charset::utf8::DecodeAt(para, 0).length;
      // The search includes the byte at w, so a word that ends exactly at the limit stays whole:
      // "hello world" at 5 cells has w = 5, finds the space there and gives "hello" and "world".
      size_t cut = para.rfind(' ', w);
      // With no space to break at, or only one at the very start, the line is cut at the limit; a
      // cut at 0 would add an empty line.
      if (cut == std::string_view::npos || cut == 0) cut = w;
      lines.emplace_back(para.substr(0, cut));
      para.remove_prefix(cut);
      // Only the one space at the break is dropped; further spaces begin the next line.
      if (!para.empty() && para.front() == ' ') para.remove_prefix(1);
    } while (!para.empty());
    if (nl == std::string_view::npos) break;
    // CR LF counts as one break, while a lone CR or LF is a break of its own, so "\n\n" leaves an
    // empty line between.
    start = nl + ((text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n') ? 2 : 1);
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// "&" in a message is text, not an access key.
std::string Literal(std::string_view s) {
  std::string out;
  for (char c : s) {
    out += c;
    // Doubled for the label's caption only; widths are measured on the undoubled lines, so "R&D"
    // still counts as three cells.
    if (c == '&') out += '&';
  }
  return out;
}

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

FormDesign BoxDesign(const Application& app, const std::vector<std::string>& lines, std::string_view title, int buttons,
                     charset::Encoding encoding) {
  int textWidth = 0;
  for (const auto& l : lines) textWidth = std::max(textWidth, TextCellCount(l, encoding));
  const int buttonRow = buttons * kButtonWidth + (buttons - 1) * kButtonGap;
  // The widest of three needs wins: text with two cells either side, title with ten to spare,
  // buttons with two cells either side. Text of 20 cells, a 5-character title and one button give
  // max(24, 15, 14) = 24, so the box is 26 wide.
  int inner = std::max({textWidth + 4, static_cast<int>(title.size()) + 10, buttonRow + 4});
  int width = inner + 2;
  // Besides the text: a blank row above it, one below it, three rows of buttons and two for the
  // frame. The rows used in the constructor of MessageBoxForm must agree with this sum.
  int height = static_cast<int>(lines.size()) + 7;
  FormDesign d;
  d.caption = std::string(title);
  d.width = width;
  d.height = height;
  d.left = (app.Width() - width) / 2;
  d.top = (app.Height() - height) / 2;
  d.borderStyle = BorderStyle::kFixed;
  d.controlBox = true;
  d.minButton = false;
  d.maxButton = false;
  d.backColor = app.Setting(kSetMessageBack);
  d.foreColor = kBlack;
  return d;
}

class MessageBoxForm : public Form {
 public:
  // With `cancel`, a Cancel button beside OK takes Escape; Cancelled() tells which was chosen
  // (closing the box is Cancel too).
  MessageBoxForm(Application& app, const std::vector<std::string>& lines, std::string_view title, bool cancel,
                 charset::Encoding encoding)
      : Form(app, BoxDesign(app, lines, title, cancel ? 2 : 1, encoding)) {
    // Worked out again from the same arguments the base class got, so the controls are laid out
    // for the very size the form has.
    FormDesign d = BoxDesign(app, lines, title, cancel ? 2 : 1, encoding);
    int inner = d.width - 2;
    int back = d.backColor;
    // One label for each wrapped line, all sharing a name and told apart by index.
    for (size_t i = 0; i < lines.size(); ++i) {
      Add<Label>({.kind = ControlKind::kLabel,
                  .name = "lblText",
                  .index = static_cast<int>(i),
                  .top = 1 + static_cast<int>(i),
                  .left = 2,
                  .height = 1,
                  .width = inner - 4,
                  .caption = Literal(lines[i]),
                  .backColor = back,
                  .foreColor = kBlack})
          .SetTextEncoding(encoding);
    }
    // Must match buttonRow in BoxDesign. With both buttons it is 22; an inner width of 26 then
    // puts OK at 2 and Cancel at 14.
    const int row = cancel ? 2 * kButtonWidth + kButtonGap : kButtonWidth;
    const int top = static_cast<int>(lines.size()) + 2;
    auto& ok = Add<CommandButton>({.kind = ControlKind::kCommandButton,
                                   .name = "cmdOK",
                                   .top = top,
                                   .left = (inner - row) / 2,
                                   .height = 3,
                                   .width = kButtonWidth,
                                   .caption = "OK",
                                   .backColor = back,
                                   .foreColor = kBlack,
                                   .isDefault = true,
                                   .isCancel = !cancel});
    // Clearing the flag here is the only way a box reports OK; the Cancel handler just unloads and
    // leaves it set.
    ok.onClick = [this] {
      cancelled_ = false;
      Unload();
    };
    if (cancel) {
      auto& no = Add<CommandButton>({.kind = ControlKind::kCommandButton,
                                     .name = "cmdCancel",
                                     .top = top,
                                     .left = (inner - row) / 2 + kButtonWidth + kButtonGap,
                                     .height = 3,
                                     .width = kButtonWidth,
                                     .caption = "Cancel",
                                     .backColor = back,
                                     .foreColor = kBlack,
                                     .isCancel = true});
      no.onClick = [this] { Unload(); };
    }
  }
  bool Cancelled() const { return cancelled_; }

 private:
  // Starts true so that closing the box without pressing OK reads as Cancel.
  bool cancelled_ = true;
};

}  // namespace

void Application::MsgBox(std::string_view text, std::string_view title, charset::Encoding encoding) {
  // Eight cells less than the screen leaves room for margins and frame: 80 columns wrap at 72, and
  // the box is at most 78 wide if the title is no wider.
  int wrap = std::clamp(width_ - 8, 20, 72);
  MessageBoxForm box(*this, WrapText(text, wrap, encoding), title, false, encoding);
  box.Show(true);
  box.Unload();
}

bool Application::MsgBoxOkCancel(std::string_view text, std::string_view title) {
  int wrap = std::clamp(width_ - 8, 20, 72);
  MessageBoxForm box(*this, WrapText(text, wrap, charset::Encoding::kCp437), title, true, charset::Encoding::kCp437);
  box.Show(true);
  box.Unload();
  // The flag lives in the box object, not in its controls, so it can still be read after Unload().
  return !box.Cancelled();
}

}  // namespace ui
