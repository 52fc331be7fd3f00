// SPDX-License-Identifier: MIT
// Fuzz target: bytes as a UTF-8 help file holds them. The decoder takes every byte exactly once,
// a valid step is the shortest encoding of a scalar value and re-encodes to its bytes, an invalid
// one is one byte of U+FFFD; IsValid agrees with decoding everything validly (and, allowing a cut
// end, with a last sequence that only the end cut short); DetectEncoding decides as its rule
// says. Names fold alike exactly when their folded bytes are the same, and hash alike then. The
// text writer turns any bytes into valid UTF-8 with no control character but its line ends, and
// writes the same whether the bytes come in one piece or two.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "charset/encoding.h"
#include "charset/unicode.h"
#include "helpfile/topic_dump.h"
#include "helpfile/topic_index.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "utf8_decoder_fuzzer: %s\n", what);
  std::abort();
}

void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

std::string Encode(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// Whether `tail` (1 to 3 bytes) is the start of a valid sequence: some continuation bytes make
// it one. The second byte's range depends on the lead, so a few fillers cover every lead.
bool StartsASequence(std::string_view tail) {
  for (char fill : {'\x80', '\x90', '\xA0'}) {
    for (std::size_t more = 1; tail.size() + more <= 4; ++more) {
      const std::string whole = std::string(tail) + std::string(more, fill);
      const charset::utf8::Decoded d = charset::utf8::DecodeAt(whole, 0);
      if (d.valid && d.length == whole.size()) return true;
    }
  }
  return false;
}

class StringSink final : public helpfile::TextSink {
 public:
  bool Write(std::string_view text) override {
    text_.append(text);
    return true;
  }
  std::string text_;
};

std::string Written(std::string_view first, std::string_view second) {
  StringSink sink;
  helpfile::TopicTextWriter out(sink, {.fileEncoding = charset::Encoding::kUtf8});
  out.Piece(first);
  out.Piece(second);
  out.EndLine();
  out.Flush();
  return sink.text_;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Every byte once, in steps of one to four.
  bool allValid = true;
  std::size_t firstInvalid = text.size();
  std::string reencoded;
  for (std::size_t pos = 0; pos < text.size();) {
    const charset::utf8::Decoded d = charset::utf8::DecodeAt(text, pos);
    Check(d.length >= 1 && d.length <= 4 && d.length <= text.size() - pos, "a step outside the text");
    if (d.valid) {
      Check(d.cp <= 0x10FFFF && (d.cp < 0xD800 || d.cp > 0xDFFF), "a valid step is no scalar value");
      const std::string bytes = Encode(d.cp);
      Check(bytes.size() == d.length, "a valid step is not the shortest form");
      Check(text.substr(pos, d.length) == bytes, "a valid step does not re-encode to its bytes");
      reencoded += bytes;
    } else {
      Check(d.length == 1 && d.cp == charset::utf8::kReplacement, "an invalid step is not one byte of U+FFFD");
      if (allValid) firstInvalid = pos;
      allValid = false;
    }
    pos += d.length;
  }
  Check(charset::utf8::IsValid(text) == allValid, "IsValid disagrees with the decoding");
  if (allValid) Check(reencoded == text, "the decoded text does not re-encode to its bytes");
  const bool cutOnly = allValid || (text.size() - firstInvalid < 4 && StartsASequence(text.substr(firstInvalid)));
  Check(charset::utf8::IsValid(text, true) == cutOnly, "IsValid with a cut end disagrees with the decoding");

  // The encoding rule, on the sniffed head.
  const std::string_view head = text.substr(0, charset::kEncodingSniffBytes);
  bool multiByte = false;
  for (char c : head) multiByte = multiByte || static_cast<unsigned char>(c) >= 0x80;
  const bool utf8 =
      head.starts_with(charset::utf8::kByteOrderMark) || (multiByte && charset::utf8::IsValid(head, true));
  Check((charset::DetectEncoding(head) == charset::Encoding::kUtf8) == utf8, "DetectEncoding breaks its rule");

  // Two names: the input's halves.
  const std::string_view a = text.substr(0, text.size() / 2), b = text.substr(text.size() / 2);
  const bool foldedAlike = charset::unicode::FoldUtf8(a) == charset::unicode::FoldUtf8(b);
  Check(helpfile::TopicNamesEqual(a, b, charset::Encoding::kUtf8) == foldedAlike, "names compare unlike their folding");
  if (foldedAlike)
    Check(helpfile::TopicNameHash(a, charset::Encoding::kUtf8) == helpfile::TopicNameHash(b, charset::Encoding::kUtf8),
          "equal names hash apart");
  const std::string folded = charset::unicode::FoldUtf8(text);
  Check(charset::unicode::FoldUtf8(folded) == folded, "folding is not settled after one pass");
  Check(helpfile::TopicNamesEqual(text, folded, charset::Encoding::kUtf8), "a name differs from its folding");

  // What the text writer makes of the bytes.
  const std::string once = Written(text, {});
  Check(charset::utf8::IsValid(once), "the writer wrote invalid UTF-8");
  for (std::size_t pos = 0; pos < once.size();) {
    const charset::utf8::Decoded d = charset::utf8::DecodeAt(once, pos);
    Check(d.cp == '\n' || !charset::unicode::DrawnAsStandIn(d.cp), "the writer let a control character through");
    pos += d.length;
  }
  const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  Check(Written(text.substr(0, cut), text.substr(cut)) == once, "two pieces are written unlike one");
  return 0;
}
