// SPDX-License-Identifier: MIT
#include "ui/clipboard_export.h"

#include <cstdint>

#include "ui/cp437.h"
#include "ui/text_layout.h"

namespace ui {

// Works out how long the text is as base64 of its UTF-8 form, without building the whole of it.
// Each line break, CR LF included, counts as one byte, and other characters count their UTF-8
// length. Base64 turns every started group of three bytes into four characters, so 4 bytes give (4
// + 2) / 3 * 4 = 8.
std::size_t ClipboardPayloadSize(std::string_view cp437Text, charset::Encoding encoding) {
  std::size_t utf8 = 0;
  if (encoding == charset::Encoding::kUtf8) {
    std::string one;
    for (std::size_t i = 0; i < cp437Text.size();) {
      const char c = cp437Text[i];
      if (c == '\r' || c == '\n') {
        i += c == '\r' && i + 1 < cp437Text.size() && cp437Text[i + 1] == '\n' ? 2 : 1;
        utf8 += 1;
        continue;
      }
      one.clear();
      i += AppendAsUtf8(one, cp437Text, i, encoding);
      utf8 += one.size();
    }
    return (utf8 + 2) / 3 * 4;
  }
  for (std::size_t i = 0; i < cp437Text.size(); ++i) {
    const char c = cp437Text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < cp437Text.size() && cp437Text[i + 1] == '\n') ++i;
      utf8 += 1;
      continue;
    }
    const char32_t cp = charset::cp437::ToCodePoint(static_cast<std::uint8_t>(c));
    // No code page 437 character lies beyond U+FFFF, so three bytes are the most needed.
    utf8 += cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
  }
  return (utf8 + 2) / 3 * 4;
}

}  // namespace ui
