// SPDX-License-Identifier: MIT
#pragma once
// What one pass over a whole line of a code page 437 file tells, sixteen bytes at a time: how
// many TABs it holds, its control bytes (every byte below 32 but TAB and the two link markers),
// where its link markers are and whether a byte is above 127. Most lines of a help file need
// nothing more to be checked, and this one pass takes the place of the shape's and the link
// scanner's own.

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
};

void ReadLineFacts(std::string_view line, LineFacts& facts);

}  // namespace checker
