// SPDX-License-Identifier: MIT
// The text box as a user and a program meet it: lines, caret, editing, selection by keys and
// mouse, scrolling with the frame scroll bars, and a very large text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>

#include "controls_form.h"
#include "ui/cp437.h"

namespace ctltest {
namespace {

// Text rows of the multi-line box as they appear on the screen.
std::string TextRow(Program& p, int row, int width = kTextCols) { return p.d.Text(kTextX, kTextY + row, width, 1); }

std::string Pad(std::string s, int width = kTextCols) {
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

// "line 0" CR "line 1" CR ... "line n-1", no CR at the end.
std::string Numbered(int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += (i ? "\r" : "") + ("line " + std::to_string(i));
  return t;
}

struct Selection {
  int start = -1, length = -1;
  std::string text;
  friend bool operator==(const Selection&, const Selection&) = default;
};

std::ostream& operator<<(std::ostream& os, const Selection& s) {
  return os << "{" << s.start << ", " << s.length << ", \"" << charset::cp437::ToUtf8(s.text) << "\"}";
}

// The multi-line box's selection as the program reads it.
Selection Sel(Program& p) {
  return p.Get([&] {
    TextBox& t = *p.form->area;
    return Selection{t.SelStart(), t.SelLength(), t.SelText()};
  });
}

// How a program gives the box its text: copied into it (SetText), or as lines the box shares
// with their owner (ShareText), which it copies only where it is edited.
enum class Given { kCopied, kShared };
constexpr Given kBothWays[] = {Given::kCopied, Given::kShared};

const char* Name(Given given) { return given == Given::kCopied ? "copied" : "shared"; }

// `text` as shared lines: it must end with a CR and hold no LF, as a block of lines does.
SharedLines Shared(const std::string& text) {
  struct Block {
    std::string bytes;
    std::vector<std::uint64_t> starts{0};
  };
  auto block = std::make_shared<Block>();
  block->bytes = text;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r') block->starts.push_back(i + 1);
  SharedLines lines;
  lines.bytes = block->bytes;
  lines.starts = block->starts.data();
  lines.lines = block->starts.size() - 1;
  lines.owner = std::move(block);
  return lines;
}

void Give(TextBox& t, const std::string& text, Given given) {
  if (given == Given::kShared)
    t.ShareText(Shared(text));
  else
    t.SetText(text);
}

void Start(Program& p, std::string text, int selStart = 0, int selLength = 0, Given given = Given::kCopied) {
  p.Do([&] {
    TextBox& t = *p.form->area;
    Give(t, text, given);
    t.SetSelStart(selStart);
    t.SetSelLength(selLength);
    t.SetFocus();
  });
}

std::string AreaText(Program& p) {
  return p.Get([&] { return p.form->area->Text(); });
}

bool Selected(Program& p, int x, int y) {
  return p.d.At(x, y).bg == p.d.App().Setting(kSetSelectionBack) &&
         p.d.At(x, y).fg == p.d.App().Setting(kSetSelectionFore);
}

TEST(TextBoxScreen, EveryKindOfLineEndStartsADisplayedLine) {
  Program p;
  Start(p, "one\rtwo\r\nthree\nfour\n\rsix");
  const char* rows[] = {"one", "two", "three", "four", "", "six", ""};
  for (int r = 0; r < 7; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(TextRow(p, r), Pad(rows[r]));
  }
  EXPECT_EQ(p.d.Text(25, 2, 40, 1), "┌──────────────────────────────────────┐");
  EXPECT_EQ(p.d.At(25, 4).ch, 0xB3) << "left frame line";
}

TEST(TextBoxScreen, ASingleLineBoxShowsItsTextInOneRowAndScrollsToTheCaret) {
  Program p;
  EXPECT_EQ(p.d.Text(kLineX, kLineY, kLineWidth, 1), Pad("ready", kLineWidth)) << "design text";
  p.Do([&] {
    p.form->line->SetText("");
    p.form->line->SetFocus();
  });
  p.d.Type("abcdefghijklmnopqrstuvwxyz0123");
  EXPECT_EQ(p.d.Text(kLineX, kLineY, kLineWidth, 1), Pad("lmnopqrstuvwxyz0123", kLineWidth));
  EXPECT_EQ(p.d.Backend().CursorX(), kLineX + kLineWidth - 1);
  EXPECT_EQ(p.d.Backend().CursorY(), kLineY);
  p.d.PressKey(Key::kHome);
  EXPECT_EQ(p.d.Text(kLineX, kLineY, kLineWidth, 1), "abcdefghijklmnopqrst");
  EXPECT_EQ(p.d.Backend().CursorX(), kLineX);
  // A single-line box has no line breaks: Ctrl+Enter types nothing.
  p.d.PressKey(Key::kEnter, kCtrl);
  EXPECT_EQ(p.Get([&] { return p.form->line->Text(); }), "abcdefghijklmnopqrstuvwxyz0123");
}

TEST(TextBoxSelection, ShiftRightThreeTimesSelectsThreeCharacters) {
  Program p;
  Start(p, "abcdef");
  for (int i = 0; i < 3; ++i) p.d.PressKey(Key::kRight, kShift);
  EXPECT_EQ(Sel(p), (Selection{0, 3, "abc"}));
  for (int x = kTextX; x < kTextX + 3; ++x) EXPECT_TRUE(Selected(p, x, kTextY)) << x;
  EXPECT_FALSE(Selected(p, kTextX + 3, kTextY));
  EXPECT_EQ(p.d.At(kTextX + 3, kTextY).bg, kWhite);
  EXPECT_EQ(p.d.Backend().CursorX(), kTextX + 3) << "the caret is at the moving end";
  p.d.PressKey(Key::kLeft, kShift);
  EXPECT_EQ(Sel(p), (Selection{0, 2, "ab"}));
  p.d.PressKey(Key::kLeft);  // without Shift: the selection collapses to its start
  EXPECT_EQ(Sel(p), (Selection{0, 0, ""}));
}

struct KeySelCase {
  const char* what;
  std::string text;
  int start;
  std::vector<KeyEvent> keys;
  Selection expected;
};

KeyEvent K(Key k, std::uint8_t mods = kModNone) { return {k, 0, mods}; }

TEST(TextBoxSelection, CaretMovesAndShiftSelections) {
  const std::string three = "abcdef\rab\rabcdef";
  const KeySelCase cases[] = {
      {"Down keeps the column, clipped on a short line", three, 5, {K(Key::kDown)}, {9, 0, ""}},
      {"Down twice comes back to the wanted column", three, 5, {K(Key::kDown), K(Key::kDown)}, {15, 0, ""}},
      {"Down, Down, Up", three, 5, {K(Key::kDown), K(Key::kDown), K(Key::kUp)}, {9, 0, ""}},
      {"Shift+Down selects across the line break", three, 5, {K(Key::kDown, kShift)}, {5, 4, "f\rab"}},
      {"Up on the first line stays", three, 2, {K(Key::kUp)}, {2, 0, ""}},
      {"Home", "abc\rdef", 5, {K(Key::kHome)}, {4, 0, ""}},
      {"End", "abc\rdef", 5, {K(Key::kEnd)}, {7, 0, ""}},
      {"Shift+End", "abc\rdef", 5, {K(Key::kEnd, kShift)}, {5, 2, "ef"}},
      {"Shift+Home", "abc\rdef", 6, {K(Key::kHome, kShift)}, {4, 2, "de"}},
      {"Right over CR LF is one step", "ab\r\ncd", 2, {K(Key::kRight)}, {4, 0, ""}},
      {"Left over CR LF is one step", "ab\r\ncd", 4, {K(Key::kLeft)}, {2, 0, ""}},
      {"Shift+Right over CR LF selects both", "ab\r\ncd", 2, {K(Key::kRight, kShift)}, {2, 2, "\r\n"}},
      {"End stops before CR LF", "ab\r\ncd", 0, {K(Key::kEnd)}, {2, 0, ""}},
      {"Ctrl+Right", "one two  three", 0, {K(Key::kRight, kCtrl)}, {4, 0, ""}},
      {"Ctrl+Right twice", "one two  three", 0, {K(Key::kRight, kCtrl), K(Key::kRight, kCtrl)}, {9, 0, ""}},
      {"Ctrl+Right to the end", "one two  three", 9, {K(Key::kRight, kCtrl)}, {14, 0, ""}},
      {"Ctrl+Left", "one two  three", 14, {K(Key::kLeft, kCtrl)}, {9, 0, ""}},
      {"Ctrl+Left from inside a word", "one two  three", 6, {K(Key::kLeft, kCtrl)}, {4, 0, ""}},
      {"Ctrl+Left across a line break", "one\rtwo", 4, {K(Key::kLeft, kCtrl)}, {0, 0, ""}},
      {"Shift+Ctrl+Right", "one two", 0, {K(Key::kRight, kCtrl | kShift)}, {0, 4, "one "}},
      {"Ctrl+End", "ab\rcd\ref", 1, {K(Key::kEnd, kCtrl)}, {8, 0, ""}},
      {"Ctrl+Home", "ab\rcd\ref", 7, {K(Key::kHome, kCtrl)}, {0, 0, ""}},
      {"Shift+Ctrl+End", "ab\rcd", 1, {K(Key::kEnd, kCtrl | kShift)}, {1, 4, "b\rcd"}},
      {"Ctrl+A", "ab\rcd", 3, {KeyEvent{Key::kChar, 'a', kCtrl}}, {0, 5, "ab\rcd"}},
      {"Right past the end stays", "ab", 2, {K(Key::kRight)}, {2, 0, ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    Start(p, c.text, c.start);
    for (const auto& k : c.keys) p.d.Send(k);
    EXPECT_EQ(Sel(p), c.expected);
  }
}

TEST(TextBoxSelection, DraggingAcrossLinesSelectsTheLineBreakToo) {
  Program p;
  Start(p, "alpha\rbeta\rgamma");
  p.d.Drag(kTextX + 2, kTextY, kTextX + 3, kTextY + 1);
  EXPECT_EQ(Sel(p), (Selection{2, 7, "pha\rbet"}));
  EXPECT_TRUE(Selected(p, kTextX + 2, kTextY));
  EXPECT_TRUE(Selected(p, kTextX + 5, kTextY)) << "the selected line break shows after the line";
  EXPECT_FALSE(Selected(p, kTextX + 6, kTextY));
  EXPECT_TRUE(Selected(p, kTextX + 2, kTextY + 1));
  EXPECT_FALSE(Selected(p, kTextX + 3, kTextY + 1));
  // Dragging back above the start selects backwards from the same anchor.
  p.d.Drag(kTextX + 3, kTextY + 2, kTextX + 1, kTextY + 1);
  EXPECT_EQ(Sel(p), (Selection{7, 7, "eta\rgam"}));
}

TEST(TextBoxSelection, ShiftClickExtendsAndDoubleClickSelectsAWord) {
  Program p;
  Start(p, "hello brave world\rnext");
  p.d.Click(kTextX + 2, kTextY);
  p.d.Click(kTextX + 3, kTextY + 1, 1, kShift);
  EXPECT_EQ(Sel(p), (Selection{2, 19, "llo brave world\rnex"}));
  p.d.DoubleClick(kTextX + 8, kTextY);
  EXPECT_EQ(Sel(p), (Selection{6, 5, "brave"}));
  p.d.DoubleClick(kTextX + 30, kTextY);  // past the line's end: its last word
  EXPECT_EQ(Sel(p), (Selection{12, 5, "world"}));
}

TEST(TextBoxSelection, DraggingBelowTheBoxScrollsAndKeepsSelecting) {
  Program p;
  Start(p, Numbered(200));
  p.d.Drag(kTextX, kTextY, kTextX, kTextY + kTextRows + 4);
  Selection s = Sel(p);
  EXPECT_EQ(s.start, 0);
  EXPECT_GT(s.length, 0);
  EXPECT_EQ(s.text.back(), '\r') << "the caret went to the start of a line below";
  EXPECT_NE(TextRow(p, 0), Pad("line 0")) << "the view scrolled";
  EXPECT_EQ(p.d.Backend().CursorY(), kTextY + kTextRows - 1) << "the caret is on the bottom row";
  EXPECT_TRUE(Selected(p, kTextX, kTextY + kTextRows - 2));
}

struct EditCase {
  const char* what;
  std::string text;
  int start, length;
  std::vector<KeyEvent> keys;
  std::string result;
  int caret;
};

TEST(TextBoxEditing, TypingBackspaceDeleteAndCtrlEnter) {
  auto ch = [](char c) { return KeyEvent{Key::kChar, static_cast<std::uint8_t>(c), kModNone}; };
  const EditCase cases[] = {
      {"typing inserts at the caret", "abc", 1, 0, {ch('X'), ch('Y')}, "aXYbc", 3},
      {"typing replaces the selection", "abcdef", 1, 3, {ch('X'), ch('Y')}, "aXYef", 3},
      {"CP437 bytes type as themselves", "ab", 2, 0, {ch('\x82'), ch('\xDB')}, "ab\x82\xDB", 4},
      {"Backspace", "abc", 3, 0, {K(Key::kBackspace)}, "ab", 2},
      {"Backspace at the start", "abc", 0, 0, {K(Key::kBackspace)}, "abc", 0},
      {"Backspace joins lines over CR LF", "ab\r\ncd", 4, 0, {K(Key::kBackspace)}, "abcd", 2},
      {"Backspace over a bare CR", "ab\rcd", 3, 0, {K(Key::kBackspace)}, "abcd", 2},
      {"Backspace removes the selection", "abcdef", 1, 3, {K(Key::kBackspace)}, "aef", 1},
      {"Delete", "abc", 1, 0, {K(Key::kDelete)}, "ac", 1},
      {"Delete at the end", "abc", 3, 0, {K(Key::kDelete)}, "abc", 3},
      {"Delete joins lines over CR LF", "ab\r\ncd", 2, 0, {K(Key::kDelete)}, "abcd", 2},
      {"Delete over a bare LF", "ab\ncd", 2, 0, {K(Key::kDelete)}, "abcd", 2},
      {"Delete removes the selection", "abcdef", 1, 3, {K(Key::kDelete)}, "aef", 1},
      {"Ctrl+Enter breaks the line with a CR", "ab", 1, 0, {K(Key::kEnter, kCtrl)}, "a\rb", 2},
      {"Ctrl+Enter replaces the selection", "abcd", 1, 2, {K(Key::kEnter, kCtrl)}, "a\rd", 2},
      {"typing after a CR before an LF", "a\rb", 2, 0, {ch('\n')}, "a\rb", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    Start(p, c.text, c.start, c.length);
    for (const auto& k : c.keys) p.d.Send(k);
    EXPECT_EQ(AreaText(p), c.result);
    EXPECT_EQ(Sel(p), (Selection{c.caret, 0, ""}));
  }
}

TEST(TextBoxEditing, LinesFollowEditsThatMakeOrBreakLineEnds) {
  Program p;
  Start(p, "ab\rcd\ref", 3);
  p.d.PressKey(Key::kBackspace);  // ab|cd ef: two lines
  EXPECT_EQ(TextRow(p, 0), Pad("abcd"));
  EXPECT_EQ(TextRow(p, 1), Pad("ef"));
  EXPECT_EQ(TextRow(p, 2), Pad(""));
  p.d.PressKey(Key::kEnter, kCtrl);
  EXPECT_EQ(TextRow(p, 0), Pad("ab"));
  EXPECT_EQ(TextRow(p, 1), Pad("cd"));
  // A program-put LF right after that CR makes one CR LF line end, not two.
  p.Do([&] { p.form->area->SetSelText("\n"); });
  EXPECT_EQ(AreaText(p), "ab\r\ncd\ref");
  EXPECT_EQ(TextRow(p, 1), Pad("cd"));
  EXPECT_EQ(TextRow(p, 2), Pad("ef"));
  p.d.PressKey(Key::kBackspace);  // removes the whole CR LF
  EXPECT_EQ(AreaText(p), "abcd\ref");
  EXPECT_EQ(TextRow(p, 0), Pad("abcd"));
  EXPECT_EQ(TextRow(p, 1), Pad("ef"));
  // Taking out the character between a CR and an LF joins them into one line end.
  p.Do([&] {
    p.form->area->SetText("a\rX\nb");
    p.form->area->SetSelStart(2);
    p.form->area->SetSelLength(1);
    p.form->area->SetSelText("");
  });
  EXPECT_EQ(TextRow(p, 0), Pad("a"));
  EXPECT_EQ(TextRow(p, 1), Pad("b"));
  EXPECT_EQ(TextRow(p, 2), Pad(""));
}

// Lines as a reader splits them: at CR LF, a bare CR or a bare LF. Returns each line's start.
std::vector<std::pair<int, std::string>> SplitLines(const std::string& t) {
  std::vector<std::pair<int, std::string>> lines{{0, ""}};
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
      lines.push_back({static_cast<int>(i) + 1, ""});
    } else {
      lines.back().second += t[i];
    }
  }
  return lines;
}

TEST(TextBoxEditing, RandomEditsKeepTheLinesAndTheCaretWhereAReaderSeesThem) {
  // From an empty text, and from shared lines, which the edits cut up and join at random places.
  struct Case {
    Given given;
    std::string start;
  };
  const Case cases[] = {{Given::kCopied, ""}, {Given::kShared, "ab\r\rba\rb\ra\r"}, {Given::kShared, "\r\r\r\r\r\r\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.given)) + " \"" + charset::cp437::ToUtf8(c.start) + "\"");
    Program p;
    Start(p, c.start, 0, 0, c.given);
    std::mt19937 rng(11);
    const char alphabet[] = {'a', 'b', '\r', '\n'};
    std::string model = c.start;
    for (int step = 0; step < 300; ++step) {
      int pos = static_cast<int>(rng() % (model.size() + 1));
      int len = static_cast<int>(rng() % (model.size() - static_cast<size_t>(pos) + 1) % 4);
      std::string with;
      for (int n = static_cast<int>(rng() % 4); n > 0; --n) with += alphabet[rng() % 4];
      std::string next = model;
      next.replace(static_cast<size_t>(pos), static_cast<size_t>(len), with);
      if (next.size() > 30 || SplitLines(next).size() > static_cast<size_t>(kTextRows)) continue;
      model = next;
      SCOPED_TRACE("step " + std::to_string(step) + ": text now \"" + charset::cp437::ToUtf8(model) + "\"");
      p.Do([&] {
        TextBox& t = *p.form->area;
        t.SetSelStart(pos);
        t.SetSelLength(len);
        t.SetSelText(with);
      });
      auto lines = SplitLines(model);
      for (int r = 0; r < kTextRows; ++r) {
        std::string want = r < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(r)].second : "";
        ASSERT_EQ(TextRow(p, r), Pad(charset::cp437::ToUtf8(want))) << "row " << r;
      }
      int caret = pos + static_cast<int>(with.size());
      int line = 0;
      while (line + 1 < static_cast<int>(lines.size()) && lines[static_cast<size_t>(line) + 1].first <= caret) ++line;
      ASSERT_EQ(p.d.Backend().CursorY(), kTextY + line);
      ASSERT_EQ(p.d.Backend().CursorX(), kTextX + caret - lines[static_cast<size_t>(line)].first);
    }
    EXPECT_EQ(AreaText(p), model);
  }
}

// Edits scattered over a text much taller than the box, each far from the one before: after each,
// the caret's line is on the screen as the text now holds it, and at the end the text is the one
// edited and the view scrolls sideways exactly as far as the longest line left needs.
void EditsAllOverATallText(Given given) {
  Program p;
  std::string model;
  for (int i = 0; i < 400; ++i) model += (i ? "\r" : "") + std::string(static_cast<size_t>(i % 7 + 1), 'a');
  model += "\r" + std::string(120, 'w');  // the longest line, cut down below
  // Shared lines each end with a CR: the random edits then fall elsewhere, and they are drawn
  // from another seed that leaves the long line whole.
  if (given == Given::kShared) model += "\r";
  Start(p, model, 0, 0, given);
  std::mt19937 rng(given == Given::kShared ? 6 : 5);
  const char alphabet[] = {'b', 'c', '\r', '\n'};
  for (int step = 0; step < 200; ++step) {
    int pos = static_cast<int>(rng() % (model.size() + 1));
    int len = static_cast<int>(rng() % (model.size() - static_cast<size_t>(pos) + 1) % 3);
    std::string with;
    for (int n = static_cast<int>(rng() % 3); n > 0; --n) with += alphabet[rng() % 4];
    if (step % 10 == 0) {  // the long line loses a character at a time
      pos = static_cast<int>(model.rfind('w'));
      len = 1, with.clear();
    }
    model.replace(static_cast<size_t>(pos), static_cast<size_t>(len), with);
    SCOPED_TRACE("step " + std::to_string(step));
    p.Do([&] {
      TextBox& t = *p.form->area;
      t.SetSelStart(pos);
      t.SetSelLength(len);
      t.SetSelText(with);
    });
    int caret = pos + static_cast<int>(with.size());
    auto lines = SplitLines(model);
    size_t line = 0;
    while (line + 1 < lines.size() && lines[line + 1].first <= caret) ++line;
    ASSERT_EQ(Sel(p).start, caret);
    int row = p.d.Backend().CursorY() - kTextY;
    ASSERT_GE(row, 0);
    // The view may stand scrolled sideways: the columns left of it are those before the caret's cell.
    int left = caret - lines[line].first - (p.d.Backend().CursorX() - kTextX);
    ASSERT_GE(left, 0);
    ASSERT_LE(static_cast<size_t>(left), lines[line].second.size());
    ASSERT_EQ(TextRow(p, row),
              Pad(charset::cp437::ToUtf8(lines[line].second.substr(static_cast<size_t>(left), kTextCols))));
  }
  EXPECT_EQ(AreaText(p), model);
  auto lines = SplitLines(model);
  auto longest =
      std::max_element(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.second.size() < b.second.size(); });
  ASSERT_GT(longest->second.size(), static_cast<size_t>(kTextCols)) << "the case needs a line wider than the box";
  p.Do([&] { p.form->area->SetSelStart(longest->first); });
  int row = p.d.Backend().CursorY() - kTextY;  // before the view leaves the caret behind
  for (int k = 0; k < 100; ++k) p.d.Wheel(kTextX + 5, kTextY + 5, true, kShift);
  // One column past the longest line's end is the farthest the view goes.
  std::string shown = TextRow(p, row);
  EXPECT_EQ(shown.back(), ' ');
  EXPECT_NE(shown[shown.size() - 2], ' ') << "the view went further right than the longest line: \"" << shown << "\"";
}

TEST(TextBoxEditing, EditsAllOverATallTextKeepEveryLineAndTheLongestLine) {
  for (Given given : kBothWays) {
    SCOPED_TRACE(Name(given));
    EditsAllOverATallText(given);
  }
}

// Every edit of a short shared text, then every line end put in or character taken out after
// it: the box shows what a box given a copy shows, caret included, and holds the same text. The
// edits put LFs after CRs at the edges of what they copy, and take out characters between them.
TEST(TextBoxEditing, EveryEditOfASharedTextShowsWhatTheSameEditOfACopyShows) {
  const std::string text = "ab\rcd\r\ref\r";
  const char* const withs[] = {"", "x", "\n", "\r", "\r\n", "\nx", "x\r"};
  Program copied, shared;
  auto edit = [](Program& p, int pos, int len, std::string_view with) {
    p.Do([&] {
      TextBox& t = *p.form->area;
      t.SetSelStart(pos);
      t.SetSelLength(len);
      t.SetSelText(with);
    });
  };
  auto same = [&] {
    return shared.d.Text(kTextX, kTextY, kTextCols, kTextRows) == copied.d.Text(kTextX, kTextY, kTextCols, kTextRows) &&
           shared.d.Backend().CursorX() == copied.d.Backend().CursorX() &&
           shared.d.Backend().CursorY() == copied.d.Backend().CursorY() && AreaText(shared) == AreaText(copied);
  };
  const int size = static_cast<int>(text.size());
  int cases = 0;
  for (int pos = 0; pos <= size; ++pos) {
    for (int len = 0; len <= std::min(3, size - pos); ++len) {
      for (const char* with : withs) {
        for (int second = -1; second < 2 * (size + 4); ++second) {
          Start(copied, text, 0, 0, Given::kCopied);
          Start(shared, text, 0, 0, Given::kShared);
          edit(copied, pos, len, with);
          edit(shared, pos, len, with);
          // Then none, or a line end put in or a character taken out at each place.
          const int at = second / 2;
          if (second >= 0 && at <= static_cast<int>(AreaText(copied).size())) {
            edit(copied, at, second % 2, second % 2 ? "" : "\n");
            edit(shared, at, second % 2, second % 2 ? "" : "\n");
          }
          ++cases;
          ASSERT_TRUE(same()) << "edit (" << pos << ", " << len << ", \"" << charset::cp437::ToUtf8(with)
                              << "\"), then " << second << ": the shared box shows\n"
                              << shared.d.Text(kTextX, kTextY, kTextCols, kTextRows) << "\nand the copied one\n"
                              << copied.d.Text(kTextX, kTextY, kTextCols, kTextRows);
        }
      }
    }
  }
  EXPECT_GT(cases, 1000);
}

// The same keys to a box given its text as shared lines and to one given a copy: after each key
// both boxes look the same (text, caret, selection, bars) and hold the same text, while edits cut
// the shared lines up, join edited lines to lines still shared, and select across both.
TEST(TextBoxEditing, ASharedTextAnswersEveryKeyAsACopiedTextDoes) {
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += std::string(static_cast<size_t>(i * 7 % 45), static_cast<char>('a' + i % 26)) + "\r";
  Program copied, shared;
  Start(copied, text, 0, 0, Given::kCopied);
  Start(shared, text, 0, 0, Given::kShared);
  struct Press {
    Key key;
    std::uint8_t mods;
    char ch;
  };
  const Press presses[] = {{Key::kDown, kModNone, 0},   {Key::kDown, kModNone, 0},     {Key::kUp, kModNone, 0},
                           {Key::kRight, kModNone, 0},  {Key::kLeft, kModNone, 0},     {Key::kEnd, kModNone, 0},
                           {Key::kHome, kModNone, 0},   {Key::kPageDown, kModNone, 0}, {Key::kPageUp, kModNone, 0},
                           {Key::kChar, kModNone, 'x'}, {Key::kChar, kModNone, 'y'},   {Key::kBackspace, kModNone, 0},
                           {Key::kDelete, kModNone, 0}, {Key::kEnter, kCtrl, 0},       {Key::kDown, kShift, 0},
                           {Key::kRight, kShift, 0},    {Key::kUp, kShift, 0},         {Key::kEnd, kCtrl | kShift, 0},
                           {Key::kHome, kCtrl, 0},      {Key::kRight, kCtrl, 0},       {Key::kPageDown, kShift, 0}};
  std::mt19937 rng(3);
  const int rows = kTextRows + 2, cols = kTextCols + 2;  // the frame with the bars on it
  for (int step = 0; step < 1500; ++step) {
    const Press& k = step == 1400 ? Press{Key::kChar, kCtrl, 'a'} : presses[rng() % std::size(presses)];
    for (Program* p : {&copied, &shared}) {
      if (k.key == Key::kChar)
        p->d.Char(k.ch, k.mods);
      else
        p->d.PressKey(k.key, k.mods);
    }
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(shared.d.Text(kTextX - 1, kTextY - 1, cols, rows), copied.d.Text(kTextX - 1, kTextY - 1, cols, rows));
    ASSERT_EQ(Sel(shared), Sel(copied));
    ASSERT_EQ(shared.d.Backend().CursorX(), copied.d.Backend().CursorX());
    ASSERT_EQ(shared.d.Backend().CursorY(), copied.d.Backend().CursorY());
  }
  EXPECT_EQ(AreaText(shared), AreaText(copied));
  EXPECT_NE(AreaText(shared), text) << "the keys edited nothing";
}

TEST(TextBoxEditing, PlainEnterPressesTheDefaultButton) {
  Program p;
  Start(p, "ab", 1);
  p.d.PressKey(Key::kEnter);
  EXPECT_EQ(AreaText(p), "ab");
  EXPECT_EQ(p.Get([&] { return p.form->okClicks; }), 1);
  p.d.PressKey(Key::kTab);
  EXPECT_EQ(AreaText(p), "ab");
  EXPECT_TRUE(p.Get([&] { return p.form->ActiveControl() == p.form->line; }));
}

TEST(TextBoxProgram, SelStartSelLengthAndSelTextAsAProgramUsesThem) {
  Program p;
  std::vector<Selection> seen;
  std::string text;
  p.Do([&] {
    TextBox& t = *p.form->area;
    auto note = [&] { seen.push_back({t.SelStart(), t.SelLength(), t.SelText()}); };
    t.SetText("hello world");
    note();
    t.SetSelStart(-3);
    note();
    t.SetSelStart(99);
    note();
    t.SetSelStart(6);
    t.SetSelLength(99);
    note();
    t.SetSelLength(-1);
    note();
    t.SetSelLength(5);
    t.SetSelText("there");
    note();
    t.SetSelStart(5);
    t.SetSelText(",");
    note();
    t.SetSelStart(0);
    t.SetSelLength(t.Text().size());
    note();
    text = t.Text();
  });
  const std::vector<Selection> expected = {{0, 0, ""}, {0, 0, ""},  {11, 0, ""}, {6, 5, "world"},
                                           {6, 0, ""}, {11, 0, ""}, {6, 0, ""},  {0, 12, "hello, there"}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(text, "hello, there");
}

TEST(TextBoxProgram, SetTextEmptiesTheSelectionAndShowsTheTop) {
  Program p;
  Start(p, Numbered(100));
  p.d.PressKey(Key::kEnd, kCtrl | kShift);
  p.Do([&] { p.form->area->SetText("fresh\rtext"); });
  EXPECT_EQ(Sel(p), (Selection{0, 0, ""}));
  EXPECT_EQ(TextRow(p, 0), Pad("fresh"));
  EXPECT_EQ(TextRow(p, 1), Pad("text"));
  EXPECT_EQ(p.d.Backend().CursorX(), kTextX);
  EXPECT_EQ(p.d.Backend().CursorY(), kTextY);
}

TEST(TextBoxProgram, ChangeIsRaisedWhenTheTextChanges) {
  Program p;
  auto changes = [&] { return p.Get([&] { return p.form->areaChanges; }); };
  p.Do([&] {
    p.form->area->SetText("abc");
    p.form->area->SetFocus();
  });
  EXPECT_EQ(changes(), 1);
  p.Do([&] { p.form->area->SetText("abc"); });
  EXPECT_EQ(changes(), 1) << "the same text again";
  p.d.Char('x');
  EXPECT_EQ(changes(), 2);
  p.d.PressKey(Key::kLeft);
  p.d.PressKey(Key::kRight, kShift);
  EXPECT_EQ(changes(), 2) << "moving the caret and selecting change nothing";
  p.d.PressKey(Key::kDelete);
  EXPECT_EQ(changes(), 3);
  p.d.PressKey(Key::kEnd);
  p.d.PressKey(Key::kDelete);  // at the end: nothing to delete
  EXPECT_EQ(changes(), 3);
  p.Do([&] { p.form->area->SetSelText("yz"); });
  EXPECT_EQ(changes(), 4);
}

TEST(TextBoxProgram, EveryLoadStartsFromTheDesignText) {
  Program p;
  auto after = p.Get([&] {
    p.form->line->SetText("changed");
    p.form->line->SetSelStart(2);
    p.form->line->SetSelLength(3);
    p.form->area->SetText("gone");
    p.form->Unload();
    return std::make_pair(p.form->line->Text() + "|" + p.form->area->Text(), p.form->line->SelLength());
  });
  EXPECT_EQ(after.first, "ready|");
  EXPECT_EQ(after.second, 0);
}

int VThumbRow(Program& p) {
  for (int y = kTextY; y < kTextY + kTextRows; ++y)
    if (p.d.At(kVBarX, y).ch == 0xDB) return y;
  return -1;
}

int HThumbCol(Program& p) {
  for (int x = kTextX; x < kTextX + kTextCols; ++x)
    if (p.d.At(x, kHBarY).ch == 0xDB) return x;
  return -1;
}

TEST(TextBoxScrolling, CtrlEndBringsTheLastLineIntoViewWithTheCaret) {
  Program p;
  Start(p, Numbered(200));
  p.d.PressKey(Key::kEnd, kCtrl);
  EXPECT_EQ(TextRow(p, kTextRows - 1), Pad("line 199"));
  EXPECT_EQ(TextRow(p, 0), Pad("line 190"));
  EXPECT_EQ(p.d.Backend().CursorX(), kTextX + 8);
  EXPECT_EQ(p.d.Backend().CursorY(), kTextY + kTextRows - 1);
  p.d.PressKey(Key::kPageUp);
  EXPECT_EQ(TextRow(p, 0), Pad("line 180"));
  EXPECT_EQ(p.d.Backend().CursorY(), kTextY + kTextRows - 1) << "the caret keeps its row";
  EXPECT_EQ(Sel(p).start, static_cast<int>(Numbered(189).size()) + 1 + 8);
  p.d.PressKey(Key::kHome, kCtrl);
  EXPECT_EQ(TextRow(p, 0), Pad("line 0"));
  EXPECT_EQ(p.d.Backend().CursorY(), kTextY);
}

TEST(TextBoxScrolling, ScrollBarsLieOnTheFrameLinesAndFollowTheView) {
  Program p;
  std::string text = Numbered(200);
  text.replace(0, 6, std::string(100, 'w') + "END");  // a first line longer than the box
  Start(p, text);
  // Vertical on the right frame line, horizontal on the bottom one, between the corners.
  EXPECT_EQ(p.d.At(kVBarX, kTextY - 1).ch, 0xBF);  // ┐
  EXPECT_EQ(p.d.At(kVBarX, kTextY).ch, 0x1E);
  EXPECT_EQ(p.d.At(kVBarX, kTextY + kTextRows - 1).ch, 0x1F);
  EXPECT_EQ(p.d.At(kVBarX, kTextY + 3).ch, 0xB0);
  EXPECT_EQ(p.d.At(kVBarX, kHBarY).ch, 0xD9);      // ┘
  EXPECT_EQ(p.d.At(kTextX - 1, kHBarY).ch, 0xC0);  // └
  EXPECT_EQ(p.d.At(kTextX, kHBarY).ch, 0x11);
  EXPECT_EQ(p.d.At(kTextX + kTextCols - 1, kHBarY).ch, 0x10);
  EXPECT_EQ(VThumbRow(p), kTextY + 1);
  EXPECT_EQ(HThumbCol(p), kTextX + 1);

  p.d.Click(kVBarX, kTextY + kTextRows - 1);  // ▼: one line
  EXPECT_EQ(TextRow(p, 0), Pad("line 1"));
  p.d.Click(kVBarX, kTextY + kTextRows - 2);  // the track: a page
  EXPECT_EQ(TextRow(p, 0), Pad("line 11"));
  p.d.Click(kVBarX, kTextY);  // ▲
  EXPECT_EQ(TextRow(p, 0), Pad("line 10"));
  p.d.Drag(kVBarX, VThumbRow(p), kVBarX, kTextY + kTextRows - 2);  // thumb to the bottom
  EXPECT_EQ(TextRow(p, kTextRows - 1), Pad("line 199"));
  EXPECT_EQ(VThumbRow(p), kTextY + kTextRows - 2);
  EXPECT_EQ(Sel(p).start, 0) << "the bars move the view, not the caret";

  p.d.PressKey(Key::kHome, kCtrl);
  p.d.Click(kTextX + kTextCols - 1, kHBarY);  // ►: one column
  EXPECT_EQ(TextRow(p, 0), std::string(kTextCols, 'w'));
  EXPECT_EQ(TextRow(p, 1), Pad("ine 1"));
  p.d.Drag(HThumbCol(p), kHBarY, kTextX + kTextCols - 2, kHBarY);  // thumb to the right end
  EXPECT_EQ(TextRow(p, 0), std::string(kTextCols - 4, 'w') + "END ");
  EXPECT_EQ(HThumbCol(p), kTextX + kTextCols - 2);
}

TEST(TextBoxScrolling, TheWheelScrollsLinesAndWithShiftColumns) {
  Program p;
  std::string text = Numbered(50);
  text.insert(0, "0123456789012345678901234567890123456789");
  Start(p, text);
  p.d.Wheel(kTextX + 5, kTextY + 5, true);
  EXPECT_EQ(TextRow(p, 0), Pad("line 3"));
  p.d.Wheel(kTextX + 5, kTextY + 5, true);
  p.d.Wheel(kTextX + 5, kTextY + 5, false);
  EXPECT_EQ(TextRow(p, 0), Pad("line 3"));
  p.d.Wheel(kTextX + 5, kTextY + 5, false);
  p.d.Wheel(kTextX + 5, kTextY + 5, false);
  EXPECT_EQ(TextRow(p, 0), "01234567890123456789012345678901234567");
  p.d.Wheel(kTextX + 5, kTextY + 5, true, kShift);
  EXPECT_EQ(TextRow(p, 0), "3456789012345678901234567890123456789l");
  EXPECT_EQ(TextRow(p, 1), Pad("e 1"));
  EXPECT_EQ(Sel(p).start, 0);
}

TEST(TextBoxScrolling, TheCaretPullsTheViewSideways) {
  Program p;
  Start(p, std::string(60, 'a') + "\rshort");
  p.d.PressKey(Key::kEnd);
  EXPECT_EQ(p.d.Backend().CursorX(), kTextX + kTextCols - 1);
  EXPECT_EQ(TextRow(p, 0), Pad(std::string(kTextCols - 1, 'a')));
  p.d.PressKey(Key::kDown);  // column 5 of "short": back to the left
  EXPECT_EQ(TextRow(p, 1), Pad("short"));
  EXPECT_EQ(p.d.Backend().CursorX(), kTextX + 5);
}

void AMillionLines(Given given) {
  Program p;
  constexpr int kLines = 1000000;
  std::string text;
  text.reserve(static_cast<size_t>(kLines) * 63);
  char buf[64];
  for (int i = 0; i < kLines; ++i) {
    std::snprintf(buf, sizeof buf, "Line %07d of a long topic, with a few more words to fill it", i);
    text += buf;
    text += '\r';
  }
  const int size = static_cast<int>(text.size());
  p.Do([&] {
    Give(*p.form->area, text, given);
    p.form->area->SetFocus();
  });
  EXPECT_EQ(TextRow(p, 0, 12), "Line 0000000");
  p.d.PressKey(Key::kEnd, kCtrl);
  EXPECT_EQ(Sel(p).start, size);
  // The text ends with a CR, so the last line is the empty one after it.
  EXPECT_EQ(TextRow(p, kTextRows - 1), Pad(""));
  EXPECT_EQ(TextRow(p, kTextRows - 2, 12), "Line 0999999");
  EXPECT_EQ(VThumbRow(p), kTextY + kTextRows - 2);
  p.d.PressKey(Key::kUp);
  p.d.PressKey(Key::kEnd);
  p.d.Type("!");
  EXPECT_EQ(p.d.Text(kTextX + kTextCols - 4, kTextY + kTextRows - 2, 4, 1), "it! ");
  p.d.PressKey(Key::kPageUp);
  p.d.PressKey(Key::kHome);
  EXPECT_EQ(TextRow(p, kTextRows - 2, 12), "Line 0999989");
  EXPECT_EQ(Sel(p).start, (kLines - 11) * 63);
  p.d.PressKey(Key::kHome, kCtrl);
  EXPECT_EQ(TextRow(p, 0, 12), "Line 0000000");
  auto tail = p.Get([&] {
    TextBox& t = *p.form->area;
    t.SetSelStart(size - 2);
    t.SetSelLength(10);
    return t.SelText();
  });
  EXPECT_EQ(tail, "t!\r") << "the edit is in the text, at its place";
}

TEST(TextBoxLargeText, AMillionLinesScrollAndEditAtTheEnd) {
  for (Given given : kBothWays) {
    SCOPED_TRACE(Name(given));
    AMillionLines(given);
  }
}

}  // namespace
}  // namespace ctltest
