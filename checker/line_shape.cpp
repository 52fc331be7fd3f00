#include "line_shape.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "helpfile/format.h"

namespace checker {
namespace {

// The first byte below 32 in [p, end), or end: most lines hold none, or only a TAB or a link.
const char* FindLowByte(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i top = _mm_set1_epi8(0x1F);
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // v <= 31 unsigned: the larger of v and 31 is 31.
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, top), top)));
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  for (; p < end; ++p) {
    if (static_cast<unsigned char>(*p) < 32) return p;
  }
  return end;
}

}  // namespace

void LineShape::Feed(std::string_view text, std::int64_t column, ControlByteEvents& events) {
  const char* base = text.data();
  const char* p = base;
  const char* end = base + text.size();
  while (p < end) {
    const char* q = FindLowByte(p, end);
    Plain(q - p, column + (p - base));
    if (q == end) break;
    auto byte = static_cast<unsigned char>(*q);
    std::int64_t at = column + (q - base);
    if (byte == '\t') {
      // The TAB at 1-based position width + 1 fills up to the next multiple of the tab stop; blank
      // columns past the page hide nothing, so only a byte after them makes the line wide.
      auto stop = static_cast<std::int64_t>(helpfile::kTabStop);
      std::int64_t spaces = stop - (width_ + 1) % stop;
      width_ += spaces;
    } else {
      Plain(1, at);
      if (controls_ && byte != static_cast<unsigned char>(helpfile::kLinkStart) &&
          byte != static_cast<unsigned char>(helpfile::kLinkEnd)) {
        events.OnControlByte(at, byte);
      }
    }
    p = q + 1;
  }
}

}  // namespace checker
