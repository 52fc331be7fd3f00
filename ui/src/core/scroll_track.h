// SPDX-License-Identifier: MIT
#pragma once
// The one scroll track of the forms layer: the mapping between a scroll value and the cell of its
// thumb, the painter and the hit test, shared by the scroll bar control and the bars that list
// and text boxes draw on their frames. A bar of `len` cells has its arrows at both ends and its
// track between them.

#include <algorithm>

#include "ui/cell_grid.h"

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

// What a press at cell `along` of a bar hits: an arrow (a small step), the thumb (a drag), or
// the track on either side of it (a page).
enum class TrackPart { kBackArrow, kForwardArrow, kThumb, kPageBack, kPageForward };

inline TrackPart TrackPartAt(int along, int len, int thumb) {
  if (along <= 0) return TrackPart::kBackArrow;
  if (along >= len - 1) return TrackPart::kForwardArrow;
  if (along == thumb) return TrackPart::kThumb;
  return along < thumb ? TrackPart::kPageBack : TrackPart::kPageForward;
}

// Draws a bar of `len` cells from (x, y) of `c`, across or down: the track, the arrows when there
// are two cells, the thumb on cell `thumb` when there are three and the bar is enabled.
void DrawScrollTrack(const Canvas& c, bool horizontal, int x, int y, int len, int thumb, bool enabled, int back,
                     const int* settings);

}  // namespace ui
