// SPDX-License-Identifier: MIT
// The window keys: moving and sizing from the keyboard, minimize, maximize and restore, and which
// keys reach the window's controls meanwhile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_forms.h"
#include "ui/headless.h"
#include "ui/key_codes.h"

namespace uitest {
namespace {

// Sends window keys to a running program and checks where the window ends up, in what state, and
// which keys its controls still received. Program starts a form of the given type on an 80 by 25
// screen and reads its rectangle and state back through Call. The main test walks a table of key
// sequences; two more cover a window that cannot be sized and the switching between two windows.
// Rectangles are written x, y, width, height, so a form's left comes before its top.
template <class F>
struct Program {
  HeadlessDriver d{80, 25};
  F* form = nullptr;
  Program() {
    // The form is a local that lives while Execute runs, so `form` must not be used after the
    // program ends.
    d.Start([this](Application& app) {
      F f(app);
      form = &f;
      app.Execute([&] { f.Show(); });
    });
  }
  Rect rect() {
    Rect r;
    d.Call([&] { r = form->ScreenRect(); });
    return r;
  }
  ui::WindowState state() {
    ui::WindowState s = ui::WindowState::kNormal;
    d.Call([&] { s = form->WindowState(); });
    return s;
  }
};

KeyEvent K(Key key, std::uint8_t mods = kModNone) { return KeyEvent{key, 0, mods}; }

struct WindowKeyCase {
  std::string name;
  std::vector<KeyEvent> keys;
  Rect rect;
  ui::WindowState state;
  int arrowsReachingThePage;  // KeyUp events of arrow keys the focused page saw
};

TEST(WindowKeys, MoveSizeMinimizeMaximizeAndRestore) {
  // `normal` repeats MainLike's own place and size, so a change there has to be made here too.
  // Minimized, the window is one row on the last line, 24, and 20 columns wide.
  const Rect normal{1, 2, 79, 22}, screen{0, 0, 80, 25}, minimized{0, 24, 20, 1};
  // In the first case two Rights and a Down take (1, 2) to (3, 3), Enter ends the moving, and the
  // last Right is the one arrow the page sees. In the smallest-window case 22 Ups would use up the
  // whole height of 22, but it stops at kMinUserHeight. The maximized case expects 2 because no
  // moving or sizing begins, so both arrows go through to the page.
  const std::vector<WindowKeyCase> cases = {
      {"Ctrl+F7 moves by the arrows until Enter, then the arrows reach the page",
       {K(Key::kF7, kCtrl), K(Key::kRight), K(Key::kRight), K(Key::kDown), K(Key::kEnter), K(Key::kRight)},
       {3, 3, 79, 22},
       ui::WindowState::kNormal,
       1},
      {"Alt+F7 moves too, and Escape ends it",
       {K(Key::kF7, kAlt), K(Key::kLeft), K(Key::kEscape), K(Key::kLeft)},
       {0, 2, 79, 22},
       ui::WindowState::kNormal,
       1},
      {"keys other than the arrows do nothing while moving",
       {K(Key::kF7, kCtrl), K(Key::kHome), K(Key::kTab), K(Key::kUp), K(Key::kEnter)},
       {1, 1, 79, 22},
       ui::WindowState::kNormal,
       0},
      {"Ctrl+F8 sizes by the arrows until Escape",
       {K(Key::kF8, kCtrl), K(Key::kLeft), K(Key::kLeft), K(Key::kUp), K(Key::kEscape), K(Key::kLeft)},
       {1, 2, 77, 21},
       ui::WindowState::kNormal,
       1},
      {"sizing from the keyboard stops at the smallest window",
       {K(Key::kF8, kCtrl), K(Key::kUp), K(Key::kUp), K(Key::kUp), K(Key::kUp), K(Key::kUp),
        K(Key::kUp),        K(Key::kUp), K(Key::kUp), K(Key::kUp), K(Key::kUp), K(Key::kUp),
        K(Key::kUp),        K(Key::kUp), K(Key::kUp), K(Key::kUp), K(Key::kUp), K(Key::kUp),
        K(Key::kUp),        K(Key::kUp), K(Key::kUp), K(Key::kUp), K(Key::kUp), K(Key::kEnter)},
       {1, 2, 79, Form::kMinUserHeight},
       ui::WindowState::kNormal,
       0},
      {"Ctrl+F10 maximizes", {K(Key::kF10, kCtrl)}, screen, ui::WindowState::kMaximized, 0},
      {"Ctrl+F10 again restores", {K(Key::kF10, kCtrl), K(Key::kF10, kCtrl)}, normal, ui::WindowState::kNormal, 0},
      {"Ctrl+F5 restores a maximized window",
       {K(Key::kF10, kCtrl), K(Key::kF5, kCtrl)},
       normal,
       ui::WindowState::kNormal,
       0},
      {"a maximized window neither moves nor sizes from the keyboard",
       {K(Key::kF10, kCtrl), K(Key::kF7, kCtrl), K(Key::kRight), K(Key::kF8, kCtrl), K(Key::kDown)},
       screen,
       ui::WindowState::kMaximized,
       2},
      {"Ctrl+F9 minimizes to the bottom row", {K(Key::kF9, kCtrl)}, minimized, ui::WindowState::kMinimized, 0},
      {"a minimized window keeps the arrows from its controls and Enter restores it",
       {K(Key::kF9, kCtrl), K(Key::kRight), K(Key::kEnter)},
       normal,
       ui::WindowState::kNormal,
       0},
      {"F7 alone is no window key", {K(Key::kF7), K(Key::kRight)}, normal, ui::WindowState::kNormal, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new program for each case, so no position, unfinished move or logged key carries over.
    Program<MainLike> p;
    for (const KeyEvent& k : c.keys) p.d.Send(k);
    EXPECT_EQ(p.rect(), c.rect);
    EXPECT_EQ(p.state(), c.state);
    int arrows = 0;
    p.d.Call([&] {
      // Takes the arrow codes to be one unbroken range from Left to Down; other logged keys, such
      // as the Enter that ends a move, must not count.
      for (auto [code, shift] : p.form->keyUps)
        if (code >= kKeyLeft && code <= kKeyDown) ++arrows;
    });
    EXPECT_EQ(arrows, c.arrowsReachingThePage);
  }
}

TEST(WindowKeys, AFixedWindowMovesFromTheKeyboardButDoesNotSize) {
  Program<DialogLike> p;
  p.d.PressKey(Key::kF8, kCtrl);
  // Sizing did not begin, so this arrow must not change the rectangle.
  p.d.PressKey(Key::kRight);
  EXPECT_EQ(p.rect(), (Rect{10, 2, 55, 21}));
  p.d.PressKey(Key::kF7, kCtrl);
  // Moving does begin: x goes from 10 to 11 and the size stays.
  p.d.PressKey(Key::kRight);
  p.d.PressKey(Key::kEnter);
  EXPECT_EQ(p.rect(), (Rect{11, 2, 55, 21}));
  // Its title bar has no minimize or maximize box, and so no key for them either.
  p.d.PressKey(Key::kF9, kCtrl);
  p.d.PressKey(Key::kF10, kCtrl);
  EXPECT_EQ(p.state(), ui::WindowState::kNormal);
}

TEST(WindowKeys, F6BringsTheBottomWindowToTheTop) {
  HeadlessDriver d{80, 25};
  MainLike* main = nullptr;
  DialogLike* dialog = nullptr;
  d.Start([&](Application& app) {
    MainLike m(app);
    DialogLike g(app);
    main = &m;
    dialog = &g;
    // The dialog is shown second and so starts on top.
    app.Execute([&] {
      m.Show();
      g.Show();
    });
  });
  // Asks inside Call, since the active form belongs to the running program.
  auto active = [&] {
    Form* f = nullptr;
    d.Call([&] { f = d.App().ActiveForm(); });
    return f;
  };
  EXPECT_EQ(active(), dialog);
  d.PressKey(Key::kF6);
  EXPECT_EQ(active(), main);
  // With two windows the main one's rise put the dialog at the bottom, so a second F6 brings it
  // back.
  d.PressKey(Key::kF6);
  EXPECT_EQ(active(), dialog);
}

}  // namespace
}  // namespace uitest
