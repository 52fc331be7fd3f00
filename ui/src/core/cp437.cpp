// SPDX-License-Identifier: MIT
#include "ui/cp437.h"

#include <unordered_map>

namespace ui::cp437 {
namespace {

// Stand-ins for terminals without UTF-8, for the bytes outside printable ASCII.
char AsciiFor(std::uint8_t b) {
  // Symbols with a lookalike come first: arrows, bullets, shades and blocks, then straight lines.
  // The range test below relies on this order, as it also spans 0xBA, 0xC4 and 0xCD, which would
  // otherwise become plus signs.
  switch (b) {
    case 0x10:
    case 0x1A: return '>';
    case 0x11:
    case 0x1B: return '<';
    case 0x18:
    case 0x1E: return '^';
    case 0x19:
    case 0x1F: return 'v';
    case 0x07:
    case 0xF9:
    case 0xFA: return '.';
    case 0xB0:
    case 0xB1:
    case 0xB2:
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
    case 0xFE: return '#';
    case 0xB3:
    case 0xBA: return '|';
    case 0xC4:
    case 0xCD: return '-';
    case 0xF0: return '=';
    default: break;
  }
  if (b >= 0xB4 && b <= 0xDA) return '+';  // the other box-drawing corners and junctions
  // The accent table is keyed by code point, so the byte is translated before the lookup.
  char32_t g = charset::cp437::ToCodePoint(b);
  // Latin letters with accents: their base letter.
  static const std::unordered_map<char32_t, char> base = {
      {U'\u00C7', 'C'}, {U'\u00FC', 'u'}, {U'\u00E9', 'e'}, {U'\u00E2', 'a'}, {U'\u00E4', 'a'}, {U'\u00E0', 'a'},
      {U'\u00E5', 'a'}, {U'\u00E7', 'c'}, {U'\u00EA', 'e'}, {U'\u00EB', 'e'}, {U'\u00E8', 'e'}, {U'\u00EF', 'i'},
      {U'\u00EE', 'i'}, {U'\u00EC', 'i'}, {U'\u00C4', 'A'}, {U'\u00C5', 'A'}, {U'\u00C9', 'E'}, {U'\u00F4', 'o'},
      {U'\u00F6', 'o'}, {U'\u00F2', 'o'}, {U'\u00FB', 'u'}, {U'\u00F9', 'u'}, {U'\u00FF', 'y'}, {U'\u00D6', 'O'},
      {U'\u00DC', 'U'}, {U'\u00E1', 'a'}, {U'\u00ED', 'i'}, {U'\u00F3', 'o'}, {U'\u00FA', 'u'}, {U'\u00F1', 'n'},
      {U'\u00D1', 'N'}, {U'\u00DF', 's'}, {U'\u00A0', ' '}};
  auto it = base.find(g);
  if (it != base.end()) return it->second;
  // What is left, such as Greek letters, has no near ASCII form.
  return '?';
}

}  // namespace

// Always yields exactly one printable character for one byte, so columns stay aligned. Printable
// ASCII passes unchanged, a zero byte becomes a blank, and 0x7F goes to AsciiFor with the other
// control codes and the upper half.
char ToAscii(std::uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
  if (byte == 0) return ' ';
  return AsciiFor(byte);
}

}  // namespace ui::cp437
