#pragma once
// The byte loops under HelpFile: finding line ends and the lines that may be topic markers
// without looking at each byte in turn.

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::scan {

constexpr char kEndOfFileByte = 26;  // Ctrl+Z ends a DOS text file

struct BodyScan {
  const char* Stop;       // a '.' that begins a line, a byte 26, or the end of the range
  std::int64_t LineEnds;  // line ends passed before Stop (a CR LF is one)
  bool AtLineStart;       // Stop begins a line
  bool AfterCR;           // Stop == end and the last byte was a CR: an LF next is its partner
};

// Scans [p, end) of topic body text, counting line ends, up to the first '.' that begins a
// line (the only place a marker can start) or the first byte 26. `atLineStart`: p begins a
// line. The byte before p is taken not to be a CR; a CR LF split at p is the caller's to join.
// `begin` <= p is where readable memory starts: when p > begin, p[-1] is the byte before p.
BodyScan ScanBody(const char* begin, const char* p, const char* end, bool atLineStart);

// The instruction sets ScanBody has loops for; it takes the best the processor has. Tests run
// each of them on the same bytes.
enum class Isa { kBaseline, kAvx2 };
bool Runs(Isa isa);
BodyScan ScanBodyOn(Isa isa, const char* begin, const char* p, const char* end, bool atLineStart);

// The first CR, LF or byte 26 in [p, end), or end. Inline: it runs once a line or a name, on
// lines of a few dozen bytes, where a call through the processor dispatch would cost as much.
inline const char* FindLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i eof = _mm_set1_epi8(kEndOfFileByte);
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, eof));
    if (int mask = _mm_movemask_epi8(hit)) return p + std::countr_zero(static_cast<unsigned>(mask));
  }
#endif
  for (; p < end; ++p) {
    if (*p == '\r' || *p == '\n' || *p == kEndOfFileByte) return p;
  }
  return end;
}

}  // namespace engine::scan
