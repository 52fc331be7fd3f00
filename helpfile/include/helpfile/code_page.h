#pragma once
// The character set of help files: code page 437 for their text, and the upper-casing of code
// page 850 under which topic names compare.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace helpfile {

// Upper-casing of code page 850 as topic names are compared: a–z and the 32 accented small
// letters to their capitals; ÿ ª º to Y A O; every other byte unchanged.
const std::array<std::uint8_t, 256>& UpperCp850Table();

// Code page 437 bytes as UTF-8 text, every byte as the glyph a PC screen shows for it.
std::string ToUtf8(std::string_view bytes);
// UTF-8 text as code page 437 bytes; '?' for what the code page has no glyph for.
std::string FromUtf8(std::string_view utf8);

}  // namespace helpfile
