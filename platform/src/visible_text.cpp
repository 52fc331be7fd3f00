// SPDX-License-Identifier: MIT
#include "platform/visible_text.h"

namespace platform {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Highest digit first, padded with zeros: 0x9b in 4 digits takes shifts 12, 8, 4 and 0 and gives
// "009b".
void AppendHex(std::string& out, unsigned value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 15U];
}

}  // namespace

std::string VisibleControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // 0 past the end fails the C1 range test below, so a final 0xC2 is copied as it is.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0U;
    if (byte == 0x1B) {
      out += "\\e";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      AppendHex(out, byte, 2);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // A C1 control: some terminals take U+009B as CSI.
      out += "\\u";
      AppendHex(out, next, 4);
      ++i;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace platform
