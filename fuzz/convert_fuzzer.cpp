// SPDX-License-Identifier: MIT
// zavopack's two conversions on any bytes: code page 437 read as UTF-8 is valid UTF-8 that packs
// back to the same bytes (line ends aside); any text either packs without a problem, and then
// reads back as itself (line ends and a leading byte-order mark aside), or is refused with each
// problem at a place inside the text, and no bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "charset/encoding.h"
#include "converter/conversion.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// `text` with every line end (CR, CR LF, LF) written as `end`.
std::string WithLineEnds(std::string_view text, std::string_view end) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += end;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string utf8 = converter::Cp437ToUtf8(bytes, converter::LineEnd::kLf);
  Check(charset::utf8::IsValid(utf8));
  const converter::Packed back = converter::Utf8ToCp437(utf8, converter::LineEnd::kCrLf);
  Check(back.problems.empty());
  Check(back.bytes == WithLineEnds(bytes, "\r\n"));

  const converter::Packed packed = converter::Utf8ToCp437(bytes, converter::LineEnd::kCrLf);
  if (packed.problems.empty()) {
    std::string_view text = bytes;
    if (text.starts_with(charset::utf8::kByteOrderMark)) text.remove_prefix(charset::utf8::kByteOrderMark.size());
    Check(converter::Cp437ToUtf8(packed.bytes, converter::LineEnd::kLf) == WithLineEnds(text, "\n"));
  } else {
    Check(packed.bytes.empty());
    for (const converter::Problem& p : packed.problems) {
      Check(p.line >= 1 && p.column >= 1 && p.column <= size && !p.message.empty());
    }
  }
  return 0;
}
