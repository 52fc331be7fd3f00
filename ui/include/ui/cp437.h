// SPDX-License-Identifier: MIT
#pragma once
// Code page 437 as the forms layer draws it on terminals without UTF-8: ASCII stand-ins. The
// character set itself is charset/cp437.h.

#include <cstdint>

#include "charset/cp437.h"

namespace ui::cp437 {

// A stand-in of plain ASCII for terminals without UTF-8 (box lines become + - |, arrows < > ^ v).
char ToAscii(std::uint8_t byte);

}  // namespace ui::cp437
