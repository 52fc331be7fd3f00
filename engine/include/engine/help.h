// SPDX-License-Identifier: MIT
#pragma once
// The engine's operations: thin entry points, each a command of the viewer's controller
// (engine/help_controller.h), which works on the session (session/help_session.h), shows its
// failures in message boxes and its results through the view (engine/help_view.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/help_state.h"

namespace engine {

inline std::int32_t MaxInt(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
inline std::int32_t MinInt(std::int32_t a, std::int32_t b) { return a < b ? a : b; }

// Opens `fileName` (found in the current directory ignoring letter case, unless it is a path),
// indexes it and enables Contents and Search. Failures are shown in a message box; returns ok.
bool HelpRegister(HelpState& s, const std::string& fileName);
// Opens `path` exactly as it is (no lookup of the letter case), naming it `shownAs` in the
// messages; otherwise as HelpRegister.
bool HelpRegisterFile(HelpState& s, const std::string& path, const std::string& shownAs);

// Finds `topic` in the index, reads its lines, sets the scroll bars, caption, history and
// buttons and paints the first page.
void HelpShowTopic(HelpState& s, std::string_view topic);
// The same for the file's first topic, whatever its name (an empty one too).
void HelpShowFirstTopic(HelpState& s);

// Back to the previous topic: drops the topic on display from the history and shows the one
// before it. Nothing with fewer than two entries.
void HelpBack(HelpState& s);

// Forward again to the topic the last Back left; nothing when there is none (a newly shown topic
// empties the forward list).
void HelpForward(HelpState& s);
// When the help file changed since it was registered (its size, modification time or inode),
// registers it again and shows the topic on display anew where the user was (Contents when it is
// gone), painting once. HelpShowTopic and HelpBack do this first. A file that can no longer be
// read gives the memory message and closes the window: false then. Under watch it is left as
// HelpWatchReload leaves it, and the topic is not shown.
bool HelpReload(HelpState& s);
// The watched file (StartOptions::watch) has changed and settled: registered again as HelpReload
// does, at once. When the topic on display is gone, Contents comes and a message says so. A
// version that cannot be used (no topics, unreadable) leaves everything as it was and says why in
// the caption until a good version comes. Nothing when the window is not up.
void HelpWatchReload(HelpState& s);

// Paints the page from line `top` and column `col`, highlights the selected link, moves the
// scroll bars (without raising their Change handling) and shows the window. Nothing at all when
// `top` is past the last line.
void HelpPaintPage(HelpState& s, std::int32_t top, std::int32_t col);

// Colours, the button bar's layout and the closing flags in one call; colours outside 0–15 are
// left as they are.
void HelpSetOptions(HelpState& s, int pageBack, int pageFore, int dialogBack, int dialogFore, int barBack,
                    int linkColor, int flags);

// Lets the user pick any topic from the sorted list of all topics, and shows it.
void HelpSearch(HelpState& s);

// Find in the page. Each finds with the session (HelpSession::FindFrom, FindNext) on a page of
// `page`'s size (the find bar may cover a row of it) and paints the page once, with the matches
// marked; nothing is painted when nothing was found.
HelpSession::FindResult HelpFindInPage(HelpState& s, std::shared_ptr<const helpfile::TextPattern> pattern,
                                       std::int32_t fromLine, PageSize page);
HelpSession::FindResult HelpFindNext(HelpState& s, bool backward, PageSize page);
// No pattern any more: the marks go (one paint).
void HelpClearFind(HelpState& s);
// Shows `topic` with the match found in line `line` at `col` current and on the page, every
// match of `pattern` marked, as the search of all topics offers it.
void HelpShowFound(HelpState& s, std::string_view topic, std::shared_ptr<const helpfile::TextPattern> pattern,
                   std::int32_t line, std::int32_t col);

// Shuts the main window for good (its unloading closes the help file).
void HelpCloseWindow(HelpState& s);

// The start-up of both viewers: screen settings, registration, options, the first topic (the
// file and topic of HelpState::Start(), when given). Returns false when the help file could not
// be used (the program then ends).
bool HelpStartUp(HelpState& s);

}  // namespace engine
