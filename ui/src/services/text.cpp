// SPDX-License-Identifier: MIT
#include <cstddef>
#include <cstdint>

#include "services/services.h"
#include "ui/cp437.h"
#include "ui/text_layout.h"

namespace ui::services {

// Turns text into the forms its outside receivers take: UTF-8 lines for the printer, and a base64
// terminal sequence for the clipboard. The printer form is the line conversion plus a closing line
// end. The clipboard path does its own line-end handling, because it encodes and sends in pieces
// through a callback; the whole-string variant merely collects those pieces.
std::string Utf8Lines(std::string_view cp437Text) {
  std::string out;
  out.reserve(cp437Text.size() + cp437Text.size() / 2);
  for (std::size_t i = 0; i < cp437Text.size(); ++i) {
    char c = cp437Text[i];
    if (c == '\r') {
      out += '\n';
      if (i + 1 < cp437Text.size() && cp437Text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += '\n';
    } else {
      charset::cp437::AppendUtf8(out, charset::cp437::ToCodePoint(static_cast<std::uint8_t>(c)));
    }
  }
  return out;
}

// The line end is added unconditionally: empty text gives "\n", and text already ending in a break
// gains a blank line.
std::string PrinterText(std::string_view cp437Text) {
  std::string out = Utf8Lines(cp437Text);
  out += '\n';
  return out;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Going through uint8_t stops a signed char of 0x80 or above from sign-extending over the
  // group's other bytes.
  auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += kAlphabet[group >> 18 & 63];
    out += kAlphabet[group >> 12 & 63];
    out += kAlphabet[group >> 6 & 63];
    out += kAlphabet[group & 63];
  }
  std::size_t rest = bytes.size() - i;
  // One or two leftover bytes are padded to four characters: "M" gives "TQ==", "Ma" gives "TWE=".
  if (rest > 0) {
    std::uint32_t group = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    out += kAlphabet[group >> 18 & 63];
    out += kAlphabet[group >> 12 & 63];
    out += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

void WriteClipboardSequence(std::string_view cp437Text, const std::function<void(std::string_view)>& write,
                            charset::Encoding encoding) {
  // The text goes out a piece at a time: neither its UTF-8 form nor its base64 is ever whole in
  // memory. A piece holds whole groups of three bytes, so the pieces' base64 joins up.
  constexpr std::size_t kPiece = std::size_t{3} * 16384;
  write("\x1b]52;c;");
  std::string utf8;
  utf8.reserve(kPiece + 3);
  // Padding may appear only at the very end, so earlier flushes keep back up to two bytes: of
  // 49154, 49152 go out and 2 wait.
  auto flush = [&](bool last) {
    std::size_t whole = last ? utf8.size() : utf8.size() / 3 * 3;
    // The view points into a temporary string, so `write` must use or copy it before returning.
    write(Base64(std::string_view(utf8).substr(0, whole)));
    utf8.erase(0, whole);
  };
  // Each branch advances `i` itself, since a UTF-8 step may consume several bytes.
  for (std::size_t i = 0; i < cp437Text.size();) {
    char c = cp437Text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < cp437Text.size() && cp437Text[i + 1] == '\n') ++i;
      utf8 += '\n';
      ++i;
    } else if (encoding == charset::Encoding::kUtf8) {
      i += AppendAsUtf8(utf8, cp437Text, i, encoding);
    } else {
      charset::cp437::AppendUtf8(utf8, charset::cp437::ToCodePoint(static_cast<std::uint8_t>(c)));
      ++i;
    }
    if (utf8.size() >= kPiece) flush(false);
  }
  flush(true);
  write("\x07");
}

std::string ClipboardSequence(std::string_view cp437Text, charset::Encoding encoding) {
  std::string out;
  WriteClipboardSequence(
      cp437Text, [&](std::string_view piece) { out += piece; }, encoding);
  return out;
}

}  // namespace ui::services
