// SPDX-License-Identifier: MIT
#include "helpfile/byte_scan.h"

#include <bit>
#include <cstring>

#include "platform/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZAVO_SCAN_X86 1
#endif

namespace helpfile {
namespace scan {
namespace {

// Bit i of each mask stands for byte i of a 64-byte chunk.
struct ChunkMasks {
  std::uint64_t lf;
  std::uint64_t cr;
  std::uint64_t dot;
  std::uint64_t eof;
};

namespace baseline {

// The four masks of the 64 bytes at p. Intrinsics, which no compiler makes of a loop: the index
// scan of a file of short topics (the first screen of the 10M-topic file) stops in nearly every
// chunk and reads it by these masks.
inline ChunkMasks LoadMasks(const char* p) {
  ChunkMasks m{0, 0, 0, 0};
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8(kLineFeed);
  const __m128i cr = _mm_set1_epi8(kCarriageReturn);
  const __m128i dot = _mm_set1_epi8(kMarkerStart);
  const __m128i eof = _mm_set1_epi8(kEndOfFile);
  for (std::ptrdiff_t i = 0; i < 4; ++i) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    auto mask = [&v](__m128i c) {
      return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)))};
    };
    m.lf |= mask(lf) << (16 * i);
    m.cr |= mask(cr) << (16 * i);
    m.dot |= mask(dot) << (16 * i);
    m.eof |= mask(eof) << (16 * i);
  }
#else
  for (int i = 0; i < 64; ++i) {
    std::uint64_t bit = std::uint64_t{1} << i;
    if (p[i] == kLineFeed) m.Lf |= bit;
    if (p[i] == kCarriageReturn) m.Cr |= bit;
    if (p[i] == kMarkerStart) m.Dot |= bit;
    if (p[i] == kEndOfFile) m.Eof |= bit;
  }
#endif
  return m;
}

// The baseline reads every chunk by its masks, as it reads those that stop the scan.
inline const char* SkipPlainChunks(const char* p, const char*, std::int64_t&) { return p; }

// Without a popcount instruction in the baseline, a table-free bit count beats the library call.
inline int PopCount(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

#include "byte_scan_loops.inc"

}  // namespace baseline

// The same loops with AVX2, POPCNT and BMI1: the vectoriser's loops at 32 bytes a step, and the
// popcount instruction. A target for the functions, which GCC and clang both take, so that the
// fuzz build (clang) runs these loops too.
#if defined(ZAVO_SCAN_X86)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,popcnt,bmi"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt,bmi")
#endif
namespace avx2 {

inline std::uint64_t Mask64(__m256i lo, __m256i hi, char c) {
  const __m256i v = _mm256_set1_epi8(c);
  auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, v)));
  auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, v)));
  return std::uint64_t{low} | (std::uint64_t{high} << 32);
}

// Two 32-byte loads in place of four: half the work of the chunks the scan stops in.
inline ChunkMasks LoadMasks(const char* p) {
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  return {Mask64(lo, hi, kLineFeed), Mask64(lo, hi, kCarriageReturn), Mask64(lo, hi, kMarkerStart),
          Mask64(lo, hi, kEndOfFile)};
}

inline int PopCount(std::uint64_t x) { return std::popcount(x); }

// 32 bytes at p: adds their stops to `stop` and returns their line ends as 0xFF bytes. p[-1] is
// the byte before p, loaded one byte back.
inline __m256i PlainEnds(const char* p, __m256i& stop) {
  const __m256i cr = _mm256_set1_epi8(kCarriageReturn), lf = _mm256_set1_epi8(kLineFeed);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1));
  const __m256i crBefore = _mm256_cmpeq_epi8(before, cr);
  const __m256i lineStart = _mm256_or_si256(crBefore, _mm256_cmpeq_epi8(before, lf));
  const __m256i dotStart = _mm256_and_si256(lineStart, _mm256_cmpeq_epi8(v, _mm256_set1_epi8(kMarkerStart)));
  stop = _mm256_or_si256(stop, _mm256_or_si256(dotStart, _mm256_cmpeq_epi8(v, _mm256_set1_epi8(kEndOfFile))));
  return _mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_andnot_si256(crBefore, _mm256_cmpeq_epi8(v, lf)));
}

inline std::int64_t SumLanes(__m256i counts) {
  const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
  const __m128i sum = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  return _mm_cvtsi128_si64(sum) + _mm_extract_epi64(sum, 1);
}

// The chunks without a stop counted in the vector registers, a byte counter a lane summed every
// 127 rounds: the index scan of the 700 MB file's 12-line topics (its first screen) spends most
// of its time here, and the vectoriser's loop, which sums every chunk, costs it 1.8 times as many
// instructions.
inline const char* SkipPlainChunks(const char* p, const char* end, std::int64_t& lineEnds) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i counts = zero;  // line ends a byte lane, at most 2 a round
  int rounds = 0;
  for (; end - p >= 64; p += 64) {
    __m256i stop = zero;
    const __m256i a = PlainEnds(p, stop);
    const __m256i b = PlainEnds(p + 32, stop);
    if (_mm256_testz_si256(stop, stop) == 0) break;
    counts = _mm256_sub_epi8(_mm256_sub_epi8(counts, a), b);
    if (++rounds == 127) {
      lineEnds += SumLanes(counts);
      counts = zero;
      rounds = 0;
    }
  }
  lineEnds += SumLanes(counts);
  return p;
}

#include "byte_scan_loops.inc"

}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#else
namespace avx2 = baseline;  // no other set off x86: platform::Runs says so
#endif

}  // namespace
}  // namespace scan

using platform::Isa;

std::int64_t CountLineEndsOn(Isa isa, const char* p, const char* end) {
  return isa == Isa::kAvx2 ? scan::avx2::CountLineEndsFrom(p, end) : scan::baseline::CountLineEndsFrom(p, end);
}

std::int64_t CountLineEnds(const char* p, const char* end) {
  static const auto chosen =
      platform::ChosenIsa() == Isa::kAvx2 ? scan::avx2::CountLineEndsFrom : scan::baseline::CountLineEndsFrom;
  return chosen(p, end);
}

namespace scan {

BodyScan ScanBodyOn(Isa isa, const char* p, const char* end, bool atLineStart) {
  return isa == Isa::kAvx2 ? avx2::ScanBodyFrom(p, end, atLineStart) : baseline::ScanBodyFrom(p, end, atLineStart);
}

BodyScan ScanBody(const char* p, const char* end, bool atLineStart) {
  static const auto chosen = platform::ChosenIsa() == Isa::kAvx2 ? avx2::ScanBodyFrom : baseline::ScanBodyFrom;
  return chosen(p, end, atLineStart);
}

}  // namespace scan
}  // namespace helpfile
