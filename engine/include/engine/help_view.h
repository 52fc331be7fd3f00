// SPDX-License-Identifier: MIT
#pragma once
// HelpView: puts a session's finished state into the main window's controls and paints the page
// once. It sets the scroll bars' values and ranges without raising their Change handling
// (ScrollBar::Mirror): the handlers are for the user's moves of a bar, which the controller
// (engine/help_controller.h) takes as scroll commands.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/help_options.h"
#include "session/help_session.h"

namespace ui {
class PictureBox;
struct Cell;
}  // namespace ui

namespace engine {

class HelpWindows;
struct ViewerTexts;

class HelpView {
 public:
  // `options` gives the link colour; it outlives the view.
  HelpView(HelpWindows& windows, const DisplayOptions& options) : windows_(windows), options_(options) {}

  HelpWindows& Windows() { return windows_; }

  // The topic the session has on display, newly read or read again from a changed file: the
  // scroll bars' ranges and values, the caption, Back and History, a minimized window restored,
  // then the page at the session's position.
  void PresentTopic(const HelpSession& session, const ViewerTexts& texts);
  // A changed file that could not be registered again: the page stays, the caption says `why`
  // (PresentTopic gives it back its own text with the next topic).
  void PresentNotReloaded(const HelpSession& session, const ViewerTexts& texts, const std::string& why);
  // The page at the session's position: the scroll bars follow, the window is shown, the page
  // painted.
  void PresentPage(const HelpSession& session);
  // A registration: Contents and Search enabled. The first use of the window's controls loads it.
  void PresentRegistration();

  // The rows at the foot of the page that a bar over it covers (the find bar's one, or none): the
  // page scrolls that much further, so that the topic's last lines can show above the bar.
  void SetCoveredRows(int rows) { coveredRows_ = rows; }
  // The vertical (horizontal) scroll bar's range for the topic's lines (its longest line) and the
  // rows (columns) the page shows, with the session's position on it. Returns the bar's value
  // when the position is past the new end; the session's position is the caller's to move.
  std::optional<std::int32_t> FitVerticalRange(const HelpSession& session);
  std::optional<std::int32_t> FitHorizontalRange(const HelpSession& session);
  // The last top row of the page for the topic on display: the vertical bar's range's end.
  std::int32_t LastTopLine(const HelpSession& session) { return session.LastTopLine(TextRows()); }
  // The vertical bar's page step: the rows of text the page shows.
  void FitPageStep();

  // The page's place in its topic, as the window's frame shows it: "123/4567 3%" (the line of
  // the top row, the topic's lines, how far a page of `rows` rows has come).
  static std::string PositionText(const HelpSession& session, std::int32_t rows);

  // How many times the page was painted since the view was made.
  std::int64_t PaintCount() const { return paints_; }

 private:
  // Shows the window and paints the page, unless the layout that showing it ran (its first
  // showing, a restore) has painted it since `paintsBefore`.
  void ShowPainted(const HelpSession& session, std::int64_t paintsBefore);
  // The rows of the page that show text: those a bar over its foot covers do not.
  std::int32_t TextRows();
  // The bars at the session's position, clamped to their ranges.
  void SetBarValues(const HelpSession& session);
  void Paint(const HelpSession& session);
  // The find pattern's matches on the rows just painted, in their colours.
  void PaintMatches(const HelpSession& session, ui::PictureBox& page);
  // The page of a UTF-8 topic (help_view_cells.cpp): each row laid out into cells from the page's
  // first column, the selected link and the matches on the cells of their characters.
  void PaintCells(const HelpSession& session);
  // Page columns [from, to) (from 1) of the line that row r of the page shows, as far as that row
  // shows them, in fore on back.
  void PaintCellRange(const HelpSession& session, ui::PictureBox& page, std::int32_t r, const DisplayRow& shown,
                      std::int64_t from, std::int64_t to, int fore, int back);
  // The cells of a page's row `pageWidth` wide that show `shown` of `line`.
  static void LayOutRow(std::string_view line, const DisplayRow& shown, std::int32_t pageWidth, int fore, int back,
                        std::vector<ui::Cell>& row);

  HelpWindows& windows_;
  const DisplayOptions& options_;
  int coveredRows_ = 0;
  std::int64_t paints_ = 0;
};

}  // namespace engine
