// SPDX-License-Identifier: MIT
#pragma once
// Help-file text (code page 437 bytes) as HTML text and as JSON strings. Every byte becomes the
// glyph a PC screen shows for it, as UTF-8, so control bytes look as they do in the viewer; the
// characters that mean something in HTML come out as character references, so nothing of the
// file can become markup, an attribute's end or script.

#include <string>
#include <string_view>

namespace exporter {

// Appends `bytes` as HTML text, usable both between tags and inside a quoted attribute value.
void AppendHtmlText(std::string& out, std::string_view bytes);
std::string HtmlText(std::string_view bytes);

// Appends `bytes` as the contents of a JSON string (without the quotes): glyphs as UTF-8, with
// '"', '\\' and '/' escaped. The result is also safe inside a script file.
void AppendJsonText(std::string& out, std::string_view bytes);

// Appends UTF-8 text (the program's own strings, file names) as HTML text, and as JSON string
// contents.
void AppendHtmlUtf8(std::string& out, std::string_view utf8);
void AppendJsonUtf8(std::string& out, std::string_view utf8);

}  // namespace exporter
