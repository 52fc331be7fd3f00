#pragma once
// The one mapping between a scroll value and the cell of its thumb, shared by the scroll bar
// control and the bars that list and text boxes draw on their frames. A bar of `len` cells has
// its arrows at both ends and its track between them.

#include <algorithm>

namespace ui {

// The cell (1 .. len-2) of the thumb for `value` in lo..hi.
inline int ThumbCell(long value, long lo, long hi, int len) {
  int track = len - 2;
  if (track <= 1 || hi <= lo) return 1;
  long span = hi - lo;
  long pos = (value - lo) * (track - 1);
  return 1 + static_cast<int>((pos + span / 2) / span);
}

// The value in lo..hi whose thumb lies on `cell`.
inline long ValueAtCell(int cell, long lo, long hi, int len) {
  int track = len - 2;
  if (track <= 1) return lo;
  cell = std::clamp(cell, 1, track);
  return lo + ((static_cast<long>(cell) - 1) * (hi - lo) + (track - 1) / 2) / (track - 1);
}

}  // namespace ui
