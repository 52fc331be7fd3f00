// SPDX-License-Identifier: MIT
#include "line_shape.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "charset/encoding.h"
#include "charset/unicode.h"
#include "helpfile/format.h"

namespace checker {

void LineShape::Low(unsigned char byte, std::int64_t at, ControlByteEvents& events) {
  if (byte == '\t') {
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
  return exact_ ? FeedExact(text, column, &events) : FeedWhole(text, column, events);
}

#if defined(__SSE2__)
namespace {

// What the blocks of a line held so far: TABs counted by lanes (each block subtracts its
// matches, all ones, from a byte counter, summed before a lane could pass 255).
struct BlockTally {
  __m128i TabLanes = _mm_setzero_si128();
  unsigned High = 0;
  unsigned Markers = 0;
  unsigned Controls = 0;  // of the block just read: its low bytes that are neither TAB nor marker
};

// Reads the sixteen bytes at `at`, only the lanes of `keep` (all ones where a byte is new).
[[gnu::always_inline]] inline void TallyBlock(const char* at, unsigned fresh, __m128i keep, BlockTally& tally) {
  constexpr auto kEnd = static_cast<char>(helpfile::kLinkEnd);
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i top = _mm_set1_epi8(0x1F);
  // v <= 31 unsigned: the larger of v and 31 is 31.
  const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(v, top), top);
  const __m128i tabs = _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), keep);
  // The two markers are 16 and 17: one compare with the lowest bit cleared finds both.
  const __m128i markers = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xFE))), _mm_set1_epi8(kEnd));
  tally.TabLanes = _mm_sub_epi8(tally.TabLanes, tabs);
  tally.High |= static_cast<unsigned>(_mm_movemask_epi8(v)) & fresh;
  const auto markerBits = static_cast<unsigned>(_mm_movemask_epi8(markers)) & fresh;
  tally.Markers |= markerBits;
  tally.Controls = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(tabs, low))) & fresh & ~markerBits;
}

std::int64_t SumLanes(__m128i lanes) {
  __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
  return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
}

}  // namespace
#endif

LineShape::Seen LineShape::FeedWhole(std::string_view text, std::int64_t column, ControlByteEvents& events) {
  constexpr auto kStart = static_cast<unsigned char>(helpfile::kLinkStart);
  constexpr auto kEnd = static_cast<unsigned char>(helpfile::kLinkEnd);
  std::int64_t tabs = 0;  // for Bound
  Seen seen{false, false};
  const char* p = text.data();
  const char* end = p + text.size();
#if defined(__SSE2__)
  if (end - p >= 16) {
    BlockTally tally;
    const __m128i all = _mm_set1_epi8(static_cast<char>(0xFF));
    int blocks = 0;
    for (; end - p >= 16; p += 16) {
      TallyBlock(p, 0xFFFFU, all, tally);
      // Control bytes are rare: told one by one.
      for (unsigned c = tally.Controls; c != 0; c &= c - 1) {
        if (controls_) events.OnControlByte(column + (p - text.data()) + __builtin_ctz(c), p[__builtin_ctz(c)]);
      }
      if (++blocks == 255) {
        tabs += SumLanes(tally.TabLanes);
        tally.TabLanes = _mm_setzero_si128();
        blocks = 0;
      }
    }
    if (p < end) {
      // The last bytes: the line's last sixteen, those read already masked off.
      const char* last = end - 16;
      const int skip = static_cast<int>(p - last);
      const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
      TallyBlock(last, ~((1U << skip) - 1) & 0xFFFFU, _mm_cmpgt_epi8(lanes, _mm_set1_epi8(static_cast<char>(skip - 1))),
                 tally);
      for (unsigned c = tally.Controls; c != 0; c &= c - 1) {
        if (controls_) events.OnControlByte(column + (last - text.data()) + __builtin_ctz(c), last[__builtin_ctz(c)]);
      }
      p = end;
    }
    tabs += SumLanes(tally.TabLanes);
    seen.High = tally.High != 0;
    seen.Markers = tally.Markers != 0;
  }
#endif
  for (; p < end; ++p) {
    auto byte = static_cast<unsigned char>(*p);
    if (byte >= 0x80) seen.High = true;
    if (byte >= 32) continue;
    if (byte == kStart || byte == kEnd) {
      seen.Markers = true;
    } else if (byte == '\t') {
      ++tabs;
    } else if (controls_) {
      events.OnControlByte(column + (p - text.data()), byte);
    }
  }
  Bound(text, column, tabs);
  return seen;
}

// Every byte takes at least one column, a TAB at most a tab stop: only a line between the two
// bounds is measured.
void LineShape::Bound(std::string_view text, std::int64_t column, std::int64_t tabs) {
  const auto bytes = static_cast<std::int64_t>(text.size());
  if (bytes > page_) {
    wideAt_ = 1;
    width_ = bytes;
  } else if (bytes + tabs * (static_cast<std::int64_t>(helpfile::kTabStop) - 1) > page_) {
    FeedExact(text, column, nullptr);
  } else {
    width_ = bytes;
  }
}

void LineShape::Measure(std::string_view text, std::int64_t tabs, bool exact) {
  width_ = 0;
  wideAt_ = 0;
  exact_ = exact;
  if (exact) {
    FeedExact(text, 1, nullptr);
  } else {
    Bound(text, 1, tabs);
  }
}

LineShape::Seen LineShape::FeedExact(std::string_view text, std::int64_t column, ControlByteEvents* events) {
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
    std::int64_t at = column + (q - base);
    if (byte == kStart || byte == kEnd) seen.Markers = true;
    if (byte == '\t') {
      // The TAB at 1-based position width + 1 fills up to the next multiple of the tab stop; blank
      // columns past the page hide nothing, so only a byte after them makes the line wide.
      auto stop = static_cast<std::int64_t>(helpfile::kTabStop);
      width_ += stop - (width_ + 1) % stop;
    } else {
      Plain(1, at);
      if (controls_ && events != nullptr && byte != kStart && byte != kEnd) events->OnControlByte(at, byte);
    }
    plain = q + 1;
  };
  const char* p = base;
#if defined(__SSE2__)
  // Sixteen bytes at a time, every low byte of a block taken from one mask: lines hold TABs and
  // link markers often enough that starting the search again after each costs.
  const __m128i top = _mm_set1_epi8(0x1F);
  // v <= 31 unsigned: the larger of v and 31 is 31.
  auto lowMask = [&](__m128i v) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, top), top)));
  };
  unsigned high = 0;
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    high |= static_cast<unsigned>(_mm_movemask_epi8(v));
    for (unsigned mask = lowMask(v); mask != 0; mask &= mask - 1) low(p + __builtin_ctz(mask));
  }
  if (p < end && p > base) {
    // The last bytes of a piece of sixteen or more: its last sixteen, the bytes already read
    // masked off, rather than a byte at a time.
    const char* last = end - 16;
    const unsigned fresh = ~((1U << (p - last)) - 1) & 0xFFFFU;
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
    high |= static_cast<unsigned>(_mm_movemask_epi8(v)) & fresh;
    for (unsigned mask = lowMask(v) & fresh; mask != 0; mask &= mask - 1) low(last + __builtin_ctz(mask));
    p = end;
  }
  seen.High = high != 0;
#endif
  for (; p < end; ++p) {
    auto byte = static_cast<unsigned char>(*p);
    if (byte >= 0x80) seen.High = true;
    if (byte < 32) low(p);
  }
  Plain(end - plain, column + (plain - base));
  return seen;
}

}  // namespace checker
