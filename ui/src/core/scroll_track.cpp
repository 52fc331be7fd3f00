// SPDX-License-Identifier: MIT
#include "scroll_track.h"

#include "ui/application.h"

namespace ui {

// Paints a scroll bar cell by cell: the track first, then the arrows and the thumb over it, so the
// order of the calls matters.
void DrawScrollTrack(const Canvas& c, bool horizontal, int x, int y, int len, int thumb, bool enabled, int back,
                     const int* settings) {
  int arrow = enabled ? settings[kSetScrollThumb] : settings[kSetDisabledFore];
  int track = settings[kSetScrollTrack];
  // Turns a position along the bar into canvas coordinates, so the steps below serve both
  // directions.
  auto put = [&](int i, std::uint8_t ch, int fg) {
    if (horizontal)
      c.Put(x + i, y, ch, fg, back);
    else
      c.Put(x, y + i, ch, fg, back);
  };
  for (int i = 0; i < len; ++i) put(i, 0xB0, track);  // ░
  if (len >= 2) {
    put(0, horizontal ? 0x11 : 0x1E, arrow);        // ◄ ▲
    put(len - 1, horizontal ? 0x10 : 0x1F, arrow);  // ► ▼
  }
  if (len >= 3 && enabled) put(thumb, 0xDB, arrow);  // █
}

}  // namespace ui
