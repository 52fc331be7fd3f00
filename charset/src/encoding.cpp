// SPDX-License-Identifier: MIT
#include "charset/encoding.h"

#include <cstdint>
#include <string>

namespace charset {
namespace utf8 {
namespace {

// The length a lead byte announces, 0 for a byte that cannot start a sequence.
std::size_t SequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The range the second byte must fall in, which rules out overlong forms, surrogates and values
// past U+10FFFF in one test.
bool SecondByteFits(std::uint8_t lead, std::uint8_t second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return second >= 0x80 && second <= 0xBF;
  }
}

// Bytes of a valid sequence present at text[pos], the sequence's full length, or 0 when it is
// invalid in the bytes there are.
struct Probe {
  std::size_t present = 0;
  std::size_t length = 0;
};

Probe ProbeAt(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  const std::size_t length = SequenceLength(lead);
  if (length == 0) return {};
  std::size_t k = 1;
  for (; k < length && pos + k < text.size(); ++k) {
    const auto b = static_cast<std::uint8_t>(text[pos + k]);
    const bool fits = k == 1 ? SecondByteFits(lead, b) : (b >= 0x80 && b <= 0xBF);
    if (!fits) return {};
  }
  return {k, length};
}

}  // namespace

Decoded DecodeAt(std::string_view text, std::size_t pos) {
  const Probe probe = ProbeAt(text, pos);
  if (probe.length == 0 || probe.present < probe.length) return {};
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  if (probe.length == 1) return {lead, 1, true};
  char32_t cp = lead & (0x7F >> probe.length);
  for (std::size_t k = 1; k < probe.length; ++k) cp = (cp << 6) | (static_cast<std::uint8_t>(text[pos + k]) & 0x3F);
  return {cp, probe.length, true};
}

bool IsValid(std::string_view text, bool allowCutEnd) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<std::uint8_t>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const Probe probe = ProbeAt(text, pos);
    if (probe.length == 0) return false;
    if (probe.present < probe.length) return allowCutEnd && pos + probe.present == text.size();
    pos += probe.length;
  }
  return true;
}

}  // namespace utf8

Encoding DetectEncoding(std::string_view head) {
  if (head.starts_with(utf8::kByteOrderMark)) return Encoding::kUtf8;
  bool multiByte = false;
  for (unsigned char c : head) {
    if (c >= 0x80) {
      multiByte = true;
      break;
    }
  }
  return multiByte && utf8::IsValid(head, true) ? Encoding::kUtf8 : Encoding::kCp437;
}

std::optional<Encoding> ParseEncodingName(std::string_view name) {
  std::string folded;
  for (char c : name) folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (folded == "cp437" || folded == "437" || folded == "ibm437") return Encoding::kCp437;
  if (folded == "utf-8" || folded == "utf8") return Encoding::kUtf8;
  return std::nullopt;
}

const char* EncodingName(Encoding encoding) { return encoding == Encoding::kUtf8 ? "utf-8" : "cp437"; }

}  // namespace charset
