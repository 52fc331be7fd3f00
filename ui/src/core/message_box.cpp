// The message box: a modal window sized to its text, centred, with one OK button.

#include <algorithm>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"

namespace ui {
namespace {

// Breaks text into lines of at most `width` bytes, at spaces where it can.
std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  size_t w = static_cast<size_t>(std::max(1, width));
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find_first_of("\r\n", start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    do {
      if (para.size() <= w) {
        lines.emplace_back(para);
        break;
      }
      size_t cut = para.rfind(' ', w);
      if (cut == std::string_view::npos || cut == 0) cut = w;
      lines.emplace_back(para.substr(0, cut));
      para.remove_prefix(cut);
      if (!para.empty() && para.front() == ' ') para.remove_prefix(1);
    } while (!para.empty());
    if (nl == std::string_view::npos) break;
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
    if (c == '&') out += '&';
  }
  return out;
}

constexpr int kButtonWidth = 10;

FormDesign BoxDesign(const Application& app, const std::vector<std::string>& lines, std::string_view title) {
  int textWidth = 0;
  for (const auto& l : lines) textWidth = std::max(textWidth, static_cast<int>(l.size()));
  int inner = std::max({textWidth + 4, static_cast<int>(title.size()) + 10, kButtonWidth + 4});
  int width = inner + 2;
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
  MessageBoxForm(Application& app, const std::vector<std::string>& lines, std::string_view title)
      : Form(app, BoxDesign(app, lines, title)) {
    FormDesign d = BoxDesign(app, lines, title);
    int inner = d.width - 2;
    int back = d.backColor;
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
                  .foreColor = kBlack});
    }
    auto& ok = Add<CommandButton>({.kind = ControlKind::kCommandButton,
                                   .name = "cmdOK",
                                   .top = static_cast<int>(lines.size()) + 2,
                                   .left = (inner - kButtonWidth) / 2,
                                   .height = 3,
                                   .width = kButtonWidth,
                                   .caption = "OK",
                                   .backColor = back,
                                   .foreColor = kBlack,
                                   .isDefault = true,
                                   .isCancel = true});
    ok.OnClick = [this] { Unload(); };
  }
};

}  // namespace

void Application::MsgBox(std::string_view text, std::string_view title) {
  int wrap = std::clamp(width_ - 8, 20, 72);
  MessageBoxForm box(*this, WrapText(text, wrap), title);
  box.Show(true);
  box.Unload();
}

}  // namespace ui
