// SPDX-License-Identifier: MIT
#pragma once
// The byte-class scans of help-file text, all of them here: line ends, the lines that may be
// topic markers, runs of plain printable bytes and the places a literal text may start. Every
// tool that reads a help file fast goes through these.
//
// The loops are plain C++ where the compiler's vectoriser does as well (counting line ends, the
// body scan's chunks without a stop); the few kept in intrinsics (SSE2, the baseline of x86-64,
// and the AVX2 masks of the body scan) each name the benchmark row that needs them. The loops
// built twice (byte_scan.cpp: for every processor and for AVX2) run the set platform::ChosenIsa()
// gives, and each has an `On` form that takes the set, so that tests and fuzz targets run every
// set the processor has on the same bytes.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "helpfile/format.h"
#include "platform/cpu_features.h"

namespace helpfile {

// The first CR, LF or byte 26 in [p, end), or end. Inline, sixteen bytes a step: it runs once a
// line on lines of a few dozen bytes (the topic read under `HelpShowTopic`, the name lines of the
// first screen of the 10M-topic file), where a call or a byte-at-a-time loop costs as much as the
// work.
inline const char* FindLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8(kLineFeed);
  const __m128i cr = _mm_set1_epi8(kCarriageReturn);
  const __m128i eof = _mm_set1_epi8(kEndOfFile);
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, eof));
    if (int mask = _mm_movemask_epi8(hit)) return p + std::countr_zero(static_cast<unsigned>(mask));
  }
#endif
  for (; p < end; ++p) {
    if (*p == kCarriageReturn || *p == kLineFeed || *p == kEndOfFile) return p;
  }
  return end;
}

// Line ends in [p, end) by the format's rules (CR, CR LF, lone LF), [p, end) holding whole line
// ends.
std::int64_t CountLineEnds(const char* p, const char* end);
std::int64_t CountLineEndsOn(platform::Isa isa, const char* p, const char* end);

namespace scan {

// The first byte of a marker line: the only lines the index scan looks at more closely begin
// with it.
constexpr char kMarkerStart = kTopicMarker.front();

struct BodyScan {
  const char* stop;       // a '.' that begins a line, a byte 26, or the end of the range
  std::int64_t lineEnds;  // line ends passed before Stop (a CR LF is one)
  bool atLineStart;       // Stop begins a line
  bool afterCr;           // Stop == end and the last byte was a CR: an LF next is its partner
};

// Scans [p, end) of topic body text, counting line ends, up to the first '.' that begins a
// line (the only place a marker can start) or the first byte 26. `atLineStart`: p begins a
// line. The byte before p is taken not to be a CR; a CR LF split at p is the caller's to join.
BodyScan ScanBody(const char* p, const char* end, bool atLineStart);
BodyScan ScanBodyOn(platform::Isa isa, const char* p, const char* end, bool atLineStart);

// Copies runs of printable ASCII (32 to 126) for the text writer; the link markers count as
// printable when they are given bytes to be written as. Sixteen bytes a step in SSE2: the loop of
// `--dump-all`, which keeps it at the speed of `cat`. Made once a piece of text, so that the
// markers' bytes are spread over a vector once.
class PrintableCopier {
#if defined(__SSE2__)
  using Marker = __m128i;
  static Marker Spread(char c) { return _mm_set1_epi8(c); }
#else
  using Marker = char;
  static Marker Spread(char c) { return c; }
#endif

 public:
  PrintableCopier() = default;
  PrintableCopier(char startMarker, char endMarker)
      : mapped_(true), open_(Spread(startMarker)), close_(Spread(endMarker)) {}

  // Copies the bytes of [p, p + n) to `out` up to the first that is not printable and returns how
  // many it copied. It may write up to 16 bytes past those into `out`.
  std::size_t operator()(const char* p, std::size_t n, char* out) const {
    std::size_t done = 0;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i start = _mm_set1_epi8(kLinkStart), stop = _mm_set1_epi8(kLinkEnd);
    while (done < n) {
      const std::size_t left = n - done;
      __m128i v;
      int beyond = 0;  // the lanes past p + n, when fewer than 16 bytes are left
      if (left >= 16) {
        v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + done));
      } else {
        alignas(16) char tail[16] = {};
        std::memcpy(tail, p + done, left);
        v = _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
        beyond = 0xFFFF & ~((1 << left) - 1);
      }
      if (mapped_) {
        __m128i isStart = _mm_cmpeq_epi8(v, start), isStop = _mm_cmpeq_epi8(v, stop);
        v = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(isStart, isStop), v),
                         _mm_or_si128(_mm_and_si128(isStart, open_), _mm_and_si128(isStop, close_)));
      }
      // Signed: bytes 128..255 are negative, so "not greater than 31" catches them too.
      __m128i odd = _mm_or_si128(_mm_cmpgt_epi8(low, v), _mm_cmpeq_epi8(v, low));
      odd = _mm_or_si128(odd, _mm_cmpeq_epi8(v, del));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), v);
      if (int mask = _mm_movemask_epi8(odd) | beyond) {
        return done + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
      }
      done += 16;
    }
    return n;
#else
    for (; done < n; ++done) {
      char c = p[done];
      if (mapped_ && (c == kLinkStart || c == kLinkEnd)) {
        c = c == kLinkStart ? open_ : close_;
      } else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
        return done;
      }
      out[done] = c;
    }
    return n;
#endif
  }

 private:
  bool mapped_ = false;  // the markers are written as open_ and close_; otherwise they stop a run
  Marker open_{}, close_{};
};

// The bytes a literal text's first and last bytes may be, at most four of each (a letter's
// cases under code page 850 upper-casing); unused places repeat a used one.
struct EdgeBytes {
  std::uint8_t first[4];
  std::uint8_t last[4];
};

// Calls `found(at)` for each `at` in [p, lastStart], in order, whose byte is one of
// `edges.First` and whose byte at + gap is one of `edges.Last`, until it returns true, and
// returns that `at`; nullptr when none does. Sixteen places a step in SSE2: the scan of
// `--grep` for a rare word, which spends most of its time here.
template <typename Found>
const char* FindEdges(const char* p, const char* lastStart, std::size_t gap, const EdgeBytes& edges, Found&& found) {
#if defined(__SSE2__)
  auto splat = [](std::uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); };
  const __m128i f0 = splat(edges.first[0]), f1 = splat(edges.first[1]), f2 = splat(edges.first[2]),
                f3 = splat(edges.first[3]);
  const __m128i l0 = splat(edges.last[0]), l1 = splat(edges.last[1]), l2 = splat(edges.last[2]),
                l3 = splat(edges.last[3]);
  for (; lastStart - p >= 15; p += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + gap));
    __m128i ma = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1)),
                              _mm_or_si128(_mm_cmpeq_epi8(a, f2), _mm_cmpeq_epi8(a, f3)));
    __m128i mb = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, l0), _mm_cmpeq_epi8(b, l1)),
                              _mm_or_si128(_mm_cmpeq_epi8(b, l2), _mm_cmpeq_epi8(b, l3)));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(ma, mb)));
    while (mask != 0) {
      const char* at = p + std::countr_zero(mask);
      if (found(at)) return at;
      mask &= mask - 1;
    }
  }
#endif
  auto in = [](char c, const std::uint8_t(&set)[4]) {
    const auto b = static_cast<std::uint8_t>(c);
    return b == set[0] || b == set[1] || b == set[2] || b == set[3];
  };
  for (; p <= lastStart; ++p) {
    if (in(*p, edges.first) && in(p[gap], edges.last) && found(p)) return p;
  }
  return nullptr;
}

}  // namespace scan
}  // namespace helpfile
