// SPDX-License-Identifier: MIT
#pragma once
// HelpController: the one owner of a running viewer's state — the help session, the display
// options and the view — and the one door to it. The windows' handlers send it commands (show a
// topic, next link, follow, scroll, back, forward, reload, find, close, ...) and read what it
// holds through const accessors; the engine's entry points (engine/help.h) are thin calls into it.
//
// Its invariants:
// - Only the controller changes the session and the display options; nothing hands them out
//   mutable.
// - A command works on the session first, without the windows, and then has the view put the
//   finished state on the screen: the page is painted at most once per command. Showing the
//   window for the first time (or restoring it) lays it out, and its resizing (PageResized) then
//   paints the finished state: that paint is the command's one.
// - The view sets the scroll bars' values and ranges without raising their Change handling, so a
//   paint never comes back into the controller; a bar's Change reaches it only when the user (or
//   a key of the page) moved the bar, as a scroll command.
// - The bars show the session's position, each clamped to its range; a program's PaintPage past
//   the range leaves them behind the page. The ranges end at the session's LastTopLine and
//   LastLeftCol for the page's rows (less those a bar over it covers) and columns.
// - A reload under watch that is under way takes a change that comes meanwhile when it is done;
//   no reload starts inside another.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/help_options.h"
#include "engine/help_view.h"
#include "session/help_session.h"
#include "session/reading_state.h"

namespace ui {
class Application;
}  // namespace ui

namespace engine {

class HelpWindows;
struct ViewerTexts;
struct StartOptions;

class HelpController {
 public:
  HelpController(ui::Application& app, const ViewerTexts& texts, const StartOptions& start);
  HelpController(const HelpController&) = delete;
  HelpController& operator=(const HelpController&) = delete;

  // The windows are made after the controller and attached once, before the program starts.
  void AttachWindows(HelpWindows& windows);

  // What it holds, to read
  const HelpSession& Session() const { return session_; }
  const DisplayOptions& Options() const { return options_; }
  const HelpView& View() const { return *view_; }
  // CloseWindow has run: the window's unloading closes the file for good.
  bool Closing() const { return closing_; }
  // The help file could not be used (missing, not a help file, unreadable): the program ends
  // with a failure status once its windows are closed.
  bool FileFailed() const { return fileFailed_; }

  // The file

  // As HelpRegister and HelpRegisterFile (engine/help.h).
  bool Register(const std::string& fileName);
  bool RegisterFile(const std::string& path, const std::string& shownAs);
  // As HelpReload and HelpWatchReload.
  bool Reload();
  void WatchReload();
  // Closes the help file; the main window's unloading does it.
  void CloseFile() { session_.Close(); }
  // The main window is asked to close: true when it unloads (the file is closed then), false when
  // it is only to hide (the file stays open and the next topic shown brings it back).
  bool CloseRequested();
  // As HelpCloseWindow.
  void CloseWindow();
  // As HelpSetOptions.
  void SetOptions(int pageBack, int pageFore, int dialogBack, int dialogFore, int barBack, int linkColor, int flags);
  // As HelpStartUp.
  bool StartUp();

  // Topics
  void ShowTopic(std::string_view topic);
  void ShowFirstTopic();
  void Back();
  void Forward();
  // As HelpSearch: the list of all topics, and the one chosen shown.
  void Search();
  // Tab and Shift+Tab: the next (previous) link selected and on the page.
  void SelectLink(bool backward);
  // Enter: the selected link's topic shown; nothing without a selected link.
  void FollowLink();
  // A click on the page's cell (x, y): the topic of a link there shown; nothing elsewhere.
  void FollowLinkAt(int x, int y);

  // The page

  // As HelpPaintPage: the page from line `top` and column `col`; nothing past the last line. The
  // scroll bars' Change handling sends it with the bar's new value.
  void PaintPage(std::int32_t top, std::int32_t col);
  // The page has its new size (the window was sized): the scroll bars fit it (unless the window
  // is too low to hold a page), a position past their new ends moves to them, and the page is
  // painted.
  void PageResized();
  // w and --wrap: lines longer than the page shown on as many rows as they need, at the page's
  // width whatever it becomes, or each on one row again. The top row's line stays at the top.
  void SetWrap(bool on);
  void ToggleWrap() { SetWrap(!wrap_); }
  bool Wrap() const { return wrap_; }
  // A bar over the page's foot covers `rows` of it now (the find bar's one, or none): the page
  // scrolls that much further; a position past the new end moves to it (one paint then).
  void CoverRows(int rows);

  // Marks and the reading state
  // The places the reader marked in this file, oldest first: those of earlier runs (from the
  // state file) and this one's.
  const std::vector<ReadingPlace>& Marks() const { return marks_; }
  // m: the topic on display and its top row's line marked, or the mark there taken away when
  // there is one; the state file is written at once. kNone when no topic is on display.
  enum class MarkChange { kNone, kMarked, kUnmarked };
  MarkChange ToggleMark();
  // Mark k (0-based) shown: its topic, from its line (clamped to the topic's end).
  void GoToMark(std::size_t k);
  // Mark k taken away (Delete in the Bookmarks list); the state file is written at once.
  void RemoveMark(std::size_t k);
  // The window closes: with --resume the place and history are kept for the next run.
  void KeepReadingPlace();

  // Find in the page
  // As HelpFindInPage, HelpFindNext, HelpClearFind and HelpShowFound.
  HelpSession::FindResult FindInPage(std::shared_ptr<const helpfile::TextPattern> pattern, std::int32_t fromLine,
                                     PageSize page);
  HelpSession::FindResult FindNext(bool backward, PageSize page);
  void ClearFind();
  void ShowFound(std::string_view topic, std::shared_ptr<const helpfile::TextPattern> pattern, std::int32_t line,
                 std::int32_t col);
  // The current match again on a page of `page`'s size (a note came over the page's last row):
  // painted only when the page had to move for it.
  void KeepMatchOnPage(PageSize page);

  // The count of the matches
  // Where the current match stands among the find pattern's matches in the topic on display
  // ("3 of 120"). A find that lands on a match shows it at once and has the rest counted on a
  // thread, which the next find stops; the count comes back through the event loop, and the
  // windows are told (HelpWindows::FindCountChanged). n and N walk on from it without counting
  // again. Not known while the count runs, nor once the topic, its text or the pattern changed.
  struct FindCount {
    bool known = false;
    std::int64_t ordinal = 0;  // the current match's, from 1
    std::int64_t total = 0;
    bool gaveUp = false;  // a line the expression gave up on may hold more
  };
  FindCount CurrentFindCount() const;
  // Waits until every count under way has ended, the stopped ones too. Its result then waits in
  // the event loop, which takes it with the next event: for tests and benchmarks that want the
  // count without a race.
  void FinishFindCount();
  // Runs on each count's thread before it counts; a test holds the count with it (it returns
  // when the count is stopped too). Set before the first find.
  void SetBeforeFindCount(std::function<void(std::stop_token)> hook) { beforeCount_ = std::move(hook); }

 private:
  enum class Reloaded { kNo, kYes, kUnreadable };
  // A reload of the watched file is under way (its message may be up, with its own event loop):
  // a change that comes meanwhile is taken when it is done.
  struct WatchReloads {
    bool running = false;
    bool again = false;
  };

  HelpWindows& Windows() { return view_->Windows(); }
  PageSize Page();
  void ResetDisplayOptions();
  bool RegisterPath(const std::string& openPath, const std::string& registered, const std::string& shownName,
                    const std::string& notFoundName, const std::string& readName);
  Reloaded ReloadIfChanged();
  void Present(HelpSession::ShowResult result);
  template <typename Show>
  void ShowAfterReload(Show&& show);
  HelpSession::FindResult Painted(HelpSession::FindResult r);
  // After a find that moved `step` matches on from the match `from` (+1 n, -1 N; 0 the same
  // match): the count walks on with it when it followed `from` in the same text with the same
  // pattern; otherwise (and for a new search, `anew`) it is made anew.
  void FollowFindCount(int step, bool anew, const HelpSession::FindMatch& from);
  void StopFindCount();
  void StartFindCount(std::uint64_t run);
  void TakeFindCount(std::uint64_t run, const HelpSession::MatchCount& count);
  void Repaint() { PaintPage(session_.TopLine(), session_.LeftCol()); }
  // The session's lines wrapped at the page's width while wrapping is on.
  void FitWrapWidth();
  void WatchReloadOnce();
  // The page of the topic on display moved to its line `line` (clamped to the topic and the
  // page's range), in the session alone: the showing that follows paints it.
  void MoveToLine(std::int32_t line);
  // With --resume, the place the state file keeps shown; false when there was none to show.
  bool ResumeReading();
  // The state as it is to be kept: with --resume the place now, else the one that was read.
  ReadingState StateToKeep() const;

  ui::Application& app_;
  const ViewerTexts& texts_;
  const StartOptions& start_;
  HelpSession session_;
  DisplayOptions options_;
  std::unique_ptr<HelpView> view_;
  bool closing_ = false;
  bool fileFailed_ = false;
  bool wrap_ = false;
  WatchReloads watch_;
  std::vector<ReadingPlace> marks_;
  // The count of the matches of `pattern` in `text` around the match `at`, and the n and N
  // (`steps`) taken since that match.
  struct FindTally {
    std::shared_ptr<const helpfile::TopicText> text;
    std::shared_ptr<const helpfile::TextPattern> pattern;
    HelpSession::FindMatch at;    // the match counted from
    HelpSession::FindMatch last;  // the match n and N have come to since
    std::uint64_t run = 0;
    bool known = false;
    HelpSession::MatchCount count;
    std::int64_t steps = 0;
  };
  FindTally tally_;
  std::uint64_t countRuns_ = 0;
  std::function<void(std::stop_token)> beforeCount_;
  // What a count's result reaches through the event loop; it is gone with the controller.
  std::shared_ptr<HelpController*> lifeline_ = std::make_shared<HelpController*>(this);
  // A count's thread, and whether it has ended (so that joining it costs nothing).
  struct Counter {
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread;
  };
  // Counts asked to stop, joined once they have ended: a key never waits for the old count.
  std::vector<Counter> stopping_;
  Counter counter_;  // last: the threads end before the rest goes
};

}  // namespace engine
