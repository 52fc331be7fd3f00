// SPDX-License-Identifier: MIT
#pragma once
// The character set of help files: code page 437 for their text, and the upper-casing of code
// page 850 under which topic names compare (both from the shared charset library).

#include "charset/cp437.h"

namespace helpfile {

// Upper-casing of code page 850 as topic names are compared: a–z and the 32 accented small
// letters to their capitals; ÿ ª º to Y A O; every other byte unchanged.
using charset::cp437::UpperCp850Table;

// Code page 437 bytes as UTF-8 text, every byte as the glyph a PC screen shows for it; and UTF-8
// text back as code page 437 bytes, '?' for what the code page has no glyph for.
using charset::cp437::FromUtf8;
using charset::cp437::ToUtf8;

}  // namespace helpfile
