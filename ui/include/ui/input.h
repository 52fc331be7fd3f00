// SPDX-License-Identifier: MIT
#pragma once
// Input events, as the backends deliver them to the forms layer.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace ui {

enum class Key : std::uint8_t {
  kNone,
  kChar,  // kChar: `ch` holds the CP437 byte typed
  kEnter,
  kEscape,
  kTab,
  kBackspace,
  kDelete,
  kInsert,
  kLeft,
  kRight,
  kUp,
  kDown,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

enum Modifier : std::uint8_t { kModNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

struct KeyEvent {
  Key key = Key::kNone;
  std::uint8_t ch = 0;  // for Key::kChar (with kCtrl, the letter: Ctrl+A is ch 'a', kCtrl)
  std::uint8_t mods = kModNone;
  // For Key::kChar of a character code page 437 has no printable byte for (ω, €, ☺): the
  // character, with ch 0. A UTF-8 text takes it; CP437 text and the keys of commands do not.
  char32_t cp = 0;
  // When it was typed, on any monotonic clock (letters typed in a list within a second go
  // together); 0 when the backend does not say, and then each letter stands alone. Not part of
  // which key it is.
  std::int64_t timeMs = 0;
  bool Has(Modifier m) const { return (mods & m) != 0; }
  friend bool operator==(const KeyEvent& a, const KeyEvent& b) {
    return a.key == b.key && a.ch == b.ch && a.mods == b.mods && a.cp == b.cp;
  }
};

enum class MouseAction : std::uint8_t { kPress, kRelease, kDrag, kMove, kWheelUp, kWheelDown };

struct MouseEvent {
  MouseAction action = MouseAction::kPress;
  int button = 1;    // 1 left, 2 right, 4 middle (the MouseUp numbering)
  int x = 0, y = 0;  // screen cell, from 0
  std::uint8_t mods = kModNone;
  std::int64_t timeMs = 0;  // for telling a double click; any monotonic clock
  int clicks = 0;           // set by the forms layer on a press: 2 for the second press of a double click
  bool Has(Modifier m) const { return (mods & m) != 0; }
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

struct ResizeEvent {
  int width = 80, height = 25;
  friend bool operator==(const ResizeEvent&, const ResizeEvent&) = default;
};

// Ctrl+C, SIGINT, SIGTERM, SIGHUP: the program ends cleanly.
struct QuitEvent {
  // The signal that asked for the end (the terminal gone counts as SIGHUP); 0 for Ctrl+C typed
  // as a key.
  int signal = 0;
  friend bool operator==(const QuitEvent&, const QuitEvent&) = default;
};

// The terminal came back from a suspension (Ctrl+Z, fg): everything is sent again.
struct RedrawEvent {
  friend bool operator==(const RedrawEvent&, const RedrawEvent&) = default;
};

// Text pasted into the terminal (bracketed paste), whole: UTF-8 as the terminal sent it, control
// characters and all. It goes to the focused text field as text; nothing else acts on it.
struct PasteEvent {
  std::string text;
  friend bool operator==(const PasteEvent&, const PasteEvent&) = default;
};

// A piece of program code to run on the event loop's thread (tests use it to act as the program).
struct InvokeEvent {
  std::function<void()> fn;
  friend bool operator==(const InvokeEvent&, const InvokeEvent&) { return false; }
};

using InputEvent = std::variant<KeyEvent, MouseEvent, ResizeEvent, QuitEvent, RedrawEvent, InvokeEvent, PasteEvent>;

}  // namespace ui
