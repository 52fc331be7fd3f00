// SPDX-License-Identifier: MIT
// The page's rows of a topic: a line a row, or, with the lines wrapped at the page's width, the
// rows each line takes, broken at spaces, in cells as the page draws them.

#include <algorithm>

#include "charset/glyphs.h"
#include "helpfile/format.h"
#include "session/help_session.h"

namespace engine {
namespace {

charset::TextLayoutOptions PageLayout() {
  charset::TextLayoutOptions o;
  o.tabStop = static_cast<int>(helpfile::kTabStop);
  o.linkMarkers = true;
  return o;
}

// Calls `each(pos, length, cell, width)` for the characters of `line`: a code page 437 line is a
// byte a cell, a UTF-8 one is laid out as the page lays it out.
template <typename Each>
void ForEachGlyph(std::string_view line, charset::Encoding encoding, Each&& each) {
  if (encoding != charset::Encoding::kUtf8) {
    for (std::size_t i = 0; i < line.size(); ++i) each(i, std::size_t{1}, static_cast<int>(i), 1);
    return;
  }
  charset::Utf8Glyphs glyphs(line, PageLayout());
  charset::TextGlyph g;
  while (glyphs.Next(g)) each(g.pos, g.length, g.cell, g.width);
}

}  // namespace

void HelpSession::SetWrapWidth(std::int32_t width) {
  width = std::max(width, 0);
  if (width == wrapWidth_) return;
  // The top row's line, and where in it the top row starts.
  const std::int32_t line = TopRowLine();
  std::int32_t topByte = 1;
  if (Wrapping() && !rows_.empty())
    topByte = rows_[static_cast<std::size_t>(std::clamp<std::int32_t>(topLine_, 1, RowCount()) - 1)].byteCol;
  wrapWidth_ = width;
  WrapRows();
  topLine_ = std::max(RowOf(line, topByte), 1);
  leftCol_ = 1;
}

void HelpSession::WrapRows() {
  rows_.clear();
  if (!Wrapping()) return;
  const std::int32_t w = wrapWidth_;
  const TopicLines lines = Lines();
  const charset::Encoding encoding = Encoding();
  for (std::int32_t n = 1; n <= LineCount(); ++n) {
    const std::string_view line = lines[static_cast<std::size_t>(n)];
    std::size_t start = 0;  // the row's first byte and cell
    int startCell = 0;
    std::size_t breakAt = 0;  // after the row's last space that follows a word; 0 = none yet
    int breakCell = 0;
    bool word = false;
    int end = 0;  // the cells the line has taken
    const std::size_t firstRow = rows_.size();
    auto push = [&](int toCell) {
      rows_.push_back({n, static_cast<std::int32_t>(start) + 1, startCell + 1, toCell - startCell});
    };
    ForEachGlyph(line, encoding, [&](std::size_t pos, std::size_t length, int cell, int width) {
      const bool space = length == 1 && line[pos] == ' ';
      end = cell + width;
      // A character that does not fit ends the row: at the space it is, after the row's last
      // space, or before it.
      while (pos > start && cell + width - startCell > w) {
        if (space) {
          push(cell);
          start = pos + length;
          startCell = cell + width;
        } else if (breakAt > start) {
          push(breakCell);
          start = breakAt;
          startCell = breakCell;
        } else {
          push(cell);
          start = pos;
          startCell = cell;
        }
        breakAt = 0;
        word = false;
      }
      if (pos < start) return;                                 // the space the row ended at
      if (space && pos == start && rows_.size() > firstRow) {  // and those after it: no row starts blank
        start = pos + length;
        startCell = cell + width;
        return;
      }
      if (space && word) {
        breakAt = pos + length;
        breakCell = cell + width;
      }
      word = word || !space;
    });
    if (start < line.size() || start == 0) push(std::max(end, startCell));
  }
}

std::int32_t HelpSession::RowCount() const {
  return Wrapping() ? static_cast<std::int32_t>(rows_.size()) : LineCount();
}

DisplayRow HelpSession::Row(std::int32_t r) const {
  if (!Wrapping()) return {r, leftCol_, DisplayRow::kToEdge};
  const WrappedRow& w = rows_[static_cast<std::size_t>(r - 1)];
  return {w.line, w.col, w.cells};
}

std::int32_t HelpSession::RowOf(std::int32_t n, std::int64_t byteCol) const {
  if (!Wrapping()) return n;
  // The last row that starts at or before (n, byteCol).
  auto after = std::upper_bound(rows_.begin(), rows_.end(), std::pair<std::int64_t, std::int64_t>(n, byteCol),
                                [](const std::pair<std::int64_t, std::int64_t>& at, const WrappedRow& row) {
                                  return at.first < row.line || (at.first == row.line && at.second < row.byteCol);
                                });
  return static_cast<std::int32_t>(after - rows_.begin());
}

std::int32_t HelpSession::LineOfRow(std::int32_t r) const {
  if (!Wrapping()) return r;
  if (rows_.empty()) return 1;
  return rows_[static_cast<std::size_t>(std::clamp<std::int32_t>(r, 1, RowCount()) - 1)].line;
}

void HelpSession::BringRowsOnPage(std::int32_t first, std::int32_t last, std::int32_t rows) {
  // A page shrunk to no rows of text (viewer 1's framed page in a window four rows high) takes
  // the first row as its top; last - rows + 1 would put TopLine past the topic, and no page
  // there is ever painted, not even when the window grows again.
  rows = std::max<std::int32_t>(rows, 1);
  if (first < topLine_) {
    topLine_ = first;
  } else if (last > topLine_ + rows - 1) {
    topLine_ = std::min(first, last - rows + 1);
  }
}

}  // namespace engine
