// SPDX-License-Identifier: MIT
#pragma once
// What the pass that finds a line's end in a code page 437 file can tell of the line on the way:
// how many TABs it holds, its control bytes (every byte below 32 but TAB and the two link
// markers), where its link markers are and whether a byte is above 127. Most lines of a help
// file need nothing more to be checked, and this pass takes the place of the line splitter's, the
// shape's and the link scanner's own.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace checker {

struct LineFacts {
  // Lines with more markers than this are read by the link scanner itself.
  static constexpr std::size_t kMostMarkers = 32;

  std::int64_t Tabs = 0;
  std::int64_t Controls = 0;
  std::size_t FirstControl = 0;  // the 0-based offset of the first, when there are any
  bool High = false;
  std::size_t Markers = 0;                  // how many; of more than kMostMarkers only the first are kept
  std::size_t MarkerAt[kMostMarkers] = {};  // 0-based offsets, in order
  // The bytes these are the facts of.
  std::string_view Of;
};

// The line ends of a block found as helpfile::FindLineEnd finds them (for
// helpfile::ReadLinePiecesWith), each line's facts gathered in the same pass, thirty-two bytes at
// a time where the processor can.
class LineFactsFinder {
 public:
  // Sixteen bytes a step (on x86; a byte a step elsewhere), or thirty-two.
  enum class Isa { kBaseline, kAvx2 };
  static bool Runs(Isa isa);

  // The fastest way this processor runs.
  explicit LineFactsFinder(LineFacts& facts);
  // `isa`, which Runs.
  LineFactsFinder(LineFacts& facts, Isa isa);
  // The first CR, LF or byte 26 in [p, end), or end; the facts of the bytes before it.
  const char* operator()(const char* p, const char* end) const { return find_(p, end, facts_); }

 private:
  LineFacts& facts_;
  const char* (*find_)(const char* p, const char* end, LineFacts& facts);
};

}  // namespace checker
