// SPDX-License-Identifier: MIT
#include "html_text.h"

#include <array>

#include "helpfile/code_page.h"

namespace exporter {
namespace {

// The output of each byte, worked out once: a help file's text is converted byte by byte, and
// a table lookup is all the work per byte.
struct ByteTable {
  std::array<std::string, 256> Out;
};

ByteTable MakeHtmlTable() {
  ByteTable t;
  for (int b = 0; b < 256; ++b) t.Out[b] = helpfile::ToUtf8(std::string(1, static_cast<char>(b)));
  t.Out['&'] = "&amp;";
  t.Out['<'] = "&lt;";
  t.Out['>'] = "&gt;";
  t.Out['"'] = "&quot;";
  t.Out['\''] = "&#39;";
  return t;
}

ByteTable MakeJsonTable() {
  ByteTable t;
  for (int b = 0; b < 256; ++b) t.Out[b] = helpfile::ToUtf8(std::string(1, static_cast<char>(b)));
  t.Out['"'] = "\\\"";
  t.Out['\\'] = "\\\\";
  // "</script" cannot appear even where a reader embeds the index in a page.
  t.Out['/'] = "\\/";
  return t;
}

const ByteTable& HtmlTable() {
  static const ByteTable table = MakeHtmlTable();
  return table;
}

const ByteTable& JsonTable() {
  static const ByteTable table = MakeJsonTable();
  return table;
}

void AppendThrough(const ByteTable& table, std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    // Printable ASCII other than the escaped characters is itself: the common case, no lookup.
    if (c >= '0' && c <= 'z' && c != '<' && c != '>' && c != '\\') {
      out += c;
    } else {
      out += table.Out[static_cast<unsigned char>(c)];
    }
  }
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view bytes) { AppendThrough(HtmlTable(), out, bytes); }

std::string HtmlText(std::string_view bytes) {
  std::string out;
  AppendHtmlText(out, bytes);
  return out;
}

void AppendJsonText(std::string& out, std::string_view bytes) { AppendThrough(JsonTable(), out, bytes); }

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
