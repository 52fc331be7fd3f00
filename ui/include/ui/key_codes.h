// SPDX-License-Identifier: MIT
#pragma once
// The key codes and shift bits that KeyDown/KeyUp handlers receive (the forms layer's numbering,
// which the windows' handlers compare with), and the character codes KeyPress delivers.

namespace ui {

enum KeyCode : int {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyInsert = 45,
  kKeyDelete = 46,
  kKeyF1 = 112,
  kKeyF2 = 113,
  kKeyF3 = 114,
  kKeyF4 = 115,
  kKeyF5 = 116,
  kKeyF6 = 117,
  kKeyF7 = 118,
  kKeyF8 = 119,
  kKeyF9 = 120,
  kKeyF10 = 121,
  kKeyF11 = 122,
  kKeyF12 = 123,
};

// The `shift` argument of a key handler.
enum ShiftBits : int { kShiftBit = 1, kCtrlBit = 2, kAltBit = 4 };

// KeyPress codes of the keys that are not printable characters (Ctrl+A .. Ctrl+Z type 1 .. 26).
enum AsciiCode : int {
  kAsciiCtrlF = 6,
  kAsciiCtrlG = 7,
  kAsciiBackspace = 8,
  kAsciiTab = 9,
  kAsciiEnter = 13,
  kAsciiEscape = 27
};

}  // namespace ui
