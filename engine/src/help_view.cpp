// SPDX-License-Identifier: MIT
#include "engine/help_view.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/help.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"

namespace engine {

namespace {

// Sets `bar`'s Max and shows `position` on it, without its Change handling; the bar's value when
// the position is past the new end.
std::optional<std::int32_t> FitMax(ui::ScrollBar& bar, std::int32_t max, std::int32_t position) {
  bar.Mirror(bar.Min(), max, position);
  if (bar.Value() == position) return std::nullopt;
  return bar.Value();
}

}  // namespace

void HelpView::PresentRegistration() {
  windows_.cmdButtonBar(kButtonContents).SetEnabled(true);  // the first use of the controls loads the window
  windows_.cmdButtonBar(kButtonSearch).SetEnabled(true);
}

void HelpView::PresentTopic(const HelpSession& session, const ViewerTexts& texts) {
  const std::int64_t before = paints_;
  // The bars' ranges for the topic and their values at the session's position, without Change.
  ui::PictureBox& page = windows_.pctBackground();
  windows_.hscHelp().Mirror(1, session.LastLeftCol(page.ScaleWidth()), session.LeftCol());
  windows_.vscHelp().Mirror(1, session.LastTopLine(TextRows()), session.TopLine());

  ui::Form& main = windows_.frmHelpMain();
  main.SetCaption(texts.captionPrefix + session.ShownAs());
  main.SetCaptionEncoding(session.Encoding());
  if (main.ScaleHeight() > 3) FitPageStep();
  windows_.cmdButtonBar(kButtonBack).SetEnabled(session.HistoryCount() >= 2);
  windows_.cmdButtonBar(kButtonHistory).SetEnabled(session.HistoryCount() >= 3);
  if (main.WindowState() == ui::WindowState::kMinimized) main.SetWindowState(ui::WindowState::kNormal);
  ShowPainted(session, before);
}

// Only the caption changes: without a Push nothing is repainted, and the next PushTopic puts the
// plain caption back.
void HelpView::PresentNotReloaded(const HelpSession& session, const ViewerTexts& texts, const std::string& why) {
  windows_.frmHelpMain().SetCaption(texts.captionPrefix + session.ShownAs() + " - not reloaded: " + why);
}

std::optional<std::int32_t> HelpView::FitVerticalRange(const HelpSession& session) {
  return FitMax(windows_.vscHelp(), session.LastTopLine(TextRows()), session.TopLine());
}

std::optional<std::int32_t> HelpView::FitHorizontalRange(const HelpSession& session) {
  return FitMax(windows_.hscHelp(), session.LastLeftCol(windows_.pctBackground().ScaleWidth()), session.LeftCol());
}

std::int32_t HelpView::TextRows() { return windows_.pctBackground().ScaleHeight() - coveredRows_; }

void HelpView::FitPageStep() {
  // A page moves by the rows of text it shows: inside viewer 1's framed page that is two fewer
  // than its outer height.
  windows_.vscHelp().SetLargeChange(MaxInt(windows_.pctBackground().ScaleHeight(), 1));
}

void HelpView::SetBarValues(const HelpSession& session) {
  // Without Change: the bars' handlers are for the user's moves, which are scroll commands.
  ui::ScrollBar& vsc = windows_.vscHelp();
  ui::ScrollBar& hsc = windows_.hscHelp();
  vsc.Mirror(vsc.Min(), vsc.Max(), session.TopLine());
  hsc.Mirror(hsc.Min(), hsc.Max(), session.LeftCol());
}

void HelpView::PresentPage(const HelpSession& session) {
  const std::int64_t before = paints_;
  SetBarValues(session);
  ShowPainted(session, before);
}

void HelpView::ShowPainted(const HelpSession& session, std::int64_t paintsBefore) {
  windows_.frmHelpMain().Show();  // a hidden window becomes visible; the first showing lays it out
  if (paints_ == paintsBefore) Paint(session);
}

std::string HelpView::PositionText(const HelpSession& session, std::int32_t rows) {
  const HelpSession::PagePosition p = session.Position(rows);
  return std::to_string(p.line) + "/" + std::to_string(p.lines) + " " + std::to_string(p.percent) + "%";
}

void HelpView::Paint(const HelpSession& session) {
  ++paints_;
  // Where the page is, in the window's bottom frame line beside the horizontal bar.
  windows_.frmHelpMain().SetFrameNote(PositionText(session, TextRows()));
  if (session.Encoding() == charset::Encoding::kUtf8) {
    PaintCells(session);
    return;
  }
  const std::int32_t top = session.TopLine();
  const std::int32_t rows = session.RowCount();
  const TopicLines lines = session.Lines();
  ui::PictureBox& page = windows_.pctBackground();
  std::int32_t pageHeight = page.ScaleHeight();
  std::int32_t pageWidth = page.ScaleWidth();
  std::size_t width = static_cast<std::size_t>(std::max<std::int32_t>(pageWidth, 0));
  std::string row;
  page.SetCurrentX(0);
  page.SetCurrentY(0);
  for (std::int32_t r = 0; r < pageHeight; ++r) {
    row.assign(width, ' ');
    std::int64_t n = static_cast<std::int64_t>(top) + r;
    if (n <= rows) {
      const DisplayRow shown = session.Row(static_cast<std::int32_t>(n));
      const std::string_view line = lines[static_cast<std::size_t>(shown.line)];
      const std::size_t count = std::min(width, static_cast<std::size_t>(shown.cells));
      std::size_t from = static_cast<std::size_t>(shown.col - 1);
      if (from < line.size()) row.replace(0, std::min(count, line.size() - from), line.substr(from, count));
    }
    page.Print(row);
  }
  PaintMatches(session, page);

  // The selected link on each row of its line that shows part of it (two, when it is wrapped):
  // LinkText's characters from LinkCol on, as far as the row shows them.
  const std::int32_t linkLine = session.LinkLine(), linkCol = session.LinkCol();
  const std::string& linkText = session.LinkText();
  if (linkLine <= 0) return;
  const int normal = page.ForeColor();
  page.SetForeColor(options_.LinkColor);
  const std::int64_t linkEnd = static_cast<std::int64_t>(linkCol) + static_cast<std::int64_t>(linkText.size());
  for (std::int32_t r = 0; r < pageHeight && static_cast<std::int64_t>(top) + r <= rows; ++r) {
    const DisplayRow shown = session.Row(top + r);
    if (shown.line != linkLine) continue;
    const std::int64_t first = std::max<std::int64_t>(linkCol, shown.col);
    const std::int64_t end = std::min<std::int64_t>(
        linkEnd, static_cast<std::int64_t>(shown.col) + std::min<std::int64_t>(shown.cells, std::max(pageWidth, 0)));
    if (first >= end) continue;
    page.SetCurrentY(r);
    page.SetCurrentX(static_cast<int>(first - shown.col));
    page.Print(std::string_view(linkText).substr(static_cast<std::size_t>(first - linkCol),
                                                 static_cast<std::size_t>(end - first)),
               false);
  }
  page.SetForeColor(normal);
}

void HelpView::PaintMatches(const HelpSession& session, ui::PictureBox& page) {
  if (session.FindPattern() == nullptr) return;
  const std::int32_t top = session.TopLine();
  const std::int32_t pageHeight = page.ScaleHeight(), pageWidth = page.ScaleWidth();
  const HelpSession::FindMatch& current = session.CurrentMatch();
  std::vector<helpfile::TextSpan> spans;
  std::int32_t spansOf = 0;  // the line `spans` holds the matches of: the rows of a line share them
  for (std::int32_t r = 0; r < pageHeight && top + r <= session.RowCount(); ++r) {
    const DisplayRow shown = session.Row(top + r);
    const std::int32_t n = shown.line;
    if (n != spansOf) session.MatchesInLine(n, spans);
    spansOf = n;
    const std::string_view line = session.Lines()[static_cast<std::size_t>(n)];
    const std::int64_t rowEnd =
        static_cast<std::int64_t>(shown.col) + std::min<std::int64_t>(shown.cells, std::max(pageWidth, 0));
    for (const helpfile::TextSpan& s : spans) {
      // The part of the match between the row's first and last columns.
      auto first = std::max<std::int64_t>(static_cast<std::int64_t>(s.pos) + 1, shown.col);
      auto end = std::min<std::int64_t>(static_cast<std::int64_t>(s.pos + s.len) + 1, rowEnd);
      bool isCurrent = current.line == n && current.col == static_cast<std::int32_t>(s.pos) + 1;
      if (session.Encoding() == charset::Encoding::kUtf8) {
        const std::int64_t from = session.CellColumn(n, static_cast<std::int64_t>(s.pos) + 1);
        PaintCellRange(session, page, r, shown, from,
                       session.CellColumn(n, static_cast<std::int64_t>(s.pos + s.len) + 1),
                       isCurrent ? options_.currentMatchFore : options_.matchFore,
                       isCurrent ? options_.currentMatchBack : options_.matchBack);
        continue;
      }
      if (first >= end) continue;
      page.SetCurrentX(static_cast<int>(first - shown.col));
      page.SetCurrentY(r);
      page.PrintColored(line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(end - first)),
                        isCurrent ? options_.currentMatchFore : options_.matchFore,
                        isCurrent ? options_.currentMatchBack : options_.matchBack);
    }
  }
}

}  // namespace engine
