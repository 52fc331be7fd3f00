// SPDX-License-Identifier: MIT
#pragma once
// The two encodings a help file may be written in, how one is told from the other, and the
// decoding of UTF-8 one code point at a time. Links nothing.

#include <cstddef>
#include <optional>
#include <string_view>

namespace charset {

enum class Encoding {
  kCp437,  // every byte is one glyph of the PC code page
  kUtf8,
};

// How much of a file's start decides its encoding.
inline constexpr std::size_t kEncodingSniffBytes = std::size_t{64} << 10;

// UTF-8 when `head` (a file's first bytes) starts with the byte-order mark, or is valid UTF-8
// holding at least one multi-byte sequence (a sequence cut by the end of `head` still counts as
// valid); code page 437 otherwise. Plain ASCII is code page 437: both read it alike.
Encoding DetectEncoding(std::string_view head);

// "cp437" or "utf-8" (also "utf8", "437", any case); nothing for another name.
std::optional<Encoding> ParseEncodingName(std::string_view name);
// "cp437" or "utf-8".
const char* EncodingName(Encoding encoding);

namespace utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Decoded {
  char32_t cp = kReplacement;
  std::size_t length = 1;  // bytes taken: an invalid sequence takes one byte and is U+FFFD
  bool valid = false;
};

// The code point starting at text[pos] (pos < text.size()). Overlong forms, surrogates, values
// past U+10FFFF, stray continuation bytes and sequences cut short are invalid.
Decoded DecodeAt(std::string_view text, std::size_t pos);

// Whether `text` is valid UTF-8; with `allowCutEnd` a sequence cut by the end of `text` counts
// as valid (the end of a sniffed head).
bool IsValid(std::string_view text, bool allowCutEnd = false);

}  // namespace utf8
}  // namespace charset
