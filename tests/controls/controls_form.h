// SPDX-License-Identifier: MIT
#pragma once
// One window holding the list and text controls the way the utility dialog uses them, run by a
// headless program that the tests drive with keys and the mouse.
//
// Screen places (the window fills the 80 × 25 screen, its inner area starts at column 1, row 1):
//   lstSorted  columns 2–21, rows 2–9: items in columns 3–20, rows 3–8 (6 rows); its bar in column 21
//   lstPlain   columns 2–21, rows 11–16: items in rows 12–15
//   txtArea    columns 25–64, rows 2–13: text in columns 26–63, rows 3–12 (38 × 10);
//              vertical bar in column 64 (rows 3–12), horizontal bar in row 13 (columns 26–63)
//   txtLine    columns 25–44, row 16: a single-line box without a frame
//   cmdOK      the default button

#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/headless.h"
#include "ui/list_box.h"
#include "ui/text_box.h"

namespace ctltest {

using namespace ui;

constexpr int kItemX = 3, kItemY = 3, kItemRows = 6, kListBarX = 21;
constexpr int kTextX = 26, kTextY = 3, kTextCols = 38, kTextRows = 10, kVBarX = 64, kHBarY = 13;
constexpr int kLineX = 25, kLineY = 16, kLineWidth = 20;

class ControlsForm : public Form {
 public:
  explicit ControlsForm(Application& app)
      : Form(app, {.caption = "Controls",
                   .top = 0,
                   .left = 0,
                   .height = 25,
                   .width = 80,
                   .borderStyle = ui::BorderStyle::kFixed,
                   .minButton = false,
                   .maxButton = false}) {
    sorted = &Add<ListBox>({.kind = ControlKind::kListBox,
                            .name = "lstSorted",
                            .top = 1,
                            .left = 1,
                            .height = 8,
                            .width = 20,
                            .backColor = kWhite,
                            .foreColor = kBlack,
                            .tabIndex = 0,
                            .sorted = true});
    plain = &Add<ListBox>({.kind = ControlKind::kListBox,
                           .name = "lstPlain",
                           .top = 10,
                           .left = 1,
                           .height = 6,
                           .width = 20,
                           .backColor = kWhite,
                           .foreColor = kBlack,
                           .tabIndex = 1});
    area = &Add<TextBox>({.kind = ControlKind::kTextBox,
                          .name = "txtArea",
                          .top = 1,
                          .left = 24,
                          .height = 12,
                          .width = 40,
                          .backColor = kWhite,
                          .foreColor = kBlack,
                          .borderStyle = ui::BorderStyle::kFixed,
                          .tabIndex = 2,
                          .multiLine = true,
                          .scrollBars = ui::ScrollBars::kBoth});
    line = &Add<TextBox>({.kind = ControlKind::kTextBox,
                          .name = "txtLine",
                          .top = 15,
                          .left = 24,
                          .height = 1,
                          .width = 20,
                          .text = "ready",
                          .backColor = kWhite,
                          .foreColor = kBlack,
                          .tabIndex = 3});
    ok = &Add<CommandButton>({.kind = ControlKind::kCommandButton,
                              .name = "cmdOK",
                              .top = 20,
                              .left = 60,
                              .height = 3,
                              .width = 12,
                              .caption = "&OK",
                              .tabIndex = 4,
                              .isDefault = true});
    sorted->onClick = [this] { sortedClicks.push_back(sorted->Text()); };
    sorted->onDblClick = [this] { sortedDblClicks.push_back(sorted->Text()); };
    plain->onClick = [this] { plainClicks.push_back(plain->Text()); };
    area->onChange = [this] { ++areaChanges; };
    ok->onClick = [this] { ++okClicks; };
  }

  ListBox* sorted;
  ListBox* plain;
  TextBox* area;
  TextBox* line;
  CommandButton* ok;
  std::vector<std::string> sortedClicks, sortedDblClicks, plainClicks;
  int areaChanges = 0;
  int okClicks = 0;
};

// The program: the window shown, events until it is unloaded (or the driver ends the program).
struct Program {
  HeadlessDriver d{80, 25};
  ControlsForm* form = nullptr;

  Program() {
    d.Start([this](Application& app) {
      ControlsForm f(app);
      form = &f;
      f.Show();
      app.Execute(nullptr);
      form = nullptr;
    });
  }

  // Runs `fn` as program code and hands back what it returns.
  template <class Fn>
  auto Get(Fn fn) {
    decltype(fn()) result{};
    d.Call([&] { result = fn(); });
    return result;
  }
  void Do(std::function<void()> fn) { d.Call(std::move(fn)); }
};

}  // namespace ctltest
