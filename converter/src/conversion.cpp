// SPDX-License-Identifier: MIT
#include "converter/conversion.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "charset/cp437.h"
#include "charset/encoding.h"
#include "charset/unicode.h"
#include "helpfile/format.h"

namespace converter {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";

std::string_view LineEndBytes(LineEnd lineEnd) { return lineEnd == LineEnd::kCrLf ? kCrLf : kLf; }

// Gives onLine(line, ended) every line of `text`, without its line end: a line ends at CR, at
// CR LF or at a lone LF, as in the help-file format. `ended` is false only for a last line that
// runs to the end of the text. Byte 26 is text here: both directions keep it.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      onLine(text.substr(start), false);
      return;
    }
    onLine(text.substr(start, end - start), true);
    start = end + 1;
    if (text[end] == helpfile::kCarriageReturn && start < text.size() && text[start] == helpfile::kLineFeed) ++start;
  }
}

// Bytes that are the same in both encodings and mean there what they mean here.
bool KeptAsItIs(std::uint8_t byte) { return byte == '\t' || byte == 0 || byte == helpfile::kEndOfFile; }

std::string Hex(char32_t cp) {
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "U+%04X", static_cast<unsigned>(cp));
  return buffer.data();
}

// A character as a message names it: itself in quotes and its code point, or only the code
// point for one that must not reach a terminal or that would join the quote (a combining mark).
std::string Named(char32_t cp) {
  if (charset::unicode::DrawnAsStandIn(cp) || charset::unicode::CellWidth(cp) == 0) return Hex(cp);
  std::string s = "'";
  charset::cp437::AppendUtf8(s, cp);
  return s + "' (" + Hex(cp) + ")";
}

// What the byte whose glyph a character is would be read as, for the bytes the format gives a
// meaning of their own; nothing for the others.
const char* MeaningOfByte(std::uint8_t byte) {
  switch (byte) {
    case '\t': return "is read as a TAB";
    case '\n':
    case '\r': return "is read as a line end";
    case static_cast<std::uint8_t>(helpfile::kEndOfFile): return "ends the file";
    default: return nullptr;
  }
}

// The code page 437 byte of `cp`, or why there is none.
struct ByteOrWhy {
  std::optional<std::uint8_t> byte;
  std::string why;
};

ByteOrWhy Cp437ByteOf(char32_t cp) {
  if (cp < 0x80 && KeptAsItIs(static_cast<std::uint8_t>(cp))) return {static_cast<std::uint8_t>(cp), {}};
  if (cp < 0x20 || cp == 0x7F) {
    // The code page shows these bytes as glyphs, and the glyph is what an author means to type.
    const auto byte = static_cast<std::uint8_t>(cp);
    return {std::nullopt, Hex(cp) + " is a control character; the glyph of byte " + std::to_string(byte) + " is " +
                              Named(charset::cp437::ToCodePoint(byte))};
  }
  const std::uint8_t byte = charset::cp437::FromCodePoint(cp);
  if (byte == '?' && cp != U'?') return {std::nullopt, Named(cp) + " has no code page 437 byte"};
  if (const char* meaning = MeaningOfByte(byte)) {
    return {std::nullopt,
            Named(cp) + " is the glyph of byte " + std::to_string(byte) + ", which " + meaning + ", not shown"};
  }
  return {byte, {}};
}

// The UTF-8 text of every code page 437 byte, made once.
const std::array<std::string, 256>& Utf8OfBytes() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<std::uint8_t>(b);
      if (KeptAsItIs(byte)) {
        t[b] = std::string(1, static_cast<char>(byte));
      } else if (byte == static_cast<std::uint8_t>(helpfile::kLinkStart)) {
        t[b] = helpfile::kLinkStartUtf8;
      } else if (byte == static_cast<std::uint8_t>(helpfile::kLinkEnd)) {
        t[b] = helpfile::kLinkEndUtf8;
      } else {
        charset::cp437::AppendUtf8(t[b], charset::cp437::ToCodePoint(byte));
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

Packed Utf8ToCp437(std::string_view utf8, LineEnd lineEnd) {
  if (utf8.starts_with(charset::utf8::kByteOrderMark)) utf8.remove_prefix(charset::utf8::kByteOrderMark.size());
  const std::string_view end = LineEndBytes(lineEnd);
  Packed packed;
  packed.bytes.reserve(utf8.size());
  std::size_t lineNumber = 0;
  ForEachLine(utf8, [&](std::string_view line, bool ended) {
    ++lineNumber;
    std::size_t column = 0;
    // A character never holds a CR or an LF (its continuation bytes are 0x80 and above), so the
    // line ends found first cut no character.
    for (std::size_t i = 0; i < line.size();) {
      ++column;
      const auto first = static_cast<unsigned char>(line[i]);
      if (first >= 0x20 && first < 0x7F) {  // printable ASCII: the same byte
        packed.bytes += line[i++];
        continue;
      }
      const charset::utf8::Decoded d = charset::utf8::DecodeAt(line, i);
      i += d.length;
      if (!d.valid) {
        std::array<char, 8> hex{};
        std::snprintf(hex.data(), hex.size(), "0x%02X", static_cast<unsigned>(first));
        packed.problems.push_back({lineNumber, column, std::string("invalid UTF-8: byte ") + hex.data()});
        continue;
      }
      ByteOrWhy byte = Cp437ByteOf(d.cp);
      if (!byte.byte) {
        packed.problems.push_back({lineNumber, column, std::move(byte.why)});
        continue;
      }
      packed.bytes += static_cast<char>(*byte.byte);
    }
    if (ended) packed.bytes += end;
  });
  if (!packed.problems.empty()) packed.bytes.clear();
  return packed;
}

std::string Cp437ToUtf8(std::string_view cp437, LineEnd lineEnd) {
  const std::string_view end = LineEndBytes(lineEnd);
  const std::array<std::string, 256>& glyphs = Utf8OfBytes();
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 4);
  ForEachLine(cp437, [&](std::string_view line, bool ended) {
    for (char c : line) out += glyphs[static_cast<unsigned char>(c)];
    if (ended) out += end;
  });
  return out;
}

}  // namespace converter
