// SPDX-License-Identifier: MIT
#include "line_facts.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "helpfile/format.h"

namespace checker {
namespace {

// Finds the end of a line and, in the same pass, gathers facts on the bytes before it: tabs, link
// markers, other control bytes, and whether a byte is 0x80 or above. A search clears the counts,
// takes the line in blocks as wide as its instructions allow, and leaves what is too short for a
// block to a narrower step, down to single bytes. `base` stays at the line's start throughout, so
// offsets count from there whichever step finds them. `Found` completes the facts, and a
// `LineFactsFinder` has its search picked when it is constructed.
constexpr auto kStart = static_cast<unsigned char>(helpfile::kLinkStart);
constexpr auto kEnd = static_cast<unsigned char>(helpfile::kLinkEnd);
static_assert((kStart & ~1U) == kEnd, "one compare with the lowest bit cleared finds both markers");

// The control bytes and markers of a block as bit masks, bit i for the byte at `at` + i.
[[gnu::always_inline]] inline void TakeRare(std::size_t at, unsigned controls, unsigned markers, LineFacts& facts) {
  // Blocks come in ascending order, so the first nonzero mask holds the line's first control byte
  // and later ones must not overwrite it.
  if (controls != 0) {
    if (facts.Controls == 0) facts.FirstControl = at + static_cast<std::size_t>(std::countr_zero(controls));
    facts.Controls += std::popcount(controls);
  }
  // Each round drops the lowest set bit: 0b1010 gives `at` + 1, then `at` + 3.
  for (; markers != 0; markers &= markers - 1) {
    // Past kMostMarkers the count goes on but no position is stored, so `Markers` can exceed the
    // number of valid entries in `MarkerAt`.
    if (facts.Markers < LineFacts::kMostMarkers) {
      facts.MarkerAt[facts.Markers] = at + static_cast<std::size_t>(std::countr_zero(markers));
    }
    ++facts.Markers;
  }
}

#if defined(__SSE2__)
// What the blocks read so far hold: TABs counted by lanes (each block subtracts its matches, all
// ones, from a byte counter, summed before a lane could pass 255), the top bits or-ed.
struct Lanes {
  __m128i Tabs = _mm_setzero_si128();
  unsigned High = 0;
};

// The sixteen bytes at `p`, the lanes of `fresh` only (`keep`: all ones in those lanes).
[[gnu::always_inline]] inline void TakeBlock(const char* base, const char* p, unsigned fresh, __m128i keep,
                                             Lanes& lanes, LineFacts& facts) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i top = _mm_set1_epi8(0x1F);
  // v <= 31 unsigned: the larger of v and 31 is 31.
  const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(v, top), top);
  const __m128i tabs = _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), keep);
  const __m128i markers = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xFE))), _mm_set1_epi8(kEnd));
  lanes.Tabs = _mm_sub_epi8(lanes.Tabs, tabs);
  lanes.High |= static_cast<unsigned>(_mm_movemask_epi8(v)) & fresh;
  // Most blocks hold neither control bytes nor markers: one test for both.
  const auto rare = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(tabs, low))) & fresh;
  if (rare == 0) return;
  const auto markerBits = static_cast<unsigned>(_mm_movemask_epi8(markers)) & fresh;
  TakeRare(static_cast<std::size_t>(p - base), rare & ~markerBits, markerBits, facts);
}

std::int64_t SumLanes(__m128i lanes) {
  __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
  return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
}
#endif

}  // namespace

void ReadLineFacts(std::string_view line, LineFacts& facts) {
  facts.Tabs = 0;
  facts.Controls = 0;
  facts.High = false;
  facts.Markers = 0;
  const char* base = line.data();
  const char* end = base + line.size();
  const char* p = base;
#if defined(__SSE2__)
  if (end - p >= 16) {
    Lanes lanes;
    const __m128i all = _mm_set1_epi8(static_cast<char>(0xFF));
    int blocks = 0;
    for (; end - p >= 16; p += 16) {
      TakeBlock(base, p, 0xFFFFU, all, lanes, facts);
      if (++blocks == 255) {
        facts.Tabs += SumLanes(lanes.Tabs);
        lanes.Tabs = _mm_setzero_si128();
        blocks = 0;
      }
    }
    if (p < end) {
      // The last bytes: the line's last sixteen, those read already masked off.
      const char* last = end - 16;
      const int skip = static_cast<int>(p - last);
      const __m128i order = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
      TakeBlock(base, last, ~((1U << skip) - 1) & 0xFFFFU,
                _mm_cmpgt_epi8(order, _mm_set1_epi8(static_cast<char>(skip - 1))), lanes, facts);
    }
    facts.Tabs += SumLanes(lanes.Tabs);
    facts.High = lanes.High != 0;
    return;
  }
#endif
  for (; p < end; ++p) {
    auto byte = static_cast<unsigned char>(*p);
    if (byte >= 0x80) {
      facts.High = true;
    } else if (byte == '\t') {
      ++facts.Tabs;
    } else if (byte < 32) {
      const bool marker = (byte & ~1U) == kEnd;
      TakeRare(static_cast<std::size_t>(p - base), marker ? 0U : 1U, marker ? 1U : 0U, facts);
    }
  }
}

}  // namespace checker
