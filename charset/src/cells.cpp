// SPDX-License-Identifier: MIT
#include "charset/cells.h"

#include <algorithm>

#include "charset/unicode.h"

namespace charset::cells {

int CellsOf(const utf8::Decoded& decoded, bool afterBase) {
  if (!decoded.valid || unicode::DrawnAsStandIn(decoded.cp)) return 1;
  const int w = std::clamp(unicode::CellWidth(decoded.cp), 0, 2);
  return w == 0 && !afterBase ? 1 : w;
}

namespace {

// Walks the line's characters, calling put(pos, length, cells) for each and tab(cell) for a tab.
template <typename Put, typename Tab>
std::size_t Walk(std::string_view line, std::size_t tabStop, Put&& put, Tab&& tab) {
  tabStop = std::max<std::size_t>(tabStop, 1);
  std::size_t cell = 0;
  bool afterBase = false;
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (b == '\t') {
      // The help-file format's rule, in cells: a tab in 1-based column p takes tabStop - p mod
      // tabStop cells, so that the next character lands on a column that is a multiple of it.
      const std::size_t n = tabStop - (cell + 1) % tabStop;
      tab(cell, n);
      cell += n;
      afterBase = false;
      ++i;
      continue;
    }
    if (b < 0x80) {  // ASCII: a cell each (controls are stand-ins of one cell)
      put(i, std::size_t{1});
      ++cell;
      afterBase = true;
      ++i;
      continue;
    }
    const utf8::Decoded d = utf8::DecodeAt(line, i);
    put(i, d.length);
    cell += static_cast<std::size_t>(CellsOf(d, afterBase));
    afterBase = true;
    i += d.length;
  }
  return cell;
}

}  // namespace

std::size_t LineCells(std::string_view line, std::size_t tabStop) {
  return Walk(
      line, tabStop, [](std::size_t, std::size_t) {}, [](std::size_t, std::size_t) {});
}

void ExpandTabsInto(std::string_view line, std::size_t tabStop, std::string& out) {
  out.clear();
  Walk(
      line, tabStop, [&](std::size_t pos, std::size_t length) { out.append(line.substr(pos, length)); },
      [&](std::size_t, std::size_t n) { out.append(n, ' '); });
}

}  // namespace charset::cells
