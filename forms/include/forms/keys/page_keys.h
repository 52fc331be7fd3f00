// SPDX-License-Identifier: MIT
#pragma once
// The page's keys: one table from each key to the command it runs and the line that the key
// help window and --help show for it. The page's key handlers look their keys up here and run
// the command (main/page_commands.cpp); a new key is a new row.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

enum class PageCommand {
  kNextLink,
  kPreviousLink,
  kFollowLink,
  kScrollUp,
  kScrollDown,
  kScrollLeft,
  kScrollRight,
  kPageUp,
  kPageDown,
  kFirstColumn,
  kLastColumn,
  kFirstPage,
  kLastPage,
  kToggleWrap,  // lines longer than the page wrapped at its width, or not
  kFindInPage,
  kFindNext,
  kFindPrevious,
  kClearFind,  // the find's marks away; without marks, what Escape does in the window
  kFindAll,
  kPickTopic,   // the topic picker: a topic by its name, typed
  kToggleMark,  // the place (topic and top line) marked, or its mark taken away
  kBookmarks,   // the list of the places marked, to go back to one
  kContents,    // the button bar's commands, as a press of the button (visible and enabled)
  kSearch,
  kBack,
  kHistory,
  kCopy,
  kGoBack,  // Back and Forward whatever the button bar shows
  kGoForward,
  kClose,
  kKeyHelp,
};

// How a key reaches the page: as the character it types (the page's KeyPress), or as the key it
// is (KeyUp) with the shift bits (ui::ShiftBits) that tell it from another row.
struct PageKeyStroke {
  enum class Kind { kChar, kKey };
  Kind kind;
  int code;       // the character (ui::AsciiCode or printable), or the ui::KeyCode
  int shift = 0;  // the bits of `shiftMask` the key needs; the other bits do not matter
  int shiftMask = 0;
  bool anyCase = false;  // a letter, small or capital
};

struct PageKey {
  PageKeyStroke stroke;
  std::string_view name;  // as the key help, --help, the man pages and the README name it
  PageCommand command;
  // Its line in the key help; "" lists the key with the row before (Tab, Shift+Tab).
  std::string_view help;
};

// The table, in the order the key help lists it.
std::span<const PageKey> PageKeys();

// The row a character typed in the page runs, or nullptr.
const PageKey* PageKeyForChar(int ascii);
// The row a key released in the page (KeyUp: ui::KeyCode and ui::ShiftBits) runs, or nullptr.
const PageKey* PageKeyForKey(int keyCode, int shift);

// The key help's lines for the page: each row with a help line, with the names of the rows
// after it that have none ("Tab, Shift+Tab").
struct PageKeyLine {
  std::string keys;
  std::string help;
};
std::vector<PageKeyLine> PageKeyLines();

}  // namespace forms
