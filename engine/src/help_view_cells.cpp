// SPDX-License-Identifier: MIT
// The page of a topic of a UTF-8 file: its lines' bytes and the page's cells differ (a character
// may take several bytes, two cells, or none), so each row shown is laid out into cells; only the
// rows on the page are decoded.

#include <algorithm>
#include <vector>

#include "engine/help.h"
#include "engine/help_view.h"
#include "helpfile/format.h"
#include "ui/picture_box.h"
#include "ui/text_layout.h"

namespace engine {
namespace {

charset::TextLayoutOptions PageLayout() {
  charset::TextLayoutOptions o;
  o.tabStop = static_cast<int>(helpfile::kTabStop);
  o.linkMarkers = true;  // drawn as ◄ and ►, as a code page 437 page shows the marker bytes
  return o;
}

}  // namespace

void HelpView::PaintCells(const HelpSession& session) {
  const std::int32_t top = session.TopLine(), col = session.LeftCol();
  const std::int32_t L = session.LineCount();
  const TopicLines lines = session.Lines();
  ui::PictureBox& page = windows_.pctBackground();
  const std::int32_t H = page.ScaleHeight(), W = page.ScaleWidth();
  const int fore = page.ForeColor(), back = page.BackColor();
  std::vector<ui::Cell> row;
  page.SetCurrentX(0);
  page.SetCurrentY(0);
  for (std::int32_t r = 0; r < H; ++r) {
    std::int64_t n = static_cast<std::int64_t>(top) + r;
    const std::string_view line = n <= L ? lines[static_cast<std::size_t>(n)] : std::string_view();
    ui::LayOutUtf8(line, col - 1, W, PageLayout(), fore, back, row);
    page.PrintCells(row.data(), row.size());
  }
  PaintMatches(session, page);

  const std::int32_t linkLine = session.LinkLine(), linkCol = session.LinkCol();
  if (linkLine > 0 && top <= linkLine && linkLine <= MinInt(top + H, L)) {
    const std::int64_t from = session.CellColumn(linkLine, linkCol);
    const std::int64_t to = session.CellColumn(
        linkLine, static_cast<std::int64_t>(linkCol) + static_cast<std::int64_t>(session.LinkText().size()));
    PaintCellRange(session, page, linkLine - top, linkLine, from, to, options_.LinkColor, -1);
  }
}

void HelpView::PaintCellRange(const HelpSession& session, ui::PictureBox& page, std::int32_t r, std::int32_t n,
                              std::int64_t from, std::int64_t to, int fore, int back) {
  const std::int32_t col = session.LeftCol(), W = page.ScaleWidth();
  // The part between the page's first and last columns.
  const std::int64_t first = std::max<std::int64_t>(from, col);
  const std::int64_t end = std::min<std::int64_t>(to, static_cast<std::int64_t>(col) + W);
  if (first >= end || r < 0 || r >= page.ScaleHeight()) return;
  std::vector<ui::Cell> row;
  ui::LayOutUtf8(session.Lines()[static_cast<std::size_t>(n)], col - 1, W, PageLayout(), fore, back, row);
  const auto x = static_cast<std::size_t>(first - col);
  page.SetCurrentX(static_cast<int>(x));
  page.SetCurrentY(r);
  page.PrintCells(row.data() + x, static_cast<std::size_t>(end - first), false, fore, back);
}

}  // namespace engine
