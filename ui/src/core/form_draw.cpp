// SPDX-License-Identifier: MIT
// Drawing a form: its frame and title bar, its controls, its frame scroll bars.

#include <algorithm>
#include <cctype>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/text_layout.h"

namespace ui {

// Paints one form into the cell grid. Draw is the entry: a minimized form becomes a one-row strip
// and nothing more; otherwise the background is filled, the frame goes over it, then the controls
// inside, and last the controls on the frame lines. Later painting covers earlier painting, so
// this order decides what stays visible. Each canvas takes a clip rectangle in grid cells and an
// origin, which lets the code draw in local cells.
void Form::DrawFrame(CellGrid& grid, const Rect& r, bool active, const int* settings) {
  Canvas c(grid, Rect{0, 0, grid.Width(), grid.Height()}, r.x, r.y);
  int frameFg = settings[active ? kSetFrameActive : kSetFrameInactive];
  c.Box(0, 0, r.w, r.h, 2, frameFg, backColor_);
  // The title bar is the top frame line between the corners.
  int titleFg = settings[active ? kSetTitleForeActive : kSetTitleForeInactive];
  int titleBg = settings[active ? kSetTitleBackActive : kSetTitleBackInactive];
  int inner = r.w - 2;
  // A form at most two cells wide has no cells between its corners and keeps a bare frame, without
  // boxes, note or caption.
  if (inner <= 0) return;
  c.Fill(1, 0, inner, 1, ' ', titleFg, titleBg);
  int left = 1, right = r.w - 1;  // free span [left, right)
  if (design_.controlBox && inner >= 3) {
    c.Text(1, 0, "[\xFE]", titleFg, titleBg);
    left = 4;
  }
  if (design_.maxButton && right - left >= 3) {
    // right is exclusive: with r.w 40 this box fills cells 36 to 38, and the minimize box then
    // takes 33 to 35.
    c.Text(right - 3, 0, windowState_ == ui::WindowState::kMaximized ? "[\x12]" : "[\x18]", titleFg, titleBg);
    right -= 3;
  }
  if (design_.minButton && right - left >= 3) {
    c.Text(right - 3, 0, "[\x19]", titleFg, titleBg);
    right -= 3;
  }
  if (const int note = FrameNoteCells(); note > 0)
    c.Text(r.w - 1 - note, r.h - 1, " " + frameNote_ + " ", frameFg, backColor_);
  // The 2 keeps one blank cell on each side of the caption.
  int span = right - left - 2;
  if (span <= 0 || caption_.empty()) return;
  if (captionEncoding_ == charset::Encoding::kUtf8) {
    // A UTF-8 character can take several bytes, so the width is counted in cells, not taken from
    // size().
    const int cells = std::min(span, TextCellCount(caption_, captionEncoding_));
    DrawText(c, left + 1 + (span - cells) / 2, 0, caption_, captionEncoding_, cells, titleFg, titleBg);
    return;
  }
  std::string cap =
      caption_.size() > static_cast<size_t>(span) ? caption_.substr(0, static_cast<size_t>(span)) : caption_;
  // Centres the caption in the span: left 4 and right 36 give span 30, and a caption of 10 bytes
  // starts at 4 + 1 + 10 = 15.
  int x = left + 1 + (span - static_cast<int>(cap.size())) / 2;
  c.Text(x, 0, cap, titleFg, titleBg);
}

void Form::DrawMinimized(CellGrid& grid, const Rect& r, bool active, const int* settings) {
  Canvas c(grid, Rect{0, 0, grid.Width(), grid.Height()}, r.x, r.y);
  int fg = settings[active ? kSetTitleForeActive : kSetTitleForeInactive];
  int bg = settings[active ? kSetTitleBackActive : kSetTitleBackInactive];
  c.Fill(0, 0, r.w, 1, ' ', fg, bg);
  c.Put(0, 0, '[', fg, bg);
  c.Put(r.w - 1, 0, ']', fg, bg);
  DrawText(c, 1, 0, caption_, captionEncoding_, r.w - 2, fg, bg);
}

void Form::Draw(CellGrid& grid, bool active, const int* settings) {
  Rect r = ScreenRect();
  if (windowState_ == ui::WindowState::kMinimized) {
    DrawMinimized(grid, r, active, settings);
    return;
  }
  Rect screen{0, 0, grid.Width(), grid.Height()};
  Canvas whole(grid, screen, r.x, r.y);
  whole.Fill(0, 0, r.w, r.h, ' ', foreColor_, backColor_);
  bool framed = Inset() != 0;
  if (framed) DrawFrame(grid, r, active, settings);
  int inset = Inset();
  // A form at 10,5 of 40 by 12 cells with inset 1 gives 11,6 and 38 by 10; ControlRect is relative
  // to this corner.
  Rect innerRect{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
  Canvas inner(grid, screen.Intersect(innerRect), innerRect.x, innerRect.y);

  DrawContext ctx;
  ctx.formActive = active;
  ctx.accessKeyColor = settings[kSetAccessKey];
  ctx.settings = settings;
  // In an inactive form this is null, so no control is drawn as focused.
  Control* focus = active ? focused_ : nullptr;

  auto drawOne = [&](Control& c) {
    if (!c.IsVisible() || c.OnFrameLine() != FrameLine::kNone) return;
    Rect clip = innerRect;
    // Every container up the chain narrows the clip to its inside, and one hidden container hides
    // all it holds.
    for (Control* p = c.Container(); p; p = p->Container()) {
      if (!p->IsVisible()) return;
      Rect pr = ControlRect(*p);
      int in = p->InnerInset();
      clip = clip.Intersect(Rect{innerRect.x + pr.x + in, innerRect.y + pr.y + in, pr.w - 2 * in, pr.h - 2 * in});
    }
    Rect cr = ControlRect(c);
    Rect area{innerRect.x + cr.x, innerRect.y + cr.y, cr.w, cr.h};
    Canvas cc(grid, screen.Intersect(clip).Intersect(area), area.x, area.y);
    // ctx is shared by all the controls, so this is set anew before each Draw.
    ctx.focused = (&c == focus);
    c.Draw(cc, ctx);
  };
  // Labels lie beneath the windowed controls; a container's children are drawn after it.
  for (auto& c : controls_)
    if (c->Windowless() && !c->Container()) drawOne(*c);
  for (auto& c : controls_)
    if (!c->Windowless() && !c->Container()) drawOne(*c);
  for (auto& c : controls_)
    if (c->Container()) drawOne(*c);

  if (!framed) return;
  // Controls on the frame lines: between the corners of the bottom or the right line.
  for (auto& c : controls_) {
    FrameLine line = c->OnFrameLine();
    if (line == FrameLine::kNone || !c->IsVisible()) continue;
    ctx.focused = (c.get() == focus);
    Rect area = line == FrameLine::kBottom ? Rect{r.x + 1, r.y + r.h - 1, FrameLineLength(line), 1}
                                           : Rect{r.x + r.w - 1, r.y + 1, 1, FrameLineLength(line)};
    // Clipped to the screen only, as the frame lines lie outside innerRect.
    c->Draw(Canvas(grid, screen.Intersect(area), area.x, area.y), ctx);
  }
}

}  // namespace ui
