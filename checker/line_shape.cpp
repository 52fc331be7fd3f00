// SPDX-License-Identifier: MIT
#include "line_shape.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "helpfile/format.h"

namespace checker {

void LineShape::Feed(std::string_view text, std::int64_t column, ControlByteEvents& events) {
  const char* base = text.data();
  const char* end = base + text.size();
  const char* plain = base;  // the first byte not yet counted
  // One low byte at `q`: the plain bytes before it, then the byte itself.
  auto low = [&](const char* q) {
    Plain(q - plain, column + (plain - base));
    auto byte = static_cast<unsigned char>(*q);
    std::int64_t at = column + (q - base);
    if (byte == '\t') {
      // The TAB at 1-based position width + 1 fills up to the next multiple of the tab stop; blank
      // columns past the page hide nothing, so only a byte after them makes the line wide.
      auto stop = static_cast<std::int64_t>(helpfile::kTabStop);
      width_ += stop - (width_ + 1) % stop;
    } else {
      Plain(1, at);
      if (controls_ && byte != static_cast<unsigned char>(helpfile::kLinkStart) &&
          byte != static_cast<unsigned char>(helpfile::kLinkEnd)) {
        events.OnControlByte(at, byte);
      }
    }
    plain = q + 1;
  };
  const char* p = base;
#if defined(__SSE2__)
  // Sixteen bytes at a time, every low byte of a block taken from one mask: lines hold TABs and
  // link markers often enough that starting the search again after each costs.
  const __m128i top = _mm_set1_epi8(0x1F);
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // v <= 31 unsigned: the larger of v and 31 is 31.
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, top), top)));
    for (; mask != 0; mask &= mask - 1) low(p + __builtin_ctz(mask));
  }
#endif
  for (; p < end; ++p) {
    if (static_cast<unsigned char>(*p) < 32) low(p);
  }
  Plain(end - plain, column + (plain - base));
}

}  // namespace checker
