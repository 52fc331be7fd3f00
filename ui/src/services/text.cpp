#include <cstddef>
#include <cstdint>

#include "services/services.h"
#include "ui/cp437.h"

namespace ui::services {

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
      cp437::AppendUtf8(out, cp437::ToCodePoint(static_cast<std::uint8_t>(c)));
    }
  }
  return out;
}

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
  auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += kAlphabet[group >> 18 & 63];
    out += kAlphabet[group >> 12 & 63];
    out += kAlphabet[group >> 6 & 63];
    out += kAlphabet[group & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t group = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    out += kAlphabet[group >> 18 & 63];
    out += kAlphabet[group >> 12 & 63];
    out += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::string ClipboardSequence(std::string_view cp437Text) {
  return "\x1b]52;c;" + Base64(Utf8Lines(cp437Text)) + "\x07";
}

}  // namespace ui::services
