// SPDX-License-Identifier: MIT
#include "html_text.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "charset/cp437.h"
#include "charset/unicode.h"
#include "helpfile/format.h"

namespace exporter {
namespace {

using charset::Encoding;

// The output of each byte, worked out once, and whether the byte is itself: text is copied in
// runs of such bytes, and every other byte is one table lookup. In a UTF-8 table the bytes from
// 0x80 on start sequences that are decoded instead.
struct ByteTable {
  struct Glyph {
    std::array<char, 7> bytes{};
    std::uint8_t size = 0;
  };
  std::array<Glyph, 256> out{};
  std::array<bool, 256> plain{};
  bool decodesUtf8 = false;

  void Set(unsigned char b, std::string_view text) {
    out[b].size = static_cast<std::uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) out[b].bytes[i] = text[i];
    plain[b] = text.size() == 1 && text[0] == static_cast<char>(b);
  }
};

enum class Escaping { kHtml, kJson, kNone };

ByteTable MakeTable(Encoding encoding, Escaping escaping) {
  ByteTable t;
  t.decodesUtf8 = encoding == Encoding::kUtf8;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    std::string glyph;
    if (encoding == Encoding::kCp437) {
      glyph = charset::cp437::ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
    } else if (b >= 0x80) {
      continue;  // decoded
    } else if (byte == static_cast<unsigned char>(helpfile::kLinkStart)) {
      glyph = "\u25C4";
    } else if (byte == static_cast<unsigned char>(helpfile::kLinkEnd)) {
      glyph = "\u25BA";
    } else if (charset::unicode::DrawnAsStandIn(byte)) {
      charset::cp437::AppendUtf8(glyph, charset::unicode::StandIn(byte));
    } else {
      glyph.assign(1, static_cast<char>(byte));
    }
    t.Set(byte, glyph);
  }
  if (escaping == Escaping::kHtml) {
    t.Set('&', "&amp;");
    t.Set('<', "&lt;");
    t.Set('>', "&gt;");
    t.Set('"', "&quot;");
    t.Set('\'', "&#39;");
  } else if (escaping == Escaping::kJson) {
    t.Set('"', "\\\"");
    t.Set('\\', "\\\\");
    // "</script" cannot appear even where a reader embeds the index in a page.
    t.Set('/', "\\/");
  }
  return t;
}

const ByteTable& Table(Encoding encoding, Escaping escaping) {
  static const std::array<ByteTable, 6> tables = {
      MakeTable(Encoding::kCp437, Escaping::kHtml), MakeTable(Encoding::kCp437, Escaping::kJson),
      MakeTable(Encoding::kCp437, Escaping::kNone), MakeTable(Encoding::kUtf8, Escaping::kHtml),
      MakeTable(Encoding::kUtf8, Escaping::kJson),  MakeTable(Encoding::kUtf8, Escaping::kNone)};
  return tables[(encoding == Encoding::kUtf8 ? 3 : 0) + static_cast<std::size_t>(escaping)];
}

// One character of a UTF-8 file from its first byte (0x80 or above): itself, its stand-in, or
// U+FFFD for an invalid sequence. Returns where the next character starts. None of the escaped
// characters is above ASCII, so this never escapes anything.
const char* AppendDecoded(std::string& out, const char* p, const char* end) {
  const charset::utf8::Decoded d = charset::utf8::DecodeAt(std::string_view(p, static_cast<std::size_t>(end - p)), 0);
  if (!d.valid) {
    charset::cp437::AppendUtf8(out, charset::utf8::kReplacement);
  } else if (charset::unicode::DrawnAsStandIn(d.cp)) {
    charset::cp437::AppendUtf8(out, charset::unicode::StandIn(d.cp));
  } else {
    out.append(p, d.length);
  }
  return p + d.length;
}

void AppendThrough(const ByteTable& table, std::string& out, std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    const char* run = p;
    while (p < end && table.plain[static_cast<unsigned char>(*p)]) ++p;
    if (p != run) out.append(run, static_cast<std::size_t>(p - run));
    if (p == end) break;
    const auto b = static_cast<unsigned char>(*p);
    if (b >= 0x80 && table.decodesUtf8) {
      p = AppendDecoded(out, p, end);
    } else {
      out.append(table.out[b].bytes.data(), table.out[b].size);
      ++p;
    }
  }
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view bytes, Encoding encoding) {
  AppendThrough(Table(encoding, Escaping::kHtml), out, bytes);
}

std::string HtmlText(std::string_view bytes, Encoding encoding) {
  std::string out;
  AppendHtmlText(out, bytes, encoding);
  return out;
}

void AppendJsonText(std::string& out, std::string_view bytes, Encoding encoding) {
  AppendThrough(Table(encoding, Escaping::kJson), out, bytes);
}

void AppendPlainText(std::string& out, std::string_view bytes, Encoding encoding) {
  AppendThrough(Table(encoding, Escaping::kNone), out, bytes);
}

void AppendHtmlUtf8(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

void AppendJsonUtf8(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || c == '/') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      out += "\\u00";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
}

}  // namespace exporter
