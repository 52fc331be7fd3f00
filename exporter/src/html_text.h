// SPDX-License-Identifier: MIT
#pragma once
// Help-file text as HTML text, as JSON strings and as plain UTF-8 text, in either encoding of a
// help file. In a code page 437 file every byte becomes the glyph a PC screen shows for it; in a
// UTF-8 file the text stays itself, but for what the viewer never sends to a terminal: an
// invalid sequence is U+FFFD, a control or zero-width character its visible stand-in. The link
// markers (bytes 0x11 and 0x10 once a line is read) are ◄ and ► in both. In HTML and JSON the
// characters that mean something there come out escaped, so nothing of the file can become
// markup, an attribute's end or script.

#include <string>
#include <string_view>

#include "charset/encoding.h"

namespace exporter {

// Appends `bytes` as HTML text, usable both between tags and inside a quoted attribute value.
void AppendHtmlText(std::string& out, std::string_view bytes, charset::Encoding encoding = charset::Encoding::kCp437);
std::string HtmlText(std::string_view bytes, charset::Encoding encoding = charset::Encoding::kCp437);

// Appends `bytes` as the contents of a JSON string (without the quotes), with '"', '\\' and '/'
// escaped. The result is also safe inside a script file.
void AppendJsonText(std::string& out, std::string_view bytes, charset::Encoding encoding = charset::Encoding::kCp437);

// Appends `bytes` as UTF-8 text, as the viewer shows it, nothing escaped.
void AppendPlainText(std::string& out, std::string_view bytes, charset::Encoding encoding);

// Appends UTF-8 text (the program's own strings, file names) as HTML text, and as JSON string
// contents.
void AppendHtmlUtf8(std::string& out, std::string_view utf8);
void AppendJsonUtf8(std::string& out, std::string_view utf8);

}  // namespace exporter
