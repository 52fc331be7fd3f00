// SPDX-License-Identifier: MIT
#pragma once
// How names appear in the checker's messages.

#include <cstddef>
#include <string>
#include <string_view>

#include "charset/encoding.h"

namespace checker {

// Names longer than this are cut short in messages.
inline constexpr std::size_t kShownName = 60;

// 'name', cut short with "..." when it is long or `cut` says only its start is known. A name of a
// UTF-8 file is cut before the character that would cross the limit, and a character the start
// was cut in is left out; a name of a code page 437 file is cut at the byte.
std::string Quote(std::string_view name, charset::Encoding encoding, bool cut = false);

// A message of a UTF-8 file: its text is UTF-8 already, but the marker and control bytes in it
// are shown as the code page 437 glyphs they are in the messages of other files.
std::string Utf8Message(std::string_view message);

}  // namespace checker
