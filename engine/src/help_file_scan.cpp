#include "help_file_scan.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZAVO_SCAN_X86 1
#endif

namespace engine::scan {
namespace {

// Bit i of each mask stands for byte i of a 64-byte chunk.
struct ChunkMasks {
  std::uint64_t Lf;
  std::uint64_t Cr;
  std::uint64_t Dot;
};

#if defined(ZAVO_SCAN_X86) && defined(__SSE2__)
namespace baseline {

inline std::uint64_t Mask16(__m128i v, __m128i c) {
  return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)));
}

inline ChunkMasks LoadMasks(const char* p) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i dot = _mm_set1_epi8('.');
  ChunkMasks m{0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    m.Lf |= Mask16(v, lf) << (16 * i);
    m.Cr |= Mask16(v, cr) << (16 * i);
    m.Dot |= Mask16(v, dot) << (16 * i);
  }
  return m;
}

inline unsigned LineEndMask16(const char* p) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))));
}

#else
namespace baseline {

inline ChunkMasks LoadMasks(const char* p) {
  ChunkMasks m{0, 0, 0};
  for (int i = 0; i < 64; ++i) {
    std::uint64_t bit = std::uint64_t{1} << i;
    if (p[i] == '\n') m.Lf |= bit;
    if (p[i] == '\r') m.Cr |= bit;
    if (p[i] == '.') m.Dot |= bit;
  }
  return m;
}

inline unsigned LineEndMask16(const char* p) {
  unsigned m = 0;
  for (int i = 0; i < 16; ++i) {
    if (p[i] == '\n' || p[i] == '\r') m |= 1u << i;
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
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i dot = _mm256_set1_epi8('.');
  __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  auto mask = [](__m256i a, __m256i b, __m256i c) {
    auto l = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, c)));
    auto h = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, c)));
    return std::uint64_t{l} | (std::uint64_t{h} << 32);
  };
  return {mask(lo, hi, lf), mask(lo, hi, cr), mask(lo, hi, dot)};
}

inline unsigned LineEndMask16(const char* p) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))));
}

inline int PopCount(std::uint64_t x) { return std::popcount(x); }

#include "help_file_scan_loops.inc"

BodyScan ScanBodyAvx2(const char* p, const char* end, bool atLineStart) {
  return ScanBodyImpl(p, end, atLineStart);
}
const char* FindLineEndAvx2(const char* p, const char* end) { return FindLineEndImpl(p, end); }

}  // namespace avx2
#pragma GCC pop_options
#endif

BodyScan ScanBodyBaseline(const char* p, const char* end, bool atLineStart) {
  return baseline::ScanBodyImpl(p, end, atLineStart);
}
const char* FindLineEndBaseline(const char* p, const char* end) {
  return baseline::FindLineEndImpl(p, end);
}

struct Loops {
  BodyScan (*ScanBody)(const char*, const char*, bool);
  const char* (*FindLineEnd)(const char*, const char*);
};

// Chosen once, by what the processor running us has.
const Loops& ChosenLoops() {
  static const Loops loops = [] {
#if defined(ZAVO_SCAN_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
        __builtin_cpu_supports("bmi")) {
      return Loops{avx2::ScanBodyAvx2, avx2::FindLineEndAvx2};
    }
#endif
    return Loops{ScanBodyBaseline, FindLineEndBaseline};
  }();
  return loops;
}

}  // namespace

BodyScan ScanBody(const char* p, const char* end, bool atLineStart) {
  return ChosenLoops().ScanBody(p, end, atLineStart);
}

const char* FindLineEnd(const char* p, const char* end) { return ChosenLoops().FindLineEnd(p, end); }

}  // namespace engine::scan
