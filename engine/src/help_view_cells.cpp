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
  const std::int32_t top = session.TopLine();
  const std::int32_t rows = session.RowCount();
  const TopicLines lines = session.Lines();
  ui::PictureBox& page = windows_.pctBackground();
  const std::int32_t pageHeight = page.ScaleHeight(), pageWidth = page.ScaleWidth();
  const int fore = page.ForeColor(), back = page.BackColor();
  std::vector<ui::Cell> row;
  page.SetCurrentX(0);
  page.SetCurrentY(0);
  for (std::int32_t r = 0; r < pageHeight; ++r) {
    std::int64_t n = static_cast<std::int64_t>(top) + r;
    const DisplayRow shown = n <= rows ? session.Row(static_cast<std::int32_t>(n)) : DisplayRow{};
    const std::string_view line = n <= rows ? lines[static_cast<std::size_t>(shown.line)] : std::string_view();
    LayOutRow(line, shown, pageWidth, fore, back, row);
    page.PrintCells(row.data(), row.size());
  }
  PaintMatches(session, page);

  // The selected link on each row of its line that shows part of it.
  const std::int32_t linkLine = session.LinkLine(), linkCol = session.LinkCol();
  if (linkLine <= 0 || linkLine > session.LineCount()) return;
  const std::int64_t from = session.CellColumn(linkLine, linkCol);
  const std::int64_t to = session.CellColumn(
      linkLine, static_cast<std::int64_t>(linkCol) + static_cast<std::int64_t>(session.LinkText().size()));
  for (std::int32_t r = 0; r < pageHeight && static_cast<std::int64_t>(top) + r <= rows; ++r) {
    const DisplayRow shown = session.Row(top + r);
    if (shown.line == linkLine) PaintCellRange(session, page, r, shown, from, to, options_.LinkColor, -1);
  }
}

void HelpView::LayOutRow(std::string_view line, const DisplayRow& shown, std::int32_t pageWidth, int fore, int back,
                         std::vector<ui::Cell>& row) {
  // A wrapped row shows its own cells of the line; the rest of the page's row is blank.
  const std::int32_t cells = std::min(std::max(pageWidth, 0), shown.cells);
  ui::LayOutUtf8(line, shown.col - 1, cells, PageLayout(), fore, back, row);
  row.resize(static_cast<std::size_t>(std::max(pageWidth, 0)),
             ui::Cell{' ', static_cast<std::uint8_t>(fore & 15), static_cast<std::uint8_t>(back & 15)});
}

void HelpView::PaintCellRange(const HelpSession& session, ui::PictureBox& page, std::int32_t r, const DisplayRow& shown,
                              std::int64_t from, std::int64_t to, int fore, int back) {
  const std::int32_t pageWidth = page.ScaleWidth();
  // The part between the row's first and last columns.
  const std::int64_t first = std::max<std::int64_t>(from, shown.col);
  const std::int64_t end = std::min<std::int64_t>(
      to, static_cast<std::int64_t>(shown.col) + std::min<std::int64_t>(shown.cells, std::max(pageWidth, 0)));
  if (first >= end || r < 0 || r >= page.ScaleHeight()) return;
  std::vector<ui::Cell> row;
  LayOutRow(session.Lines()[static_cast<std::size_t>(shown.line)], shown, pageWidth, fore, back, row);
  const auto x = static_cast<std::size_t>(first - shown.col);
  page.SetCurrentX(static_cast<int>(x));
  page.SetCurrentY(r);
  page.PrintCells(row.data() + x, static_cast<std::size_t>(end - first), false, fore, back);
}

}  // namespace engine
