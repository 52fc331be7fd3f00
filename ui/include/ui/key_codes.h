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
  kKeyF1 = 112,  // F2..F12 follow
  kKeyF12 = 123,
};

// The `shift` argument of a key handler.
enum ShiftBits : int { kShiftBit = 1, kCtrlBit = 2, kAltBit = 4 };

// KeyPress codes of the keys that are not printable characters.
enum AsciiCode : int { kAsciiBackspace = 8, kAsciiTab = 9, kAsciiEnter = 13, kAsciiEscape = 27 };

}  // namespace ui
