// SPDX-License-Identifier: MIT
#include "ui/text_box.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "charset/cp437.h"
#include "charset/encoding.h"
#include "scroll_track.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/text_layout.h"

namespace ui {
namespace {

// Edits, scrolls and draws the text held in text_, for one or many lines, in code page 437 or
// UTF-8. Positions are byte offsets; CellOf and PosOfCell turn them into screen cells and back,
// since a UTF-8 character may take several bytes or two cells. The selection is the range between
// anchor_ and caret_, in either order. Keys and pastes go through Edit to Replace, while moves end
// in MoveCaret; both then bring the caret into view through ScrollTo, which keeps topLine_ and
// leftCol_ in range. GetLayout is worked out afresh for drawing and hit tests alike, so the two
// agree.
constexpr const char* kNoMemoryToEdit = "Insufficient memory to edit the text.";

// Character classes for word moves and double clicks: a word is a run of one class.
enum CharClass { kSpace, kBreak, kWord, kPunct };

// Works on single bytes, also in UTF-8 text: every byte of a character beyond ASCII is 0x80 or
// more and so kWord, which keeps a word move or a double click from stopping inside one. The cast
// matters because std::isalnum is undefined for a negative char.
CharClass ClassOf(char ch) {
  auto c = static_cast<unsigned char>(ch);
  if (c == '\r' || c == '\n') return kBreak;
  if (c == ' ' || c == '\t') return kSpace;
  if (c >= 0x80 || std::isalnum(c) || c == '_') return kWord;
  return kPunct;
}

// Pasted text as the box holds it: in the box's encoding (a character a CP437 box cannot hold
// left out); a line break a CR in a multi-line box, else a space (the breaks that end the paste
// dropped); a tab a space; every other control character left out, as are invalid bytes.
std::string PastedText(std::string_view utf8, bool toUtf8, bool multiLine) {
  // In a single-line box "a\r\nb\r\n" becomes "a b " and is then cut back to length 3, "a b"; a
  // multi-line box gets "a\rb\r".
  std::string out;
  std::size_t beforeBreaks = std::string::npos;  // where the breaks at the end so far began
  for (std::size_t i = 0; i < utf8.size();) {
    const charset::utf8::Decoded d = charset::utf8::DecodeAt(utf8, i);
    i += d.length;
    if (!d.valid) continue;
    char32_t cp = d.cp;
    if (cp == U'\r' || cp == U'\n') {
      // A CR LF pair is one break, so its LF is stepped over here.
      if (cp == U'\r' && i < utf8.size() && utf8[i] == '\n') ++i;
      // Only the first break of a run sets the mark, so the final cut takes the whole run. Any
      // character kept after it clears the mark again.
      if (beforeBreaks == std::string::npos) beforeBreaks = out.size();
      out += multiLine ? '\r' : ' ';
      continue;
    }
    if (cp == U'\t') cp = U' ';
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
    if (toUtf8) {
      charset::cp437::AppendUtf8(out, cp);
    } else {
      const std::uint8_t b = charset::cp437::FromCodePoint(cp);
      // FromCodePoint answers '?' for a character without a byte, so a '?' counts only when the
      // source really had one. Bytes below 32 are glyphs in code page 437 but would act as control
      // characters, a CR for one, in the held text.
      if ((b == '?' && cp != U'?') || b < 0x20) continue;
      out += static_cast<char>(b);
    }
    beforeBreaks = std::string::npos;
  }
  if (!multiLine && beforeBreaks != std::string::npos) out.resize(beforeBreaks);
  return out;
}

// The box's UTF-8 text shows the bytes below 32 as code page 437 glyphs, as a CP437 box does
// (the link markers of a copied topic as ◄ and ►).
charset::TextLayoutOptions BoxLayout() {
  charset::TextLayoutOptions o;
  o.linkMarkers = true;
  return o;
}

}  // namespace

// The base class takes the design first, because Reset reads the starting text from design_. The
// qualified call names this class's Reset, as a constructor cannot reach an override further down.
TextBox::TextBox(Form& form, ControlDesign design) : Control(form, std::move(design)) { TextBox::Reset(); }

// Goes back to the design's text with the caret at the start and no drag under way. It assigns
// text_ directly, so onChange does not run.
void TextBox::Reset() {
  Control::Reset();
  text_.Assign(design_.text);
  anchor_ = caret_ = 0;
  topLine_ = leftCol_ = 0;
  desiredCol_ = -1;
  selecting_ = false;
  dragBar_ = ThumbDrag::kNone;
}

// The one path by which an edit changes part of the text. The caret and selection change only
// after text_.Replace has returned, so if that throws they stay as they were. onChange comes last,
// when caret and view already fit the new text and a handler may read them.
void TextBox::Replace(int pos, int len, std::string_view with) {
  if (len == 0 && with.empty()) return;
  text_.Replace(pos, len, with);
  caret_ = anchor_ = pos + static_cast<int>(with.size());
  desiredCol_ = -1;
  EnsureCaretVisible();
  Invalidate();
  if (onChange) onChange();
}

// Edits made by the user come through here, so running out of memory ends in a message. SetSelText
// calls Replace directly and leaves the exception to its caller.
void TextBox::Edit(int pos, int len, std::string_view with) {
  try {
    Replace(pos, len, with);
  } catch (const std::bad_alloc&) {
    // A shared text copies the lines an edit touches: a line of many megabytes may not fit.
    App().MsgBox(kNoMemoryToEdit, Parent().Caption());
  }
}

// Properties

std::string TextBox::Text() {
  Load();
  return text_.Substr(0, Size());
}

int TextBox::TextLength() {
  Load();
  return Size();
}

void TextBox::SetText(std::string_view text) {
  Load();
  // Compared before Assign overwrites the old text. Setting an equal text still moves the caret
  // and the view to the start but does not call onChange.
  bool changed = !text_.Equals(text);
  text_.Assign(text);
  NewText(changed);
}

void TextBox::ShareText(SharedLines lines) {
  Load();
  // The comparison has to come before the move, which hands the lines over to text_.
  bool changed = !text_.Equals(lines.bytes);
  text_.Share(std::move(lines));
  NewText(changed);
}

void TextBox::NewText(bool changed) {
  anchor_ = caret_ = 0;
  topLine_ = leftCol_ = 0;
  desiredCol_ = -1;
  Invalidate();
  if (changed && onChange) onChange();
}

int TextBox::SelStart() {
  Load();
  return std::min(anchor_, caret_);
}

// Drops any selection: anchor and caret both go to the clamped position.
void TextBox::SetSelStart(int start) {
  Load();
  desiredCol_ = -1;
  MoveCaret(std::clamp(start, 0, Size()), false);
}

int TextBox::SelLength() {
  Load();
  return std::abs(caret_ - anchor_);
}

// Keeps the start of the selection and puts the caret at its end, whichever way round it was
// before. The length is cut at the text's end: with 10 bytes and a start of 7, a length of 5
// selects 3.
void TextBox::SetSelLength(int length) {
  Load();
  int start = std::min(anchor_, caret_);
  anchor_ = start;
  desiredCol_ = -1;
  MoveCaret(start + std::clamp(length, 0, Size() - start), true);
}

std::string TextBox::SelText() {
  Load();
  int start = std::min(anchor_, caret_);
  return text_.Substr(start, std::abs(caret_ - anchor_));
}

void TextBox::SetSelText(std::string_view text) {
  Load();
  int start = std::min(anchor_, caret_);
  Replace(start, std::abs(caret_ - anchor_), text);
}

// View

TextBox::Layout TextBox::GetLayout() const {
  Layout l;
  // A nonzero inset means a frame. The bars then lie on the frame and cost the text nothing;
  // without a frame they take its last column and row. A box 20 wide without a frame but with a
  // vertical bar has 19 columns of text and the bar at x 19.
  int in = InnerInset();
  ui::ScrollBars bars = design_.scrollBars;
  l.vbar = MultiLine() && (bars == ui::ScrollBars::kVertical || bars == ui::ScrollBars::kBoth);
  l.hbar = MultiLine() && (bars == ui::ScrollBars::kHorizontal || bars == ui::ScrollBars::kBoth);
  l.textX = l.textY = in;
  l.textW = width_ - 2 * in;
  l.textH = height_ - 2 * in;
  if (in) {
    l.vx = width_ - 1, l.vy = 1, l.vlen = height_ - 2;
    l.hx = 1, l.hy = height_ - 1, l.hlen = width_ - 2;
  } else {
    // Both sizes shrink before the bar lengths are taken from them, so two bars leave the corner
    // cell free and do not overlap.
    if (l.vbar) --l.textW;
    if (l.hbar) --l.textH;
    l.vx = width_ - 1, l.vy = 0, l.vlen = l.textH;
    l.hx = 0, l.hy = height_ - 1, l.hlen = l.textW;
  }
  // A tiny box can give negative sizes. The bar lengths may stay negative, since drawing and hit
  // tests ask for at least 2.
  l.textW = std::max(0, l.textW);
  l.textH = std::max(0, l.textH);
  if (!MultiLine()) l.textH = std::min(l.textH, 1);
  return l;
}

// The last top line that still fills the view: 30 lines in 10 rows give 20, and a text that fits
// gives 0.
int TextBox::MaxTop() const { return std::max(0, LineCount() - GetLayout().textH); }

// One column past the longest line, where the caret stands at the line's end.
int TextBox::MaxLeft() const { return std::max(0, text_.Longest() + 1 - GetLayout().textW); }

// Callers may pass values out of range, such as topLine_ - 1 at the top; they are clamped here. An
// unchanged view is not repainted.
void TextBox::ScrollTo(int top, int left) {
  top = std::clamp(top, 0, MaxTop());
  left = std::clamp(left, 0, MaxLeft());
  if (top == topLine_ && left == leftCol_) return;
  topLine_ = top;
  leftCol_ = left;
  Invalidate();
}

void TextBox::EnsureCaretVisible() {
  Layout l = GetLayout();
  int line = LineOf(caret_);
  int col = CellOf(line, caret_);
  int top = topLine_, left = leftCol_;
  if (l.textH > 0) {
    if (line < top)
      top = line;
    else if (line >= top + l.textH)
      top = line - l.textH + 1;
  }
  // In a view 20 wide at column 60, a caret at column 50 gives left 40 and one at column 12 gives
  // left 0. To the right it moves just enough: column 25 seen from 0 gives left 6.
  if (l.textW > 0) {
    // Going back left of the view shows the line from its start when the caret is within the first
    // width, else half a width of what lies before the caret.
    if (col < left)
      left = col < l.textW ? 0 : col - l.textW / 2;
    else if (col >= left + l.textW)
      left = col - l.textW + 1;
  }
  ScrollTo(top, left);
}

// A new size changes MaxTop and MaxLeft, so the old offsets may be out of range as well as the
// caret out of view; one call settles both.
void TextBox::SizeChanged() { EnsureCaretVisible(); }

// The caret's cell within the control, or nothing when it is scrolled out of view, as the wheel
// and the bars move the view without moving the caret.
std::optional<std::pair<int, int>> TextBox::Caret() const {
  Layout l = GetLayout();
  int line = LineOf(caret_);
  int x = l.textX + CellOf(line, caret_) - leftCol_;
  int y = l.textY + line - topLine_;
  if (x < l.textX || x >= l.textX + l.textW || y < l.textY || y >= l.textY + l.textH) return std::nullopt;
  return std::make_pair(x, y);
}

void TextBox::Draw(const Canvas& c, const DrawContext& ctx) {
  int fg = enabled_ ? foreColor_ : ctx.settings[kSetDisabledFore];
  c.Fill(0, 0, width_, height_, ' ', fg, backColor_);
  if (InnerInset()) c.Box(0, 0, width_, height_, 1, fg, backColor_);
  Layout l = GetLayout();
  int selFg = ctx.settings[kSetSelectionFore], selBg = ctx.settings[kSetSelectionBack];
  int selStart = std::min(anchor_, caret_), selEnd = std::max(anchor_, caret_);
  // The end is exclusive, so an empty selection marks no cell.
  auto selected = [&](int pos) { return pos >= selStart && pos < selEnd; };
  Canvas area = c.Sub(l.textX, l.textY, l.textW, l.textH);
  int lines = LineCount();
  for (int r = 0; r < l.textH && topLine_ + r < lines; ++r) {
    int line = topLine_ + r;
    if (Utf8()) {
      DrawUtf8Line(area, r, line, fg, selFg, selBg);
      continue;
    }
    int start = LineStart(line), end = LineEnd(line);
    // Where a line break follows, next lies beyond end; on the last line both are equal, so no
    // break is shown as selected there.
    int next = line + 1 < lines ? LineStart(line + 1) : end;
    for (int x = 0; x < l.textW; ++x) {
      // Here one byte is one cell. The sum is wider than int because a large leftCol_ on a line
      // near the end of a huge text could overflow it.
      long long pos = static_cast<long long>(start) + leftCol_ + x;
      if (pos < end) {
        bool sel = selected(static_cast<int>(pos));
        area.Put(x, r, static_cast<std::uint8_t>(text_.At(static_cast<int>(pos))), sel ? selFg : fg,
                 sel ? selBg : backColor_);
      } else {
        // A selected line break shows as one selected cell after the line.
        if (pos == end && end < next && selected(end)) area.Put(x, r, ' ', selFg, selBg);
        break;
      }
    }
  }
  // A bar shorter than its two arrows is not drawn (nor hit).
  if (l.vbar && l.vlen >= 2)
    DrawScrollTrack(c, false, l.vx, l.vy, l.vlen, ThumbCell(topLine_, 0, MaxTop(), l.vlen), enabled_, backColor_,
                    ctx.settings);
  if (l.hbar && l.hlen >= 2)
    DrawScrollTrack(c, true, l.hx, l.hy, l.hlen, ThumbCell(leftCol_, 0, MaxLeft(), l.hlen), enabled_, backColor_,
                    ctx.settings);
}

// Lays the line out unselected, then walks its glyphs again to recolour the selected ones, as only
// the glyphs tell which cells a byte range covers.
void TextBox::DrawUtf8Line(const Canvas& area, int r, int line, int fg, int selFg, int selBg) const {
  const Layout l = GetLayout();
  const int start = LineStart(line), end = LineEnd(line);
  const int next = line + 1 < LineCount() ? LineStart(line + 1) : end;
  const int selStart = std::min(anchor_, caret_), selEnd = std::max(anchor_, caret_);
  const std::string text = text_.Substr(start, end - start);
  std::vector<Cell> row;
  LayOutUtf8(text, leftCol_, l.textW, BoxLayout(), fg, backColor_, row);
  // The selected characters' cells in the selection's colours.
  charset::Utf8Glyphs glyphs(text, BoxLayout());
  charset::TextGlyph g;
  int cells = 0;
  while (glyphs.Next(g)) {
    // After the loop this is the width of the whole line in cells, including what lies outside the
    // view.
    cells = g.cell + g.width;
    const int pos = start + static_cast<int>(g.pos);
    if (pos < selStart || pos >= selEnd) continue;
    // Clipped to the view, which also keeps the index within the row. A wide character at cell 4
    // with leftCol_ 5 colours only x 0.
    for (int x = std::max(g.cell - leftCol_, 0); x < std::min(cells - leftCol_, l.textW); ++x) {
      row[static_cast<std::size_t>(x)].fg = static_cast<std::uint8_t>(selFg & 15);
      row[static_cast<std::size_t>(x)].bg = static_cast<std::uint8_t>(selBg & 15);
    }
  }
  // The line's cells that fall within the view: 25 cells with leftCol_ 10 in a view 20 wide give
  // 15. A line that ends left of the view gives 0, and the test below on cells keeps its break
  // from showing at the left edge.
  const int shown = std::clamp(cells - leftCol_, 0, l.textW);
  for (int x = 0; x < shown; ++x) area.PutCell(x, r, row[static_cast<std::size_t>(x)]);
  // A selected line break shows as one selected cell after the line.
  if (end < next && end >= selStart && end < selEnd && shown < l.textW && cells >= leftCol_)
    area.Put(shown, r, ' ', selFg, selBg);
}

// Caret moves

void TextBox::MoveCaret(int pos, bool extend) {
  caret_ = pos;
  if (!extend) anchor_ = pos;
  EnsureCaretVisible();
  Invalidate();
}

// The wanted column is remembered on the first vertical move and kept until an edit or another
// kind of move sets it to -1. Going from column 30 through a line of 5 characters to a long one
// thus lands on column 30 again.
void TextBox::MoveLines(int delta, bool extend) {
  int line = LineOf(caret_);
  if (desiredCol_ < 0) desiredCol_ = CellOf(line, caret_);
  int target = std::clamp(line + delta, 0, LineCount() - 1);
  MoveCaret(PosOfCell(target, desiredCol_), extend);
}

// The column of a byte position on its line. UTF-8 text has to be laid out from the line's start,
// as the widths of the characters before it decide the cell.
int TextBox::CellOf(int line, int pos) const {
  const int start = LineStart(line);
  if (!Utf8()) return pos - start;
  return charset::Utf8CellOfByte(text_.Substr(start, LineEnd(line) - start), static_cast<std::size_t>(pos - start),
                                 BoxLayout());
}

// The reverse of CellOf: a cell past the line gives the line's end, a negative one its start.
int TextBox::PosOfCell(int line, int cell) const {
  const int start = LineStart(line), end = LineEnd(line);
  if (!Utf8()) return start + std::clamp(cell, 0, end - start);
  const std::size_t at = charset::Utf8ByteOfCell(text_.Substr(start, end - start), std::max(cell, 0), BoxLayout());
  return start + static_cast<int>(std::min(at, static_cast<std::size_t>(end - start)));
}

// From the start of a line it goes to the end of the line before, over the whole break in one
// step. Backspace deletes from here to the caret, so at a line's start it joins the two lines.
int TextBox::StepLeft(int pos) const {
  if (pos <= 0) return 0;
  int line = LineOf(pos);
  if (line > 0 && pos == LineStart(line)) return LineEnd(line - 1);
  if (!Utf8()) return pos - 1;
  // The start of the character before `pos` on its line.
  const int start = LineStart(line);
  const std::string text = text_.Substr(start, LineEnd(line) - start);
  charset::Utf8Glyphs glyphs(text, BoxLayout());
  charset::TextGlyph g;
  // Follows the starts of the glyphs until one reaches pos; the last start below it is the answer.
  int before = start;
  while (glyphs.Next(g) && start + static_cast<int>(g.pos) < pos) before = start + static_cast<int>(g.pos);
  return before;
}

// The mirror of StepLeft: at or past a line's end it goes to the next line's start, so Delete
// there removes the whole break.
int TextBox::StepRight(int pos) const {
  if (pos >= Size()) return Size();
  int line = LineOf(pos);
  if (line + 1 < LineCount() && pos >= LineEnd(line)) return LineStart(line + 1);
  if (!Utf8() || pos >= LineEnd(line)) return pos + 1;
  // The end of the character holding `pos`.
  const int start = LineStart(line);
  const std::string text = text_.Substr(start, LineEnd(line) - start);
  charset::Utf8Glyphs glyphs(text, BoxLayout());
  charset::TextGlyph g;
  while (glyphs.Next(g))
    if (pos < start + static_cast<int>(g.pos + g.length)) return start + static_cast<int>(g.pos + g.length);
  return pos + 1;
}

// Skips blanks and breaks first, then the run of one class before them: in "foo  bar", 8 gives 5
// and 5 gives 0.
int TextBox::WordLeft(int pos) const {
  auto at = [&](int i) { return ClassOf(text_.At(i)); };
  while (pos > 0 && (at(pos - 1) == kSpace || at(pos - 1) == kBreak)) --pos;
  if (pos == 0) return 0;
  CharClass cls = at(pos - 1);
  while (pos > 0 && at(pos - 1) == cls) --pos;
  return pos;
}

// Skips the run under the caret, then the blanks and breaks after it, so it stops at the start of
// the next word: in "foo  bar", 0 gives 5. From a blank, only the blanks are skipped.
int TextBox::WordRight(int pos) const {
  int n = Size();
  auto at = [&](int i) { return ClassOf(text_.At(i)); };
  if (pos >= n) return n;
  CharClass cls = at(pos);
  if (cls == kWord || cls == kPunct)
    while (pos < n && at(pos) == cls) ++pos;
  while (pos < n && (at(pos) == kSpace || at(pos) == kBreak)) ++pos;
  return pos;
}

void TextBox::SelectWordAt(int pos) {
  int line = LineOf(pos);
  int start = LineStart(line), end = LineEnd(line);
  if (pos >= end) pos = end - 1;  // past the line's end: its last word
  // Only an empty line gets here, as it has no last character to step back to; the caret goes to
  // its start with nothing selected.
  if (pos < start) {
    MoveCaret(start, false);
    return;
  }
  CharClass cls = ClassOf(text_.At(pos));
  // Grows both ways within the line: a double click on the "a" of "foo bar" selects 4 to 7 and
  // leaves the caret at 7.
  int a = pos, b = pos + 1;
  while (a > start && ClassOf(text_.At(a - 1)) == cls) --a;
  while (b < end && ClassOf(text_.At(b)) == cls) ++b;
  anchor_ = a;
  MoveCaret(b, true);
}

// Takes points outside the text area as well. A row above it gives a line before topLine_, so a
// drag past the edge makes the view follow; lines and columns are clamped to the text.
int TextBox::PosAt(int x, int y) const {
  Layout l = GetLayout();
  long long line = std::clamp<long long>(static_cast<long long>(topLine_) + (y - l.textY), 0, LineCount() - 1);
  if (Utf8()) return PosOfCell(static_cast<int>(line), leftCol_ + (x - l.textX));
  int start = LineStart(static_cast<int>(line));
  long long col = std::clamp<long long>(static_cast<long long>(leftCol_) + (x - l.textX), 0,
                                        LineEnd(static_cast<int>(line)) - start);
  return start + static_cast<int>(col);
}

// Input

// A character typed: it replaces the selection; Ctrl+A selects the whole text.
bool TextBox::TypeChar(const KeyEvent& k, int selStart, int selEnd) {
  if (k.Has(kCtrl)) {
    // Other Ctrl combinations are reported as not handled.
    if (std::tolower(k.ch) != 'a') return false;
    anchor_ = 0;
    desiredCol_ = -1;
    MoveCaret(Size(), true);
    return true;
  }
  if (k.cp != 0) {
    // A character with no byte of the code page: a UTF-8 text holds it, CP437 text cannot.
    if (!Utf8()) return false;
    std::string utf8;
    charset::cp437::AppendUtf8(utf8, k.cp);
    Edit(selStart, selEnd - selStart, utf8);
    return true;
  }
  if (k.ch < 0x20) return false;
  // A key gives the code page's byte for its character; a UTF-8 text holds the character.
  if (TextEncoding() == charset::Encoding::kUtf8 && k.ch >= 0x80) {
    Edit(selStart, selEnd - selStart, charset::cp437::ToUtf8(std::string(1, static_cast<char>(k.ch))));
  } else {
    Edit(selStart, selEnd - selStart, std::string(1, static_cast<char>(k.ch)));
  }
  return true;
}

bool TextBox::HandleKey(const KeyEvent& k) {
  if (k.Has(kAlt)) return false;
  bool shift = k.Has(kShift), ctrl = k.Has(kCtrl);
  int selStart = std::min(anchor_, caret_), selEnd = std::max(anchor_, caret_);
  bool hasSel = selStart != selEnd;
  // Every move except up and down by lines or pages forgets the wanted column; Shift keeps the
  // anchor and so extends the selection.
  auto across = [&](int pos) {
    desiredCol_ = -1;
    MoveCaret(pos, shift);
  };
  switch (k.key) {
    case Key::kChar: return TypeChar(k, selStart, selEnd);
    case Key::kEnter:
      // Plain Enter belongs to the form (the default button).
      if (!ctrl || !MultiLine()) return false;
      Edit(selStart, selEnd - selStart, "\r");
      return true;
    case Key::kBackspace:
      // With a selection both delete keys remove just that. At the very start or end of the text
      // the key does nothing but still counts as handled.
      if (hasSel)
        Edit(selStart, selEnd - selStart, "");
      else if (caret_ > 0)
        Edit(StepLeft(caret_), caret_ - StepLeft(caret_), "");
      return true;
    case Key::kDelete:
      if (hasSel)
        Edit(selStart, selEnd - selStart, "");
      else if (caret_ < Size())
        Edit(caret_, StepRight(caret_) - caret_, "");
      return true;
    case Key::kLeft:
      // A plain arrow on a selection drops it and goes to its edge, without a step beyond. With
      // Ctrl or Shift the move starts from the caret.
      if (hasSel && !shift && !ctrl)
        across(selStart);
      else
        across(ctrl ? WordLeft(caret_) : StepLeft(caret_));
      return true;
    case Key::kRight:
      if (hasSel && !shift && !ctrl)
        across(selEnd);
      else
        across(ctrl ? WordRight(caret_) : StepRight(caret_));
      return true;
    case Key::kHome: across(ctrl ? 0 : LineStart(LineOf(caret_))); return true;
    case Key::kEnd: across(ctrl ? Size() : LineEnd(LineOf(caret_))); return true;
    case Key::kUp:
    case Key::kDown:
      if (!MultiLine()) return false;
      MoveLines(k.key == Key::kUp ? -1 : 1, shift);
      return true;
    case Key::kPageUp:
    case Key::kPageDown: {
      if (!MultiLine()) return false;
      // At least one line, so the key still moves the caret when no row of text fits.
      int page = std::max(1, GetLayout().textH);
      if (k.key == Key::kPageUp) page = -page;
      // The view turns a page and the caret keeps its row in it.
      ScrollTo(topLine_ + page, leftCol_);
      MoveLines(page, shift);
      return true;
    }
    default: return false;
  }
}

bool TextBox::HandlePaste(std::string_view text) {
  const std::string held = PastedText(text, Utf8(), MultiLine());
  // When nothing of the paste can be kept, the selection stays; an empty edit would delete it.
  if (held.empty()) return true;
  const int selStart = std::min(anchor_, caret_), selEnd = std::max(anchor_, caret_);
  Edit(selStart, selEnd - selStart, held);
  return true;
}

// A press on a thumb sets dragBar_ and one in the text sets selecting_; the drags that follow go
// by these, wherever the pointer is, until a release clears both.
void TextBox::HandleMouse(const MouseEvent& m) {
  Layout l = GetLayout();
  if (m.action == MouseAction::kRelease) {
    selecting_ = false;
    dragBar_ = ThumbDrag::kNone;
    return;
  }
  if (m.action == MouseAction::kDrag) {
    if (dragBar_ == ThumbDrag::kVertical) {
      ScrollTo(static_cast<int>(ValueAtCell(m.y - l.vy, 0, MaxTop(), l.vlen)), leftCol_);
    } else if (dragBar_ == ThumbDrag::kHorizontal) {
      ScrollTo(topLine_, static_cast<int>(ValueAtCell(m.x - l.hx, 0, MaxLeft(), l.hlen)));
    } else if (selecting_) {
      // Beyond the edges the caret goes to lines or columns out of view, and the view follows it.
      desiredCol_ = -1;
      MoveCaret(PosAt(m.x, m.y), true);
    }
    return;
  }
  if (m.action != MouseAction::kPress || m.button != 1) return;
  if (l.vbar && l.vlen >= 2 && m.x == l.vx && m.y >= l.vy && m.y < l.vy + l.vlen) {
    int page = std::max(1, l.textH);
    // At a length of 2 there is no thumb to hit, though ThumbCell answers 1: TrackPartAt tests the
    // arrows first, and cell 1 is the forward arrow.
    switch (TrackPartAt(m.y - l.vy, l.vlen, ThumbCell(topLine_, 0, MaxTop(), l.vlen))) {
      case TrackPart::kBackArrow: ScrollTo(topLine_ - 1, leftCol_); break;
      case TrackPart::kForwardArrow: ScrollTo(topLine_ + 1, leftCol_); break;
      case TrackPart::kThumb: dragBar_ = ThumbDrag::kVertical; break;
      case TrackPart::kPageBack: ScrollTo(topLine_ - page, leftCol_); break;
      case TrackPart::kPageForward: ScrollTo(topLine_ + page, leftCol_); break;
    }
    return;
  }
  if (l.hbar && l.hlen >= 2 && m.y == l.hy && m.x >= l.hx && m.x < l.hx + l.hlen) {
    int page = std::max(1, l.textW);
    switch (TrackPartAt(m.x - l.hx, l.hlen, ThumbCell(leftCol_, 0, MaxLeft(), l.hlen))) {
      case TrackPart::kBackArrow: ScrollTo(topLine_, leftCol_ - 1); break;
      case TrackPart::kForwardArrow: ScrollTo(topLine_, leftCol_ + 1); break;
      case TrackPart::kThumb: dragBar_ = ThumbDrag::kHorizontal; break;
      case TrackPart::kPageBack: ScrollTo(topLine_, leftCol_ - page); break;
      case TrackPart::kPageForward: ScrollTo(topLine_, leftCol_ + page); break;
    }
    return;
  }
  if (m.x < l.textX || m.x >= l.textX + l.textW || m.y < l.textY || m.y >= l.textY + l.textH) return;
  desiredCol_ = -1;
  int pos = PosAt(m.x, m.y);
  // Returns before selecting_ is set, so moving the mouse after a double click does not change the
  // selected word.
  if (m.clicks == 2) {
    SelectWordAt(pos);
    return;
  }
  MoveCaret(pos, m.Has(kShift));
  selecting_ = true;
}

// Moves the view only; the caret stays and may go out of sight until the next move or edit brings
// it back. A single-line box leaves the wheel unhandled.
bool TextBox::HandleWheel(int steps, bool horizontal) {
  if (!MultiLine()) return false;
  if (horizontal)
    ScrollTo(topLine_, leftCol_ + steps);
  else
    ScrollTo(topLine_ + steps, leftCol_);
  return true;
}

}  // namespace ui
