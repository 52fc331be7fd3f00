// SPDX-License-Identifier: MIT
#include "forms/keys/page_keys.h"

#include <array>
#include <cctype>

#include "ui/key_codes.h"

namespace forms {
namespace {

using Kind = PageKeyStroke::Kind;
using enum PageCommand;

// Holds the page's key table and answers three uses of it: a typed character looked up, a released
// key looked up with its shift bits, and the lines of the key help. Both lookups scan from the top
// and return the first row that fits, so rows sharing a code must differ in their shift bits. Row
// order also shapes the help, since a row without help text joins the line above it. The table is
// constant, so returned row pointers and the span stay valid while the program runs.
constexpr PageKeyStroke Char(int ascii) { return {Kind::kChar, ascii}; }
// The code must be given as a capital, because PageKeyForChar compares these rows with the typed
// character's capital form.
constexpr PageKeyStroke Letter(char capital) { return {Kind::kChar, capital, 0, 0, true}; }
// With the default mask of 0 the row fits whatever shift bits are down. Bits in `shift` that are
// not in `shiftMask` would make a row that can never match.
constexpr PageKeyStroke Key(int code, int shift = 0, int shiftMask = 0) { return {Kind::kKey, code, shift, shiftMask}; }

constexpr int kShift = ui::kShiftBit, kCtrl = ui::kCtrlBit, kAlt = ui::kAltBit;

// A new row with an empty help text must stand directly after the line it belongs to: moved
// elsewhere, its key would be listed under another action. A key with two meanings needs the same
// mask in both rows, as Left and Alt+Left both test the Alt bit.
constexpr std::array kPageKeys = {
    PageKey{Key(ui::kKeyTab, 0, kShift), "Tab", kNextLink, "select the next, the previous link"},
    PageKey{Key(ui::kKeyTab, kShift, kShift), "Shift+Tab", kPreviousLink, ""},
    PageKey{Char(ui::kAsciiEnter), "Enter", kFollowLink, "follow the selected link"},
    // Alt+Up and Alt+Down scroll too; Alt+Left and Alt+Right walk the history.
    PageKey{Key(ui::kKeyUp), "Up", kScrollUp, "scroll by a line"},
    PageKey{Key(ui::kKeyDown), "Down", kScrollDown, ""},
    // The keys of less and vi, on characters the page had no use for.
    PageKey{Char('k'), "k", kScrollUp, ""},
    PageKey{Char('j'), "j", kScrollDown, ""},
    PageKey{Key(ui::kKeyLeft, 0, kAlt), "Left", kScrollLeft, "scroll by a column"},
    PageKey{Key(ui::kKeyRight, 0, kAlt), "Right", kScrollRight, ""},
    PageKey{Key(ui::kKeyPageUp), "Page Up", kPageUp, "scroll by a page"},
    PageKey{Key(ui::kKeyPageDown), "Page Down", kPageDown, ""},
    PageKey{Char(' '), "Space", kPageDown, ""},
    PageKey{Key(ui::kKeyHome, 0, kCtrl), "Home", kFirstColumn, "first, last column"},
    PageKey{Key(ui::kKeyEnd, 0, kCtrl), "End", kLastColumn, ""},
    PageKey{Key(ui::kKeyHome, kCtrl, kCtrl), "Ctrl+Home", kFirstPage, "first, last page"},
    PageKey{Key(ui::kKeyEnd, kCtrl, kCtrl), "Ctrl+End", kLastPage, ""},
    PageKey{Char('g'), "g", kFirstPage, ""},
    PageKey{Char('G'), "G", kLastPage, ""},
    PageKey{Char('<'), "<", kFirstPage, ""},
    PageKey{Char('>'), ">", kLastPage, ""},
    PageKey{Char('w'), "w", kToggleWrap, "wrap long lines at the page's width, or not"},
    PageKey{Letter('C'), "C", kContents, "Contents"},
    PageKey{Letter('S'), "S", kSearch, "Search: pick any topic"},
    PageKey{Letter('B'), "B", kBack, "Back to the topic before (also b)"},
    PageKey{Key(ui::kKeyLeft, kAlt, kAlt), "Alt+Left", kGoBack, ""},
    PageKey{Key(ui::kKeyRight, kAlt, kAlt), "Alt+Right", kGoForward, "Forward again after Back"},
    PageKey{Letter('T'), "T", kHistory, "History: pick a topic seen"},
    PageKey{Letter('P'), "P", kCopy, "Copy the topic's text, or print it"},
    PageKey{Char('/'), "/", kFindInPage, "find in the page as you type"},
    PageKey{Char(ui::kAsciiCtrlF), "Ctrl+F", kFindInPage, ""},
    PageKey{Char('n'), "n", kFindNext, "the next match"},
    PageKey{Key(ui::kKeyF3, 0, kShift), "F3", kFindNext, ""},
    PageKey{Char('N'), "N", kFindPrevious, "the previous match"},
    PageKey{Key(ui::kKeyF3, kShift, kShift), "Shift+F3", kFindPrevious, ""},
    PageKey{Char(ui::kAsciiEscape), "Escape", kClearFind, "take the marks of the find away"},
    PageKey{Letter('F'), "F", kFindAll, "find in all topics"},
    PageKey{Char(':'), ":", kPickTopic, "go to a topic by typing its name"},
    PageKey{Char(ui::kAsciiCtrlG), "Ctrl+G", kPickTopic, ""},
    // As less marks a place and goes back to it.
    PageKey{Char('m'), "m", kToggleMark, "mark the place (again: take the mark away)"},
    PageKey{Char('\''), "'", kBookmarks, "Bookmarks: go back to a place marked"},
    PageKey{Char('q'), "q", kClose, "close the help window"},
    PageKey{Key(ui::kKeyF1), "F1", kKeyHelp, "this list of keys"},
    PageKey{Char('?'), "?", kKeyHelp, ""},
};

// PageKeyLines appends a row without help to the last line made, and for the first row there would
// be none.
static_assert(!kPageKeys.front().help.empty(), "the first row starts a line of the key help");

}  // namespace

std::span<const PageKey> PageKeys() { return kPageKeys; }

const PageKey* PageKeyForChar(int ascii) {
  // std::toupper is defined only for unsigned char values and EOF, so codes outside ASCII pass
  // through unchanged. They can still match a row exactly.
  const int capital = ascii >= 0 && ascii < 128 ? std::toupper(ascii) : ascii;
  for (const PageKey& k : kPageKeys) {
    if (k.stroke.kind != Kind::kChar) continue;
    // A typed 's' has the capital 'S' and so finds the Letter('S') row, while 'n' and 'N' are
    // plain Char rows and stay two commands.
    if (k.stroke.code == ascii || (k.stroke.anyCase && k.stroke.code == capital)) return &k;
  }
  return nullptr;
}

// Only the masked bits are compared. Alt+Shift+Left passes over the Left row, whose Alt bit must
// be clear, and runs Alt+Left, because neither row tests Shift. Ctrl+Tab likewise counts as Tab.
const PageKey* PageKeyForKey(int keyCode, int shift) {
  for (const PageKey& k : kPageKeys)
    if (k.stroke.kind == Kind::kKey && k.stroke.code == keyCode && (shift & k.stroke.shiftMask) == k.stroke.shift)
      return &k;
  return nullptr;
}

std::vector<PageKeyLine> PageKeyLines() {
  std::vector<PageKeyLine> lines;
  for (const PageKey& k : kPageKeys) {
    if (!k.help.empty()) {
      lines.push_back({std::string(k.name), std::string(k.help)});
    } else {
      // The rows Up, Down, k and j become one line, "Up, Down, k, j", with the help text of Up.
      lines.back().keys += ", ";
      lines.back().keys += k.name;
    }
  }
  return lines;
}

}  // namespace forms
