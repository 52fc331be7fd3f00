// The page: scrolling by the scroll bars and keys, selecting links with Tab and Shift+Tab,
// following them with Enter and the mouse.

#include <cstring>
#include <string>

#include "engine/help.h"
#include "forms/main/main_handlers.h"
#include "ui/application.h"

namespace forms {
namespace {

constexpr char kLinkStart = '\x11';  // ◄
constexpr char kLinkEnd = '\x10';    // ►

// The 1-based column of the first `ch` in `line` at or after column `from`, or 0.
std::int32_t FindForward(const std::string& line, char ch, std::int64_t from) {
  if (from < 1) from = 1;
  if (from > static_cast<std::int64_t>(line.size())) return 0;
  const void* p = std::memchr(line.data() + from - 1, ch, line.size() - static_cast<size_t>(from - 1));
  return p ? static_cast<std::int32_t>(static_cast<const char*>(p) - line.data() + 1) : 0;
}

// The 1-based column of the last `ch` in `line` at or before column `from`, or 0.
std::int32_t FindBackward(const std::string& line, char ch, std::int64_t from) {
  if (from < 1 || line.empty()) return 0;
  size_t pos =
      line.rfind(ch, static_cast<size_t>(std::min<std::int64_t>(from, static_cast<std::int64_t>(line.size()))) - 1);
  return pos == std::string::npos ? 0 : static_cast<std::int32_t>(pos + 1);
}

}  // namespace

void SelectLink(engine::HelpState& s, bool backward) {
  const std::int32_t N = s.LineCount();
  std::int32_t k = 0, p = 0;
  if (!backward) {
    if (s.LinkLine == 0) {
      for (std::int32_t n = 1; n <= N && !p; ++n)
        if ((p = FindForward(s.Lines[static_cast<size_t>(n)], kLinkStart, 1))) k = n;
    } else {
      if ((p = FindForward(s.Lines[static_cast<size_t>(s.LinkLine)], kLinkStart,
                           static_cast<std::int64_t>(s.LinkCol) + 1)))
        k = s.LinkLine;
      for (std::int32_t n = s.LinkLine + 1; n <= N && !p; ++n)
        if ((p = FindForward(s.Lines[static_cast<size_t>(n)], kLinkStart, 1))) k = n;
      for (std::int32_t n = 1; n <= N && !p; ++n)
        if ((p = FindForward(s.Lines[static_cast<size_t>(n)], kLinkStart, 1))) k = n;
    }
  } else {
    if (s.LinkLine == 0) {
      for (std::int32_t n = N; n >= 1 && !p; --n)
        if ((p = FindBackward(s.Lines[static_cast<size_t>(n)], kLinkStart, INT64_MAX))) k = n;
    } else {
      // From the character before the selected link's start marker back, then line by line up,
      // then once more from the last line.
      if ((p = FindBackward(s.Lines[static_cast<size_t>(s.LinkLine)], kLinkStart,
                            static_cast<std::int64_t>(s.LinkCol) - 2)))
        k = s.LinkLine;
      for (std::int32_t n = s.LinkLine - 1; n >= 1 && !p; --n)
        if ((p = FindBackward(s.Lines[static_cast<size_t>(n)], kLinkStart, INT64_MAX))) k = n;
      for (std::int32_t n = N; n >= 1 && !p; --n)
        if ((p = FindBackward(s.Lines[static_cast<size_t>(n)], kLinkStart, INT64_MAX))) k = n;
    }
  }
  if (!p) return;

  const std::string& line = s.Lines[static_cast<size_t>(k)];
  std::int32_t e = FindForward(line, kLinkEnd, static_cast<std::int64_t>(p) + 2);
  if (!e) {
    s.App.MsgBox("No topic end marker found.", "Help");
    return;
  }
  s.LinkText = line.substr(static_cast<size_t>(p), static_cast<size_t>(e - p - 1));

  ui::PictureBox& page = s.Windows->pctBackground();
  std::int32_t H = page.ScaleHeight();
  std::int32_t W = page.ScaleWidth();
  if (k < s.TopLine) s.TopLine = k;
  // A page shrunk to no rows of text (viewer 1's framed page in a window four rows high) takes
  // the link's line as its first; k - H + 1 would put TopLine past the topic, and no page there
  // is ever painted, not even when the window grows again.
  else if (k > s.TopLine + H - 1)
    s.TopLine = k - std::max<std::int32_t>(H, 1) + 1;
  std::int64_t first = static_cast<std::int64_t>(p) + 1;
  if (!(s.LeftCol <= first && first < static_cast<std::int64_t>(s.LeftCol) + W)) {
    std::int64_t left = first + static_cast<std::int64_t>(s.LinkText.size()) + 1 - W;
    s.LeftCol = static_cast<std::int32_t>(std::max<std::int64_t>(1, left));
  }
  s.LinkLine = k;
  s.LinkCol = p + 1;
  engine::HelpPaintPage(s, s.TopLine, s.LeftCol);
}

void FollowLinkAt(engine::HelpState& s, int x, int y) {
  std::int64_t line = static_cast<std::int64_t>(s.TopLine) + y;
  if (line > s.LineCount()) return;
  std::int64_t c = static_cast<std::int64_t>(s.LeftCol) + x;
  if (line < 1 || c < 1) return;
  const std::string& text = s.Lines[static_cast<size_t>(line)];
  std::int32_t e = FindForward(text, kLinkEnd, c);
  if (!e) {
    s.LinkText.clear();
    return;
  }
  // Walk left to the link's start marker; an end marker on the way means the click was between links.
  std::int64_t q = c;
  while (q > 0) {
    char ch = text[static_cast<size_t>(q - 1)];
    if (ch == kLinkStart) break;
    if (ch == kLinkEnd && q != c) {
      s.LinkText.clear();
      return;
    }
    --q;
  }
  if (q == 0) {
    s.LinkText.clear();
    return;
  }
  s.LinkText = text.substr(static_cast<size_t>(q), static_cast<size_t>(e - q - 1));
  std::string topic = s.LinkText;
  engine::HelpShowTopic(s, topic);
}

void BindNavigation(FrmHelpMain& form, engine::HelpState& s) {
  form.parts.hscHelp->OnChange = [&form, &s] {
    engine::HelpPaintPage(s, s.TopLine, form.hscHelp().Value());
    if (!form.Loaded()) return;
    form.pctBackground().Refresh();
    form.pctBackground().SetFocus();
  };
  form.parts.vscHelp->OnChange = [&form, &s] {
    engine::HelpPaintPage(s, form.vscHelp().Value(), s.LeftCol);
    if (!form.Loaded()) return;
    form.pctBackground().Refresh();
    form.pctBackground().SetFocus();
  };

  ui::PictureBox& page = *form.parts.pctBackground;
  page.OnKeyUp = [&form, &s](int key, int shift) {
    ui::ScrollBar& h = form.hscHelp();
    ui::ScrollBar& v = form.vscHelp();
    bool shifted = (shift & 1) != 0, ctrl = (shift & 2) != 0;
    switch (key) {
      case 9: SelectLink(s, shifted); break;
      case 37:
        if (h.Value() > 1) h.SetValue(h.Value() - 1);
        break;
      case 39:
        if (h.Value() < h.Max()) h.SetValue(h.Value() + 1);
        break;
      case 38:
        if (v.Value() > 1) v.SetValue(v.Value() - 1);
        break;
      case 40:
        if (v.Value() < v.Max()) v.SetValue(v.Value() + 1);
        break;
      case 36:
        if (ctrl)
          v.SetValue(1);
        else
          h.SetValue(1);
        break;
      case 35:
        if (ctrl)
          v.SetValue(v.Max());
        else
          h.SetValue(h.Max());
        break;
      case 33: v.SetValue(engine::MaxInt(v.Value() - v.LargeChange(), 1)); break;
      case 34: v.SetValue(engine::MinInt(v.Value() + v.LargeChange(), v.Max())); break;
      default: break;
    }
  };
  page.OnMouseUp = [&form, &s](int, int, float x, float y) {
    // A release on the page's frame, or dragged off the page, is on no visible character.
    ui::PictureBox& pg = form.pctBackground();
    if (x < 0 || y < 0 || x >= static_cast<float>(pg.ScaleWidth()) || y >= static_cast<float>(pg.ScaleHeight())) return;
    FollowLinkAt(s, static_cast<int>(x), static_cast<int>(y));
  };
}

}  // namespace forms
