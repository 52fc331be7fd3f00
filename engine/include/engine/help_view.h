// SPDX-License-Identifier: MIT
#pragma once
// HelpView: puts a session's state into the main window's controls. Each operation pushes the
// finished state once and paints the page once at its end: the scroll bars' Change handling,
// which the pushing raises, comes back through HelpPaintPage while the push is under way and only
// moves the session's position (as the bar has moved), so that the one paint shows it.

#include <cstdint>
#include <string>

#include "engine/help_options.h"
#include "session/help_session.h"

namespace ui {
class PictureBox;
}  // namespace ui

namespace engine {

class HelpWindows;
struct ViewerTexts;

class HelpView {
 public:
  // `options` gives the link colour; it outlives the view.
  HelpView(HelpWindows& windows, const DisplayOptions& options) : windows_(windows), options_(options) {}

  HelpWindows& Windows() { return windows_; }

  // A topic the session has just read: the scroll bars' ranges, the caption, Back and History,
  // a minimized window restored, then its first page.
  void PresentTopic(HelpSession& session, const ViewerTexts& texts);
  // The topic on display read again from a changed file (HelpSession::Reload): as PresentTopic,
  // but at the position the session kept.
  void PresentReload(HelpSession& session, const ViewerTexts& texts);
  // A changed file that could not be registered again: the page stays, the caption says `why`
  // (PushTopic gives it back its own text with the next topic).
  void PresentNotReloaded(const HelpSession& session, const ViewerTexts& texts, const std::string& why);
  // The page at the session's position: the scroll bars follow, the window is shown, the page
  // painted.
  void PresentPage(HelpSession& session);
  // A registration: Contents and Search enabled. The first use of the window's controls loads it;
  // a window that was not loaded starts from a blank page.
  void PresentRegistration(HelpSession& session);

  // The rows at the foot of the page that a bar over it covers (the find bar's one, or none): the
  // page scrolls that much further, so that the topic's last lines can show above the bar.
  void SetCoveredRows(int rows) { coveredRows_ = rows; }
  // The vertical scroll bar's range for the topic's lines and the rows of text the page shows.
  void FitVerticalRange(const HelpSession& session);

  // A push is under way: a paint asked for now is the push's own, done at its end.
  bool Pushing() const { return depth_ > 0; }
  // How many times the page was painted since the view was made.
  std::int64_t PaintCount() const { return paints_; }

 private:
  template <typename Fn>
  void Push(HelpSession& session, Fn&& fn);
  void Paint(const HelpSession& session);
  // The find pattern's matches on the rows just painted, in their colours.
  void PaintMatches(const HelpSession& session, ui::PictureBox& page);
  // The page of a UTF-8 topic (help_view_cells.cpp): each row laid out into cells from the page's
  // first column, the selected link and the matches on the cells of their characters.
  void PaintCells(const HelpSession& session);
  // Page columns [from, to) (from 1) of line n, on row r of the page, in fore on back.
  void PaintCellRange(const HelpSession& session, ui::PictureBox& page, std::int32_t r, std::int32_t n,
                      std::int64_t from, std::int64_t to, int fore, int back);
  // A topic's scroll-bar ranges, caption, Back and History, and a minimized window restored.
  void PushTopic(HelpSession& session, const ViewerTexts& texts);

  HelpWindows& windows_;
  const DisplayOptions& options_;
  int depth_ = 0;
  int coveredRows_ = 0;
  std::int64_t paints_ = 0;
};

}  // namespace engine
