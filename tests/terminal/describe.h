// SPDX-License-Identifier: MIT
#pragma once
// Input events as short readable text, so that failing tests print what they got.

#include <string>
#include <variant>

#include "ui/input.h"

namespace ui::terminal::testing {

// Joins the names in the fixed order Shift, Ctrl, Alt, so kCtrl | kShift gives "+Shift+Ctrl"
// whichever way the mask was built; no modifiers gives "".
inline std::string Mods(std::uint8_t m) {
  std::string s;
  if (m & kShift) s += "+Shift";
  if (m & kCtrl) s += "+Ctrl";
  if (m & kAlt) s += "+Alt";
  return s;
}

inline std::string Describe(const KeyEvent& k) {
  // Indexed by the key's numeric value, so the names must stand in the order of Key's enumerators;
  // a key added there needs its name at the same place here.
  static const char* const kKeys[] = {"None",   "Char",     "Enter", "Escape", "Tab",  "Backspace", "Delete",
                                      "Insert", "Left",     "Right", "Up",     "Down", "Home",      "End",
                                      "PageUp", "PageDown", "F1",    "F2",     "F3",   "F4",        "F5",
                                      "F6",     "F7",       "F8",    "F9",     "F10",  "F11",       "F12"};
  std::string s = kKeys[static_cast<int>(k.key)];
  if (k.key == Key::kChar) s += " " + std::to_string(k.ch);
  // The code point is printed in decimal despite the "U+": U+03C9 reads " U+969".
  if (k.cp != 0) s += " U+" + std::to_string(static_cast<std::uint32_t>(k.cp));
  return s + Mods(k.mods);
}

inline std::string Describe(const MouseEvent& m) {
  // Indexed by the action's value, in the order of MouseAction.
  static const char* const kActions[] = {"press", "release", "drag", "move", "wheelup", "wheeldown"};
  // The arrival time is part of the text, so two mouse events compared through it must agree in
  // timeMs too.
  return std::string("mouse ") + kActions[static_cast<int>(m.action)] + " b" + std::to_string(m.button) + " " +
         std::to_string(m.x) + "," + std::to_string(m.y) + Mods(m.mods) + " t" + std::to_string(m.timeMs);
}

inline std::string Describe(const ResizeEvent& r) {
  return "resize " + std::to_string(r.width) + "x" + std::to_string(r.height);
}
inline std::string Describe(const QuitEvent&) { return "quit"; }
inline std::string Describe(const RedrawEvent&) { return "redraw"; }
inline std::string Describe(const InvokeEvent&) { return "invoke"; }
inline std::string Describe(const PasteEvent& p) {
  std::string s = "paste \"";
  // Control bytes are written in decimal after "\x", so a tab shows as \x9 and DEL as \x127; bytes
  // from 0x80 up pass unchanged, which keeps UTF-8 text whole.
  for (unsigned char c : p.text)
    s += c < 0x20 || c == 0x7F ? "\\x" + std::to_string(c) : std::string(1, static_cast<char>(c));
  return s + "\"";
}

template <typename... T>
std::string Describe(const std::variant<T...>& v) {
  // Each alternative must have its own Describe overload, or the call does not compile.
  return std::visit([](const auto& e) { return Describe(e); }, v);
}

}  // namespace ui::terminal::testing
