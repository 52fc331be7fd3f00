// SPDX-License-Identifier: MIT
#include "help_file_scan.h"

#include <bit>
#include <cstring>

#include "platform/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZAVO_SCAN_X86 1
#endif

namespace helpfile::scan {
namespace {

// Bit i of each mask stands for byte i of a 64-byte chunk.
struct ChunkMasks {
  std::uint64_t Lf;
  std::uint64_t Cr;
  std::uint64_t Dot;
  std::uint64_t Eof;
};

#if defined(ZAVO_SCAN_X86) && defined(__SSE2__)
namespace baseline {

inline std::uint64_t Mask16(__m128i v, __m128i c) {
  return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)));
}

inline ChunkMasks LoadMasks(const char* p) {
  const __m128i lf = _mm_set1_epi8(kLineFeed);
  const __m128i cr = _mm_set1_epi8(kCarriageReturn);
  const __m128i dot = _mm_set1_epi8(kMarkerStart);
  const __m128i eof = _mm_set1_epi8(kEndOfFile);
  ChunkMasks m{0, 0, 0, 0};
  for (std::ptrdiff_t i = 0; i < 4; ++i) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    m.Lf |= Mask16(v, lf) << (16 * i);
    m.Cr |= Mask16(v, cr) << (16 * i);
    m.Dot |= Mask16(v, dot) << (16 * i);
    m.Eof |= Mask16(v, eof) << (16 * i);
  }
  return m;
}

#else
namespace baseline {

inline ChunkMasks LoadMasks(const char* p) {
  ChunkMasks m{0, 0, 0, 0};
  for (int i = 0; i < 64; ++i) {
    std::uint64_t bit = std::uint64_t{1} << i;
    if (p[i] == kLineFeed) m.Lf |= bit;
    if (p[i] == kCarriageReturn) m.Cr |= bit;
    if (p[i] == kMarkerStart) m.Dot |= bit;
    if (p[i] == kEndOfFile) m.Eof |= bit;
  }
  return m;
}

#endif

// Without a popcount instruction in the baseline, a table-free bit count beats the library call.
inline int PopCount(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

#include "help_file_scan_loops.inc"

}  // namespace baseline

#if defined(ZAVO_SCAN_X86) && defined(__GNUC__) && !defined(__clang__)
#define ZAVO_SCAN_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2,popcnt,bmi")
namespace avx2 {

inline ChunkMasks LoadMasks(const char* p) {
  const __m256i lf = _mm256_set1_epi8(kLineFeed);
  const __m256i cr = _mm256_set1_epi8(kCarriageReturn);
  const __m256i dot = _mm256_set1_epi8(kMarkerStart);
  const __m256i eof = _mm256_set1_epi8(kEndOfFile);
  __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  auto mask = [](__m256i a, __m256i b, __m256i c) {
    auto l = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, c)));
    auto h = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, c)));
    return std::uint64_t{l} | (std::uint64_t{h} << 32);
  };
  return {mask(lo, hi, lf), mask(lo, hi, cr), mask(lo, hi, dot), mask(lo, hi, eof)};
}

inline int PopCount(std::uint64_t x) { return std::popcount(x); }

#include "help_file_scan_loops.inc"

// Whole chunks in which nothing stops the scan, counted without leaving the vector registers:
// the byte before each byte comes from a load one byte back. Returns the first chunk that holds
// a stop (or the end of the whole chunks); p[-1] must be readable.
struct ByteSplats {
  __m256i Cr, Lf, Dot, Eof;
};

// 32 bytes at p: adds their stops to `stop` and returns their line ends as 0xFF bytes.
inline __m256i PlainEnds(const char* p, const ByteSplats& k, __m256i& stop) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1));
  __m256i crBefore = _mm256_cmpeq_epi8(before, k.Cr);
  __m256i lineStart = _mm256_or_si256(crBefore, _mm256_cmpeq_epi8(before, k.Lf));
  __m256i dotStart = _mm256_and_si256(lineStart, _mm256_cmpeq_epi8(v, k.Dot));
  stop = _mm256_or_si256(stop, _mm256_or_si256(dotStart, _mm256_cmpeq_epi8(v, k.Eof)));
  return _mm256_or_si256(_mm256_cmpeq_epi8(v, k.Cr), _mm256_andnot_si256(crBefore, _mm256_cmpeq_epi8(v, k.Lf)));
}

// Counts whole chunks from p up to the first stop, which it returns with `out`; false when the
// whole chunks end first, with p moved to the end of them. p[-1] must be the byte before p.
bool ScanPlainChunks(const char*& p, const char* end, std::int64_t& lineEnds, BodyScan& out) {
  const ByteSplats k{_mm256_set1_epi8(kCarriageReturn), _mm256_set1_epi8(kLineFeed), _mm256_set1_epi8(kMarkerStart),
                     _mm256_set1_epi8(kEndOfFile)};
  const __m256i zero = _mm256_setzero_si256();
  __m256i counts = zero;  // line ends per byte lane, at most 2 a round
  __m256i total = zero;
  int rounds = 0;
  bool stopped = false;
  const char* q = p;
  for (; end - q >= 64; q += 64) {
    __m256i stopA = zero;
    __m256i stopB = zero;
    __m256i a = PlainEnds(q, k, stopA);
    __m256i b = PlainEnds(q + 32, k, stopB);
    __m256i stop = _mm256_or_si256(stopA, stopB);
    if (!_mm256_testz_si256(stop, stop)) {
      auto mask = [](__m256i lo, __m256i hi) {
        return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(lo))} |
               (std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(hi))} << 32);
      };
      int bit = std::countr_zero(mask(stopA, stopB));
      lineEnds += std::popcount(mask(a, b) & ((std::uint64_t{1} << bit) - 1));
      char before = q[bit - 1];
      out = {q + bit, 0, before == kCarriageReturn || before == kLineFeed, false};
      stopped = true;
      break;
    }
    counts = _mm256_sub_epi8(_mm256_sub_epi8(counts, a), b);
    if (++rounds == 127) {
      total = _mm256_add_epi64(total, _mm256_sad_epu8(counts, zero));
      counts = zero;
      rounds = 0;
    }
  }
  total = _mm256_add_epi64(total, _mm256_sad_epu8(counts, zero));
  __m128i sum = _mm_add_epi64(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
  lineEnds += _mm_cvtsi128_si64(sum) + _mm_extract_epi64(sum, 1);
  out.LineEnds = lineEnds;
  p = q;
  return stopped;
}

BodyScan ScanBodyAvx2(const char* begin, const char* p, const char* end, bool atLineStart) {
  std::uint64_t prevCr = 0;
  std::uint64_t prevEnd = atLineStart ? 1 : 0;
  std::int64_t lineEnds = 0;
  BodyScan out;
  if (p == begin && end - p >= 128) {
    // The byte before p is known only as a flag: the first chunk by masks.
    if (ScanChunk(p, prevCr, prevEnd, lineEnds, out)) return out;
    p += 64;
  }
  if (p > begin && end - p >= 64) {
    if (ScanPlainChunks(p, end, lineEnds, out)) return out;
    prevCr = p[-1] == kCarriageReturn;
    prevEnd = p[-1] == kCarriageReturn || p[-1] == kLineFeed;
  }
  return ScanBodyFrom(p, end, prevCr, prevEnd, lineEnds);
}

}  // namespace avx2
#pragma GCC pop_options
#endif

BodyScan ScanBodyBaseline(const char*, const char* p, const char* end, bool atLineStart) {
  return baseline::ScanBodyFrom(p, end, 0, atLineStart ? 1 : 0, 0);
}

using ScanBodyFn = BodyScan (*)(const char*, const char*, const char*, bool);

ScanBodyFn LoopsFor(Isa isa) {
#if defined(ZAVO_SCAN_AVX2)
  if (isa == Isa::kAvx2) return avx2::ScanBodyAvx2;
#endif
  (void)isa;
  return ScanBodyBaseline;
}

}  // namespace

bool Runs(Isa isa) {
  if (isa == Isa::kBaseline) return true;
#if defined(ZAVO_SCAN_AVX2)
  return platform::RunsAvx2();
#else
  return false;
#endif
}

BodyScan ScanBody(const char* begin, const char* p, const char* end, bool atLineStart) {
  // Chosen once, by what the processor running us has.
  static const ScanBodyFn chosen = LoopsFor(Runs(Isa::kAvx2) ? Isa::kAvx2 : Isa::kBaseline);
  return chosen(begin, p, end, atLineStart);
}

BodyScan ScanBodyOn(Isa isa, const char* begin, const char* p, const char* end, bool atLineStart) {
  return LoopsFor(isa)(begin, p, end, atLineStart);
}

}  // namespace helpfile::scan
