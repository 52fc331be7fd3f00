#include <algorithm>
#include <string>

#include "engine/help.h"
#include "ui/form.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"

namespace engine {

void HelpPaintPage(HelpState& s, std::int32_t top, std::int32_t col) {
  std::int32_t L = s.LineCount();
  // A topic without lines still gets its (empty) first page, so nothing of the last topic stays.
  if (L < top && !(L == 0 && top == 1)) return;

  HelpWindows& w = *s.Windows;
  ui::PictureBox& page = w.pctBackground();
  std::int32_t H = page.ScaleHeight();
  std::int32_t W = page.ScaleWidth();
  size_t width = static_cast<size_t>(std::max<std::int32_t>(W, 0));
  std::string row;
  page.SetCurrentX(0);
  page.SetCurrentY(0);
  for (std::int32_t r = 0; r < H; ++r) {
    row.assign(width, ' ');
    std::int64_t n = static_cast<std::int64_t>(top) + r;
    if (n <= L) {
      const std::string& line = s.Lines[static_cast<size_t>(n)];
      size_t from = static_cast<size_t>(col - 1);
      if (from < line.size()) row.replace(0, std::min(width, line.size() - from), line, from, width);
    }
    page.Print(row);
  }
  s.TopLine = top;
  s.LeftCol = col;

  std::int32_t last = MinInt(top + H, L);
  if (s.LinkLine > 0 && top <= s.LinkLine && s.LinkLine <= last) {
    int normal = page.ForeColor();
    page.SetForeColor(s.LinkColor);
    page.SetCurrentY(s.LinkLine - top);
    std::int64_t len = static_cast<std::int64_t>(s.LinkText.size());
    if (col <= s.LinkCol && s.LinkCol <= static_cast<std::int64_t>(col) + W) {
      page.SetCurrentX(s.LinkCol - col);
      page.Print(s.LinkText, false);
    } else if (s.LinkCol < col && s.LinkCol + len > col) {
      page.SetCurrentX(0);
      page.Print(std::string_view(s.LinkText).substr(static_cast<size_t>(col - s.LinkCol)), false);
    }
    page.SetForeColor(normal);
  }

  w.vscHelp().SetValue(s.TopLine);
  w.hscHelp().SetValue(s.LeftCol);
  w.frmHelpMain().Show();
}

}  // namespace engine
