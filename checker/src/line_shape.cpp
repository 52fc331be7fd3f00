// SPDX-License-Identifier: MIT
#include "line_shape.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "charset/encoding.h"
#include "charset/unicode.h"
#include "helpfile/format.h"

namespace checker {
namespace {

// Whether a byte of `text` is above 127, eight bytes at a time: most lines are ASCII, and the
// look for UTF-8 past a file's first 64 KiB asks this of every line (the 700 MB bench row).
bool HasHighByte(std::string_view text) {
  std::uint64_t all = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    all |= word;
  }
  for (; i < text.size(); ++i) all |= static_cast<unsigned char>(text[i]);
  return (all & 0x8080808080808080ULL) != 0;
}

}  // namespace

void LineShape::Low(unsigned char byte, std::int64_t at, ControlByteEvents& events) {
  if (byte == '\t') {
    // The TAB at 1-based position width + 1 fills up to the next multiple of the tab stop; blank
    // columns past the page hide nothing, so only a byte after them makes the line wide.
    auto stop = static_cast<std::int64_t>(helpfile::kTabStop);
    width_ += stop - (width_ + 1) % stop;
    return;
  }
  Plain(1, at);
  if (controls_ && byte != static_cast<unsigned char>(helpfile::kLinkStart) &&
      byte != static_cast<unsigned char>(helpfile::kLinkEnd)) {
    events.OnControlByte(at, byte);
  }
}

// A character at a time: a wide character takes two cells, a combining mark none, an invalid
// byte the one cell of its U+FFFD.
void LineShape::FeedUtf8(std::string_view text, std::int64_t column, ControlByteEvents& events) {
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::int64_t at = column + static_cast<std::int64_t>(i);
    if (byte < 0x80) {
      if (byte < 32) {
        Low(byte, at, events);
      } else {
        Plain(1, at);
      }
      ++i;
      continue;
    }
    charset::utf8::Decoded d = charset::utf8::DecodeAt(text, i);
    int cells = d.valid ? charset::unicode::CellWidth(d.cp) : 1;
    // As Plain places it: at the character, or where a TAB before it went past the page.
    if (wideAt_ == 0 && cells > 0 && width_ + cells > page_) wideAt_ = at + std::min<std::int64_t>(0, page_ - width_);
    width_ += cells;
    i += d.length;
  }
  // The end of the piece, as the byte loop ends it: a TAB that went past the page makes the
  // line wide here too.
  Plain(0, column + static_cast<std::int64_t>(text.size()));
}

LineShape::Seen LineShape::Feed(std::string_view text, std::int64_t column, ControlByteEvents& events) {
  if (utf8_) {
    for (char c : text) {
      if (static_cast<unsigned char>(c) >= 0x80) {
        FeedUtf8(text, column, events);
        return Seen{};
      }
    }
  }
  return FeedBytes(text, column, events);
}

LineShape::Seen LineShape::FeedBytes(std::string_view text, std::int64_t column, ControlByteEvents& events) {
  constexpr auto kStart = static_cast<unsigned char>(helpfile::kLinkStart);
  constexpr auto kEnd = static_cast<unsigned char>(helpfile::kLinkEnd);
  Seen seen{false, false};
  const char* base = text.data();
  const char* end = base + text.size();
  const char* plain = base;  // the first byte not yet counted
  // One low byte at `q`: the plain bytes before it, then the byte itself.
  auto low = [&](const char* q) {
    Plain(q - plain, column + (plain - base));
    auto byte = static_cast<unsigned char>(*q);
    if (byte == kStart || byte == kEnd) seen.markers = true;
    Low(byte, column + (q - base), events);
    plain = q + 1;
  };
  seen.high = HasHighByte(text);
  auto isLow = [](char c) { return static_cast<unsigned char>(c) < 32; };
  for (const char* p = std::find_if(base, end, isLow); p != end; p = std::find_if(p + 1, end, isLow)) low(p);
  Plain(end - plain, column + (plain - base));
  return seen;
}

}  // namespace checker
