// SPDX-License-Identifier: MIT
#pragma once
// Code page 437, the character set of help files and of everything the forms layer draws, and
// the upper-casing of code page 850 under which names compare. It links nothing: the forms layer
// and the help-file library share it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace charset::cp437 {

// Unicode code point of the glyph a PC screen shows for `byte` (0 → space, 1 → ☺, 16 → ►, …).
char32_t ToCodePoint(std::uint8_t byte);
// The byte whose glyph is `cp`, or '?' when code page 437 has no such glyph.
std::uint8_t FromCodePoint(char32_t cp);

// CP437 bytes to UTF-8 text, every byte as its glyph.
std::string ToUtf8(std::string_view bytes);
// UTF-8 text to CP437 bytes (for writing test expectations and texts with box characters).
std::string FromUtf8(std::string_view utf8);
// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// Upper-casing of code page 850 as help-file names are compared: a–z and the 32 accented small
// letters to their capitals; ÿ ª º to Y A O; every other byte unchanged.
std::uint8_t UpperCp850(std::uint8_t byte);
// The same as a table of all 256 bytes, for loops over many names.
const std::array<std::uint8_t, 256>& UpperCp850Table();
std::string UpperCp850(std::string_view bytes);
// Compares by UpperCp850 of each byte, then by the bytes themselves: the order of sorted lists.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace charset::cp437
