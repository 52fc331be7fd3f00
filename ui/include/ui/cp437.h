// SPDX-License-Identifier: MIT
#pragma once
// Code page 437 as the forms layer draws it: the character set (charset/cp437.h) under its
// names here, and the ASCII stand-ins for terminals without UTF-8.

#include <cstdint>

#include "charset/cp437.h"

namespace ui::cp437 {

using charset::cp437::AppendUtf8;
using charset::cp437::CompareNoCase;
using charset::cp437::FromCodePoint;
using charset::cp437::FromUtf8;
using charset::cp437::ToCodePoint;
using charset::cp437::ToUtf8;
using charset::cp437::UpperCp850;
using charset::cp437::UpperCp850Table;

// A stand-in of plain ASCII for terminals without UTF-8 (box lines become + - |, arrows < > ^ v).
char ToAscii(std::uint8_t byte);

}  // namespace ui::cp437
