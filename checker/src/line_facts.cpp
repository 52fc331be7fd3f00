// SPDX-License-Identifier: MIT
#include "checker/line_facts.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "helpfile/format.h"
#include "platform/cpu_features.h"

namespace checker {
namespace {

// Finds the end of one text line and gathers, in the same pass, its TAB count, control bytes, link
// marker positions and whether a byte is above 127. A LineFactsFinder picks one search function
// when it is built: the AVX2 one takes 32 bytes a step, hands the rest to the sixteen-byte search,
// and that one leaves the last bytes to FindBytes. The stages add to one LineFacts, so it is
// cleared once, before the first of them. Positions count from the line's start, which is passed
// along unchanged.
constexpr auto kStart = static_cast<unsigned char>(helpfile::kLinkStart);
constexpr auto kEnd = static_cast<unsigned char>(helpfile::kLinkEnd);
static_assert((kStart & ~1U) == kEnd, "one compare with the lowest bit cleared finds both markers");

// The control bytes and markers of a block as bit masks, bit i for the byte at `at` + i.
[[gnu::always_inline]] inline void TakeRare(std::size_t at, unsigned controls, unsigned markers, LineFacts& facts) {
  if (controls != 0) {
    // Tested before the count grows: only the line's first control byte sets the position. With
    // `at` 32 and controls 0b1000 it is 35.
    if (facts.Controls == 0) facts.FirstControl = at + static_cast<std::size_t>(std::countr_zero(controls));
    facts.Controls += std::popcount(controls);
  }
  // Each round clears the lowest set bit, so positions are stored in ascending order: 0b10100
  // gives `at` + 2, then `at` + 4.
  for (; markers != 0; markers &= markers - 1) {
    if (facts.Markers < LineFacts::kMostMarkers) {
      facts.MarkerAt[facts.Markers] = at + static_cast<std::size_t>(std::countr_zero(markers));
    }
    // Counts on when MarkerAt is full, so Markers above kMostMarkers means that the list holds
    // only the first ones.
    ++facts.Markers;
  }
}

// FirstControl and MarkerAt keep values of an earlier line: they mean something only as far as
// Controls and Markers say.
void Clear(LineFacts& facts) {
  facts.Tabs = 0;
  facts.Controls = 0;
  facts.High = false;
  facts.Markers = 0;
}

// Without a popcount instruction in the baseline, a table-free bit count beats the library call.
int PopCount(std::uint32_t x) {
  x = x - ((x >> 1) & 0x55555555U);
  x = (x & 0x33333333U) + ((x >> 2) & 0x33333333U);
  x = (x + (x >> 4)) & 0x0F0F0F0FU;
  // The product adds the four byte counts up in the top byte: 0xFFFF has become 0x0808 here, and 8
  // + 8 gives 16.
  return static_cast<int>((x * 0x01010101U) >> 24);
}

bool IsLineEnd(char c) {
  return c == helpfile::kCarriageReturn || c == helpfile::kLineFeed || c == helpfile::kEndOfFile;
}

// The line from `base` ends at `q`: its facts are complete.
[[gnu::always_inline]] inline const char* Found(const char* base, const char* q, std::uint32_t high, LineFacts& facts) {
  facts.High = high != 0;
  // The view leaves out the line end and points into the caller's buffer, which must outlive it.
  facts.Of = std::string_view(base, static_cast<std::size_t>(q - base));
  return q;
}

// The bytes from `p` on that a block search left, one at a time, up to the line end or `end`.
const char* FindBytes(const char* base, const char* p, const char* end, bool high, LineFacts& facts) {
  // Adds to the facts without clearing them, as earlier blocks may have counted already.
  for (; p < end && !IsLineEnd(*p); ++p) {
    auto byte = static_cast<unsigned char>(*p);
    const auto at = static_cast<std::size_t>(p - base);
    if (byte >= 0x80) {
      high = true;
    } else if (byte == '\t') {
      ++facts.Tabs;
    } else if (byte < 32) {
      const bool marker = (byte & ~1U) == kEnd;
      // A single byte is passed as a mask with only bit 0 set, so its position is `at` itself.
      TakeRare(at, marker ? 0U : 1U, marker ? 1U : 0U, facts);
    }
  }
  return Found(base, p, high ? 1U : 0U, facts);
}

#if defined(__SSE2__)
// The masks of the sixteen bytes at `p`, those before the first line end among them: whether
// there is one (it is then at `q`).
[[gnu::always_inline]] inline bool FindIn16(const char* base, const char* p, const char*& q, std::uint32_t& high,
                                            LineFacts& facts) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i top = _mm_set1_epi8(0x1F);
  const auto ends = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(helpfile::kLineFeed)),
                                                  _mm_cmpeq_epi8(v, _mm_set1_epi8(helpfile::kCarriageReturn))),
                                     _mm_cmpeq_epi8(v, _mm_set1_epi8(helpfile::kEndOfFile)))));
  // The bits below the lowest line end: ends 0b101000 gives 0b1000 - 1 = 0b111. Without this mask,
  // bytes of the next line would count for this one.
  const std::uint32_t fresh = ends != 0 ? (ends & (~ends + 1)) - 1 : 0xFFFFU;
  // The unsigned maximum with 0x1F stays 0x1F just for bytes below 32; a signed compare would take
  // bytes from 0x80 up for low ones too.
  const auto low = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, top), top))) & fresh;
  high |= static_cast<std::uint32_t>(_mm_movemask_epi8(v)) & fresh;
  if (low != 0) {
    const auto tabs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')))) & fresh;
    facts.Tabs += PopCount(tabs);
    if (const std::uint32_t rare = low & ~tabs; rare != 0) {
      const auto markers = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                               _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xFE))), _mm_set1_epi8(kEnd)))) &
                           fresh;
      TakeRare(static_cast<std::size_t>(p - base), rare & ~markers, markers, facts);
    }
  }
  if (ends == 0) return false;
  q = p + std::countr_zero(ends);
  return true;
}

// The line from `base` on, from `p` on sixteen bytes a step and the last bytes one at a time.
[[gnu::always_inline]] inline const char* FindFrom16(const char* base, const char* p, const char* end,
                                                     std::uint32_t high, LineFacts& facts) {
  // A full block must remain, or the load would read past `end`.
  for (const char* q = nullptr; end - p >= 16; p += 16) {
    if (FindIn16(base, p, q, high, facts)) return Found(base, q, high, facts);
  }
  return FindBytes(base, p, end, high != 0, facts);
}

const char* FindSse2(const char* p, const char* end, LineFacts& facts) {
  Clear(facts);
  return FindFrom16(p, p, end, 0, facts);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// Also tells Runs and the constructor that FindAvx2 exists in this build.
#define ZAVO_FACTS_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2,popcnt,bmi")
// Must run only on a processor with these instructions. The inlined sixteen-byte search is
// compiled for this target as well.
const char* FindAvx2(const char* p, const char* end, LineFacts& facts) {
  Clear(facts);
  const char* base = p;
  std::uint32_t high = 0;
  const __m256i lf = _mm256_set1_epi8(helpfile::kLineFeed);
  const __m256i cr = _mm256_set1_epi8(helpfile::kCarriageReturn);
  const __m256i eof = _mm256_set1_epi8(helpfile::kEndOfFile);
  const __m256i tab = _mm256_set1_epi8('\t');
  const __m256i top = _mm256_set1_epi8(0x1F);
  for (; end - p >= 32; p += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const auto ends = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(v, lf), _mm256_cmpeq_epi8(v, cr)), _mm256_cmpeq_epi8(v, eof))));
    // _blsmsk_u32 sets the bits up to and including the lowest line end, and the shift drops the
    // line end's own: 0b1000 gives 0b1111, then 0b111. Zero needs its own case, as the shift would
    // lose bit 31.
    const std::uint32_t fresh = ends != 0 ? _blsmsk_u32(ends) >> 1 : 0xFFFFFFFFU;
    const auto low =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(v, top), top))) & fresh;
    high |= static_cast<std::uint32_t>(_mm256_movemask_epi8(v)) & fresh;
    if (low != 0) {
      const auto tabs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, tab))) & fresh;
      facts.Tabs += std::popcount(tabs);
      if (const std::uint32_t rare = low & ~tabs; rare != 0) {
        const auto markers =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
                _mm256_and_si256(v, _mm256_set1_epi8(static_cast<char>(0xFE))), _mm256_set1_epi8(kEnd)))) &
            fresh;
        TakeRare(static_cast<std::size_t>(p - base), rare & ~markers, markers, facts);
      }
    }
    // Comes after the counting, since the bytes before the line end in this block belong to the
    // line.
    if (ends != 0) return Found(base, p + std::countr_zero(ends), high, facts);
  }
  // Fewer than 32 bytes are left; `high` goes along so that what the blocks found is not lost.
  return FindFrom16(base, p, end, high, facts);
}
#pragma GCC pop_options
#endif

const char* FindBaseline(const char* p, const char* end, LineFacts& facts) {
#if defined(__SSE2__)
  return FindSse2(p, end, facts);
#else
  // FindBytes does not clear the facts itself.
  Clear(facts);
  return FindBytes(p, p, end, false, facts);
#endif
}

}  // namespace

// Ask this before passing an Isa to the constructor, which does not check the processor.
bool LineFactsFinder::Runs(Isa isa) {
  if (isa == Isa::kBaseline) return true;
#if defined(ZAVO_FACTS_AVX2)
  return platform::RunsAvx2();
#else
  return false;
#endif
}

LineFactsFinder::LineFactsFinder(LineFacts& facts, Isa isa) : facts_(facts), find_(FindBaseline) {
#if defined(ZAVO_FACTS_AVX2)
  // In a build without FindAvx2, kAvx2 gets the baseline search.
  if (isa == Isa::kAvx2) find_ = FindAvx2;
#else
  (void)isa;
#endif
}

LineFactsFinder::LineFactsFinder(LineFacts& facts)
    : LineFactsFinder(facts, [] {
        // Chosen once, by what the processor running us has.
        static const bool avx2 = Runs(Isa::kAvx2);
        return avx2 ? Isa::kAvx2 : Isa::kBaseline;
      }()) {}

}  // namespace checker
