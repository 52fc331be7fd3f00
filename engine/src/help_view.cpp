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

template <typename Fn>
void HelpView::Push(HelpSession& session, Fn&& fn) {
  ++depth_;
  fn();
  --depth_;
  if (depth_ == 0) Paint(session);
}

void HelpView::PresentRegistration(HelpSession& session) {
  if (!windows_.frmHelpMain().Loaded()) session.StartPage();
  windows_.cmdButtonBar(kButtonContents).SetEnabled(true);  // the first use of the controls loads the window
  windows_.cmdButtonBar(kButtonSearch).SetEnabled(true);
}

void HelpView::PresentTopic(HelpSession& session, const ViewerTexts& texts) {
  Push(session, [&] {
    PushTopic(session, texts);
    // The first page, left-aligned, wherever the bars' handling has moved the position meanwhile.
    session.ScrollTo(1, 1);
    PresentPage(session);
  });
}

void HelpView::PresentReload(HelpSession& session, const ViewerTexts& texts) {
  // The bars' handling moves the position while their ranges are set; the session's is the one
  // to show.
  const std::int32_t top = session.TopLine(), col = session.LeftCol();
  Push(session, [&] {
    PushTopic(session, texts);
    session.ScrollTo(top, col);
    PresentPage(session);
  });
}

void HelpView::PresentNotReloaded(const HelpSession& session, const ViewerTexts& texts, const std::string& why) {
  windows_.frmHelpMain().SetCaption(texts.captionPrefix + session.ShownAs() + " - not reloaded: " + why);
}

void HelpView::PushTopic(HelpSession& session, const ViewerTexts& texts) {
  ui::PictureBox& page = windows_.pctBackground();
  ui::ScrollBar& hsc = windows_.hscHelp();
  ui::ScrollBar& vsc = windows_.vscHelp();
  std::int32_t W = page.ScaleWidth();
  hsc.SetValue(1);
  hsc.SetMin(1);
  hsc.SetMax(MaxInt(session.MaxLineLen() - W + 1, 1));
  FitVerticalRange(session);
  vsc.SetValue(1);
  vsc.SetMin(1);

  ui::Form& main = windows_.frmHelpMain();
  main.SetCaption(texts.captionPrefix + session.ShownAs());
  main.SetCaptionEncoding(session.Encoding());
  if (main.ScaleHeight() > 3) vsc.SetLargeChange(page.ScaleHeight());
  windows_.cmdButtonBar(kButtonBack).SetEnabled(session.HistoryCount() >= 2);
  windows_.cmdButtonBar(kButtonHistory).SetEnabled(session.HistoryCount() >= 3);
  if (main.WindowState() == ui::WindowState::kMinimized) main.SetWindowState(ui::WindowState::kNormal);
}

void HelpView::FitVerticalRange(const HelpSession& session) {
  const std::int32_t rows = windows_.pctBackground().ScaleHeight() - coveredRows_;
  windows_.vscHelp().SetMax(MaxInt(session.LineCount() - rows + 1, 1));
}

void HelpView::PresentPage(HelpSession& session) {
  Push(session, [&] {
    windows_.vscHelp().SetValue(session.TopLine());
    windows_.hscHelp().SetValue(session.LeftCol());
    windows_.frmHelpMain().Show();  // a hidden window becomes visible; the first showing lays it out
  });
}

void HelpView::Paint(const HelpSession& session) {
  ++paints_;
  if (session.Encoding() == charset::Encoding::kUtf8) {
    PaintCells(session);
    return;
  }
  const std::int32_t top = session.TopLine(), col = session.LeftCol();
  const std::int32_t L = session.LineCount();
  const TopicLines lines = session.Lines();
  ui::PictureBox& page = windows_.pctBackground();
  std::int32_t H = page.ScaleHeight();
  std::int32_t W = page.ScaleWidth();
  std::size_t width = static_cast<std::size_t>(std::max<std::int32_t>(W, 0));
  std::string row;
  page.SetCurrentX(0);
  page.SetCurrentY(0);
  for (std::int32_t r = 0; r < H; ++r) {
    row.assign(width, ' ');
    std::int64_t n = static_cast<std::int64_t>(top) + r;
    if (n <= L) {
      const std::string_view line = lines[static_cast<std::size_t>(n)];
      std::size_t from = static_cast<std::size_t>(col - 1);
      if (from < line.size()) row.replace(0, std::min(width, line.size() - from), line.substr(from, width));
    }
    page.Print(row);
  }
  PaintMatches(session, page);

  const std::int32_t linkLine = session.LinkLine(), linkCol = session.LinkCol();
  const std::string& linkText = session.LinkText();
  std::int32_t last = MinInt(top + H, L);
  if (linkLine > 0 && top <= linkLine && linkLine <= last) {
    int normal = page.ForeColor();
    page.SetForeColor(options_.LinkColor);
    page.SetCurrentY(linkLine - top);
    std::int64_t len = static_cast<std::int64_t>(linkText.size());
    if (col <= linkCol && linkCol <= static_cast<std::int64_t>(col) + W) {
      page.SetCurrentX(linkCol - col);
      page.Print(linkText, false);
    } else if (linkCol < col && linkCol + len > col) {
      page.SetCurrentX(0);
      page.Print(std::string_view(linkText).substr(static_cast<std::size_t>(col - linkCol)), false);
    }
    page.SetForeColor(normal);
  }
}

void HelpView::PaintMatches(const HelpSession& session, ui::PictureBox& page) {
  if (session.FindPattern() == nullptr) return;
  const std::int32_t top = session.TopLine(), col = session.LeftCol();
  const std::int32_t H = page.ScaleHeight(), W = page.ScaleWidth();
  const HelpSession::FindMatch& current = session.CurrentMatch();
  std::vector<helpfile::TextSpan> spans;
  for (std::int32_t r = 0; r < H && top + r <= session.LineCount(); ++r) {
    const std::int32_t n = top + r;
    session.MatchesInLine(n, spans);
    const std::string_view line = session.Lines()[static_cast<std::size_t>(n)];
    for (const helpfile::TextSpan& s : spans) {
      // The part of the match between the page's first and last columns.
      auto first = std::max<std::int64_t>(static_cast<std::int64_t>(s.pos) + 1, col);
      auto end =
          std::min<std::int64_t>(static_cast<std::int64_t>(s.pos + s.len) + 1, static_cast<std::int64_t>(col) + W);
      bool isCurrent = current.line == n && current.col == static_cast<std::int32_t>(s.pos) + 1;
      if (session.Encoding() == charset::Encoding::kUtf8) {
        const std::int64_t from = session.CellColumn(n, static_cast<std::int64_t>(s.pos) + 1);
        PaintCellRange(session, page, r, n, from, session.CellColumn(n, static_cast<std::int64_t>(s.pos + s.len) + 1),
                       isCurrent ? options_.CurrentMatchFore : options_.MatchFore,
                       isCurrent ? options_.CurrentMatchBack : options_.MatchBack);
        continue;
      }
      if (first >= end) continue;
      page.SetCurrentX(static_cast<int>(first - col));
      page.SetCurrentY(r);
      page.PrintColored(line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(end - first)),
                        isCurrent ? options_.CurrentMatchFore : options_.MatchFore,
                        isCurrent ? options_.CurrentMatchBack : options_.MatchBack);
    }
  }
}

}  // namespace engine
