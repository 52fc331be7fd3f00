// SPDX-License-Identifier: MIT
#include "finding_output.h"

#include <algorithm>

#include "charset/cp437.h"
#include "charset/encoding.h"
#include "charset/unicode.h"
#include "message_text.h"

namespace checker {

namespace {

bool PlainAscii(char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F; }

// The end of the run of plain ASCII from `i` on.
std::size_t PlainRunEnd(std::string_view bytes, std::size_t i) {
  while (i < bytes.size() && PlainAscii(bytes[i])) ++i;
  return i;
}

// The bytes of `name` a message shows: at most kShownName of them, whole characters of a UTF-8
// name. `cut`: the name is known only to here, so a character its end cut short is dropped too.
std::size_t ShownBytes(std::string_view name, charset::Encoding encoding, bool cut) {
  if (encoding != charset::Encoding::kUtf8) return std::min(name.size(), kShownName);
  std::size_t end = 0;
  while (end < name.size()) {
    const charset::utf8::Decoded d = charset::utf8::DecodeAt(name, end);
    if (end + d.length > kShownName) break;
    // A sequence the end of a cut start leaves short reads as valid only with the cut allowed.
    if (cut && !d.valid && charset::utf8::IsValid(name.substr(end), true)) break;
    end += d.length;
  }
  return end;
}

}  // namespace

std::string Quote(std::string_view name, charset::Encoding encoding, bool cut) {
  const std::size_t shown = ShownBytes(name, encoding, cut);
  std::string out = "'";
  out.append(name.substr(0, shown));
  if (cut || shown < name.size()) out += "...";
  out += "'";
  return out;
}

FindingOutput::FindingOutput(std::ostream& out, OutputFormat format) : out_(out), format_(format) {}

void FindingOutput::AppendGlyphs(std::string_view bytes, std::string& out) {
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t run = PlainRunEnd(bytes, i);
    out.append(bytes.data() + i, run - i);
    if (run == bytes.size()) break;
    charset::cp437::AppendUtf8(out, charset::cp437::ToCodePoint(static_cast<std::uint8_t>(bytes[run])));
    i = run + 1;
  }
}

void FindingOutput::Number(std::int64_t n, std::string& out) { out += std::to_string(n); }

void FindingOutput::JsonString(std::string_view s, std::string& out) {
  const char* hex = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Most of a message needs no escape: copied a run at a time.
    std::size_t run = i;
    while (run < s.size() && PlainAscii(s[run]) && s[run] != '"' && s[run] != '\\') ++run;
    out.append(s.data() + i, run - i);
    if (run == s.size()) break;
    i = run;
    auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0x80) {
      // A character as it is; a byte that is not UTF-8 (a file name may hold any) as the text
      // \xNN, so that the line stays UTF-8.
      const charset::utf8::Decoded d = charset::utf8::DecodeAt(s, i);
      if (d.valid) {
        out.append(s.data() + i, d.length);
      } else {
        out += "\\\\x";
        out += hex[b >> 4];
        out += hex[b & 15];
      }
      i += d.length - 1;
    } else if (b == '"' || b == '\\') {
      out += '\\';
      out += s[i];
    } else {
      out += "\\u00";
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
  out += '"';
}

std::string Utf8Message(std::string_view message) {
  std::string out;
  out.reserve(message.size() + 8);
  for (std::size_t i = 0; i < message.size();) {
    std::size_t run = i;
    while (run < message.size() && static_cast<unsigned char>(message[run]) >= 32) ++run;
    out.append(message.data() + i, run - i);
    if (run == message.size()) break;
    out += charset::cp437::ToUtf8(message.substr(run, 1));
    i = run + 1;
  }
  return out;
}

void FindingOutput::Visible(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size();) {
    if (PlainAscii(text[i])) {
      std::size_t run = i + 1;
      while (run < text.size() && PlainAscii(text[run])) ++run;
      out.append(text.data() + i, run - i);
      i = run;
      continue;
    }
    charset::utf8::Decoded d = charset::utf8::DecodeAt(text, i);
    char32_t cp = d.valid ? d.cp : charset::utf8::kReplacement;
    if (charset::unicode::DrawnAsStandIn(cp)) cp = charset::unicode::StandIn(cp);
    charset::cp437::AppendUtf8(out, cp);
    i += d.length;
  }
}

void FindingOutput::Format(const Finding& f, std::string& out) const {
  const bool error = f.kind == Severity::kError;
  // Every byte as its glyph, so no byte of the file acts on the terminal.
  auto shown = [&](std::string_view text, std::string& into) {
    if (f.utf8) {
      Visible(text, into);
    } else {
      AppendGlyphs(text, into);
    }
  };
  if (format_ == OutputFormat::kText) {
    out += file_;
    out += ':';
    Number(f.line, out);
    out += ':';
    Number(f.column, out);
    out += error ? ": error: " : ": warning: ";
    shown(f.message, out);
    out += '\n';
    return;
  }
  out += "{\"file\":";
  JsonString(file_, out);
  out += ",\"line\":";
  Number(f.line, out);
  out += ",\"column\":";
  Number(f.column, out);
  out += error ? ",\"severity\":\"error\",\"kind\":" : ",\"severity\":\"warning\",\"kind\":";
  JsonString(KindName(f.check), out);
  out += ",\"message\":";
  std::string text;
  shown(f.message, text);
  JsonString(text, out);
  out += ",\"suggestion\":";
  if (f.suggestions.empty()) {
    out += "null";
  } else {
    text.clear();
    shown(f.suggestions.front(), text);
    JsonString(text, out);
  }
  out += "}\n";
}

void FindingOutput::Write(std::string_view text) {
  if (text.size() >= kSpill) {
    Flush();
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    return;
  }
  buffer_ += text;
  Spill();
}

void FindingOutput::Line(std::string_view text) {
  buffer_ += text;
  buffer_ += '\n';
  Spill();
}

void FindingOutput::Flush() {
  if (buffer_.empty()) return;
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

}  // namespace checker
