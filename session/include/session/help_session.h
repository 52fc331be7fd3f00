// SPDX-License-Identifier: MIT
#pragma once
// HelpSession: what the viewer holds of its help file while it runs — the open file and its
// index, the topic on display (its lines, the page position, the selected link) and the history —
// with the operations that change it. It knows nothing of windows: the caller passes the page's
// size where an operation needs it and shows what an operation reports (engine/help_view.h puts
// the result on the screen).
//
// Its invariants: lines and columns count from 1 (Lines()[0] is unused), the history holds
// entries 1..HistoryCount() (at most kHistoryMax, oldest first, the last is the topic on display,
// each a name as the index stores it), and LinkLine() 0 means that no link is selected.
// TopLine() counts the page's rows: a line a row unless lines are wrapped (SetWrapWidth), when
// a line longer than the page takes several; the selection and the find's match stay in lines
// and byte columns.

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/help_file.h"
#include "helpfile/text_pattern.h"
#include "helpfile/topic_index.h"
#include "helpfile/topic_text.h"
#include "platform/file_identity.h"

namespace engine {

constexpr int kHistoryMax = 50;
// Topics shown before the one on display that are kept to be shown again without reading them,
// and the bytes they may take together (helpfile::TopicText::MemoryBytes) beyond the newest.
constexpr std::size_t kRecentTopics = 4;
constexpr std::size_t kRecentBytes = std::size_t{96} << 20;

// The page's interior in character cells (the picture box's ScaleWidth and ScaleHeight).
struct PageSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The last first line (column) of a page that shows `shown` rows (columns) of `extent` lines (a
// longest line of `extent` cells): the page is still full from there. At least 1. The range of
// the page's scroll bars, and where a reload keeps the position.
constexpr std::int32_t ScrollMax(std::int32_t extent, std::int32_t shown) {
  return extent - shown + 1 > 1 ? extent - shown + 1 : 1;
}

// The lines of the topic on display, read through the session: lines[1..size() - 1] are the
// topic's (tabs expanded), lines[0] is an empty line so that line numbers are indexes. A view: it
// stays valid until the session shows another topic or opens another file.
class TopicLines {
 public:
  explicit TopicLines(const helpfile::TopicText& text) : text_(&text) {}
  std::size_t size() const { return text_->LineCount() + 1; }
  std::string_view operator[](std::size_t n) const { return n == 0 ? std::string_view() : text_->Line(n - 1); }

 private:
  const helpfile::TopicText* text_;
};

// One row of the page: line `line` shown from its page column `col` (cells, from 1), `cells`
// wide. Unwrapped, each line is one row, shown from LeftCol() to the page's right edge.
struct DisplayRow {
  static constexpr std::int32_t kToEdge = INT32_MAX;
  std::int32_t line = 0;
  std::int32_t col = 1;
  std::int32_t cells = kToEdge;
};

class HelpSession {
 public:
  enum class ShowResult {
    kShown,
    kEmptyName,      // no topic name was given
    kNotRegistered,  // no help file is open
    kNotFound,       // the index has no topic of that name
    kReadFailed,     // the topic's lines could not be read (no memory, the file cut short)
    kNoHistory,      // Back with fewer than two entries, or Forward with none: nothing was asked
  };
  enum class ReloadResult {
    kKept,        // the topic on display is in the new file: shown again near where it was
    kTopicGone,   // it is not: Contents (or the file's first topic) is on display, from its start
    kUnreadable,  // the file can no longer be opened or indexed: closed, or kept (OnFailure)
  };
  enum class LinkResult {
    kNone,         // the topic has no link marker: nothing changed
    kSelected,     // the link is selected and the position moved to show it
    kNoEndMarker,  // the next marker has no end marker on its line, or it is an empty link: nothing
                   // changed but the place the next SelectLink goes on from, past that marker
  };
  enum class ClickResult {
    kNothing,  // the cell is on no line of the topic: nothing changed
    kNoLink,   // the cell is on no link: LinkText() is now empty
    kLink,     // the cell is on a link: LinkText() names its topic
  };

  // `recentBytes`: what the topics kept besides the one on display may take together, the newest
  // of them excepted.
  explicit HelpSession(std::size_t recentBytes = kRecentBytes);

  // The file

  // Opens and indexes `openPath`. On success the file and index replace the old ones, the
  // history is emptied and `registeredPath` becomes FilePath(); on a failure the old file is
  // closed and the rest stays as it was. `encoding`, when given, is the file's encoding instead of
  // the one its start tells of, for this registration and every Reload of it.
  helpfile::HelpFile::Status Open(const std::string& openPath, const std::string& registeredPath,
                                  std::optional<charset::Encoding> encoding = std::nullopt);
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  // The full path of the registered file; empty until a registration succeeds.
  const std::string& FilePath() const { return filePath_; }
  // The current index. A reference to it is good only until the next Open or Reload; whatever
  // keeps topic numbers or names of it across events holds SharedIndex() instead.
  const helpfile::TopicIndex& Index() const { return *index_; }
  // The same, to share: it stays as it is while held. Its generation grows with every Open and
  // Reload that succeeds, so a holder tells an index that is no longer the current one.
  const helpfile::SharedTopicIndex& SharedIndex() const { return index_; }
  std::uint64_t IndexGeneration() const { return index_.generation; }
  // The file under the registered name is no longer the one indexed: its size, modification time
  // or inode differ (it was cut short, grown, rewritten or replaced). A name that names no file
  // any more is no change: the open file still reads as it did.
  bool FileChanged() const;
  // The file is open but its path names nothing now (deleted, or renamed away).
  bool FileGone() const;
  // Registers the file again under the name it was opened by, keeping the user's place: the
  // topic on display read anew (Contents when it is gone), the history without the topics that
  // are gone, the position and the selection where they still fit on a page of `page`'s size.
  // What a reload that fails does with the file registered before: closes it (the viewer ends
  // its window), or keeps it and everything shown from it, unchanged (a file watched while it is
  // edited, which may be invalid for a moment). `why`, when given, receives the failure.
  enum class OnFailure { kClose, kKeep };
  ReloadResult Reload(PageSize page, OnFailure onFailure = OnFailure::kClose,
                      helpfile::HelpFile::Status* why = nullptr);
  // The name the file was opened by: the one to watch.
  const std::string& OpenPath() const { return openPath_; }

  // The topic

  // Lines()[1..LineCount()] as string_views; entry 0 is unused so that line numbers are indexes.
  TopicLines Lines() const { return TopicLines(*shown_.text); }
  // The same lines in one block, each followed by a CR: what Copy hands on.
  const helpfile::TopicText& Text() const { return *shown_.text; }
  // The same, to share: it stays as it is while held, whatever the session shows next.
  std::shared_ptr<const helpfile::TopicText> SharedText() const { return shown_.text; }
  std::int32_t LineCount() const { return static_cast<std::int32_t>(shown_.text->LineCount()); }
  // The longest line's length in cells (the page's columns).
  std::int32_t MaxLineLen() const { return shown_.text->MaxLineLen(); }
  // The last top line of a page of `rows` rows, and the last left column of one of `cols` columns
  // (ScrollMax); wrapped lines all fit, so the page never moves sideways then.
  std::int32_t LastTopLine(std::int32_t rows) const { return ScrollMax(RowCount(), rows); }
  std::int32_t LastLeftCol(std::int32_t cols) const { return Wrapping() ? 1 : ScrollMax(MaxLineLen(), cols); }
  // Where a page of `rows` rows stands in the topic, as the window's frame tells the reader: the
  // line of its top row, the topic's lines, and how far its bottom row has come in whole percent
  // (100 once the last line is on the page). Every count of the topic's lines for the reader goes
  // through here.
  struct PagePosition {
    std::int32_t line = 0;
    std::int32_t lines = 0;
    int percent = 100;
  };
  PagePosition Position(std::int32_t rows) const;
  // The encoding the topic's lines are in (the file's): in a UTF-8 topic a line's bytes and the
  // page's columns differ, and the columns are cells.
  charset::Encoding Encoding() const { return shown_.text->Encoding(); }
  // The page column (from 1) where byte column `byteCol` (from 1) of line n is shown, and the
  // byte column shown at page column `col`; the same number in a code page 437 topic.
  std::int64_t CellColumn(std::int32_t n, std::int64_t byteCol) const;
  std::int64_t ByteColumn(std::int32_t n, std::int64_t col) const;
  // The name the last successful ShowTopic was asked for, spelt as asked (the caption's text).
  const std::string& ShownAs() const { return shownAs_; }
  // The name the last ShowTopic or Back asked for, successful or not (for its messages).
  const std::string& Requested() const { return requested_; }

  // The page model of a window before its first topic: at least 100 lines (blank where there
  // were none), from line 1 and column 1.
  void StartPage();

  // Wrapping

  // Lines longer than `width` cells are shown on as many rows of that width as they need, each
  // broken after its last space that fits (in the middle of a word that fills a row alone); 0
  // shows every line on one row again. The line at the top row stays at the top, from column 1.
  void SetWrapWidth(std::int32_t width);
  std::int32_t WrapWidth() const { return wrapWidth_; }
  bool Wrapping() const { return wrapWidth_ > 0; }
  // The rows of the topic (its lines, unwrapped), row r (1..RowCount()), the row that shows byte
  // column `byteCol` of line n, and the line of the top row.
  std::int32_t RowCount() const;
  DisplayRow Row(std::int32_t r) const;
  std::int32_t RowOf(std::int32_t n, std::int64_t byteCol) const;
  std::int32_t TopRowLine() const { return LineOfRow(topLine_); }

  // Position and selection
  std::int32_t TopLine() const { return topLine_; }
  std::int32_t LeftCol() const { return leftCol_; }
  // The selected link's text, or that of the link last clicked; "" = none.
  const std::string& LinkText() const { return linkText_; }
  std::int32_t LinkLine() const { return linkLine_; }  // 0 = no link selected
  std::int32_t LinkCol() const { return linkCol_; }    // its first character, after the marker

  // History
  int HistoryCount() const { return historyCount_; }
  // Entry k, 1 <= k <= HistoryCount().
  const std::string& History(int k) const { return history_[static_cast<std::size_t>(k)]; }

  // Operations

  // Finds `topic` in the index (letter case ignored), reads its lines, appends it to the history
  // (dropping the oldest entry beyond kHistoryMax), clears the selection and goes to line 1,
  // column 1. On a failure nothing but Requested() changes. The topic on display and the last
  // few shown before it (kRecentTopics, together at most kRecentBytes, but the last one whatever
  // its size) are kept and not read again; Open forgets them, and a read short of memory drops
  // them and tries again.
  ShowResult ShowTopic(std::string_view topic);
  // The same for the file's first topic, taken by its place, not its name: a file without
  // Contents starts there, also when that topic's name is empty (which no name can ask for).
  ShowResult ShowFirstTopic();
  // A newly shown topic also empties the forward list (ForwardCount() becomes 0).
  //
  // Drops the entry on display and the one before it, then shows that previous topic again (which
  // appends it once more): the history walks down one entry. kNoHistory with fewer than two
  // entries; after another failure the two entries stay dropped. On success the topic that was
  // on display goes onto the forward list.
  ShowResult Back();
  // The topic the last Back left, shown again (appended to the history) and taken off the forward
  // list; kNoHistory when the list is empty. A failure leaves the list as it was.
  ShowResult Forward();
  // How many topics Forward can go to, one after the other.
  int ForwardCount() const { return static_cast<int>(forward_.size()); }
  // Entry k of them, 1 <= k <= ForwardCount(): the next Forward's topic last.
  const std::string& ForwardEntry(int k) const { return forward_[static_cast<std::size_t>(k - 1)]; }
  // The history and the forward list an earlier run left (each oldest first, as History and
  // ForwardEntry give them), without the names the index no longer has and at most kHistoryMax of
  // the history: its last entry shown, from line 1, and the rest made the history before it, as
  // Back and Forward find them. kNotFound when no entry of the history is left; a failure
  // leaves the history and the forward list as they were.
  ShowResult Resume(const std::vector<std::string>& history, const std::vector<std::string>& forward);
  // Moves the selection to the next link of the topic (or, `backward`, the previous one), going
  // round at either end, and the position so that the link is on a page of `page`'s size. A
  // faulty marker met on the way (kNoEndMarker) is passed by the next call, so that every link
  // after it stays in reach.
  LinkResult SelectLink(bool backward, PageSize page);
  // The link under the page's cell (x, y) from the page's top-left cell, as a click finds it:
  // sets LinkText() to it or empties LinkText(). The selection itself never changes.
  ClickResult LinkAt(std::int64_t x, std::int64_t y);
  // Moves the page to line `top` and column `col`; false (and nothing changes) when `top` is past
  // the last line — except that a topic without lines has its first page.
  bool ScrollTo(std::int32_t top, std::int32_t col);

  // Find in the page

  // A match of the find pattern in the topic: its line, its first column (1-based, on the line
  // as shown) and its length. line 0 = none.
  struct FindMatch {
    std::int32_t line = 0;
    std::int32_t col = 0;
    std::int32_t len = 0;
    friend bool operator==(const FindMatch&, const FindMatch&) = default;
  };
  enum class FindResult {
    kFound,     // the match is current and on the page
    kWrapped,   // the same, found after going round the topic's end (or start)
    kNotFound,  // no line of the topic matches: nothing moved
  };
  // The pattern whose matches the page marks; it stays from topic to topic until ClearFind.
  void SetFindPattern(std::shared_ptr<const helpfile::TextPattern> pattern);
  void ClearFind();
  const helpfile::TextPattern* FindPattern() const { return findPattern_.get(); }
  // The same, to be held by work that outlives the call (the count of the matches).
  const std::shared_ptr<const helpfile::TextPattern>& SharedFindPattern() const { return findPattern_; }
  // The match that n and N walk from; line 0 when there is none (a new topic has none).
  const FindMatch& CurrentMatch() const { return findMatch_; }
  // Whether the last FindFrom or FindNext that found nothing passed over a line on which the
  // expression gave up (its match or depth limit), so that the line may hold a match after all.
  bool FindGaveUp() const { return findGaveUp_; }
  // Makes the first match at or after (line, col) current (backward: the last one before it),
  // going round the topic once, and moves the position so that it is on a page of `page`'s
  // size. The lines on the page are looked at first, so a match in view costs one page.
  FindResult FindFrom(std::int32_t line, std::int32_t col, bool backward, PageSize page);
  // The next (backward: previous) match after the current one, or from the page's top line.
  FindResult FindNext(bool backward, PageSize page);
  // Every match of the pattern in line n (1..LineCount()), for marking them.
  void MatchesInLine(std::int32_t n, std::vector<helpfile::TextSpan>& out) const;

  // How many places n stops at in a topic, and how many of them come before a given match.
  struct MatchCount {
    std::int64_t total = 0;
    std::int64_t before = 0;
    bool gaveUp = false;  // a line the expression gave up on may hold more
  };
  // Counts, in `text`, every place FindNext stops at going round it once (a match at each start,
  // overlapping ones too) and those before `at`. Touches nothing of a session, so that it may run
  // on a thread of its own on a text and a pattern it holds; spreads the lines over a few threads
  // (platform::RunParts). Nothing when `stop` is asked for before it ends.
  static std::optional<MatchCount> CountMatches(const helpfile::TopicText& text, const helpfile::TextPattern& pattern,
                                                FindMatch at, std::stop_token stop);

 private:
  // A topic read, kept to be shown again without reading it while the file keeps the size it had
  // then (a file cut short or grown under the viewer is read again, and fails as it would).
  struct RecentTopic {
    std::int32_t topic = 0;     // its number in the index; 0 = the page model before the first
    std::int64_t fileSize = 0;  // the file's size when it was read
    std::shared_ptr<const helpfile::TopicText> text;
  };
  // Topic `i`, from the topics kept or read; its text is nullptr when it cannot be read.
  RecentTopic TopicTextOf(std::int32_t i);
  // Puts the topic on display among the recent ones and makes `shown` the one on display.
  void Display(RecentTopic shown);
  // Line n as the page shows it: the one place the page find reads the topic's text.
  std::string_view LineText(std::int32_t n) const { return Lines()[static_cast<std::size_t>(n)]; }
  void ShowMatch(const FindMatch& m, PageSize page);
  // FindFrom forward, `line` in range and a pattern set.
  FindResult FindForward(std::int32_t line, std::int32_t col, PageSize page);
  // Moves the top row so that rows first..last are on a page of `rows` rows, the first of them
  // before the last when they do not both fit.
  void BringRowsOnPage(std::int32_t first, std::int32_t last, std::int32_t rows);

  // A row of the wrapped topic: its line, first byte column and DisplayRow's col and cells.
  struct WrappedRow {
    std::int32_t line;
    std::int32_t byteCol;
    std::int32_t col;
    std::int32_t cells;
  };
  // The rows of the topic on display at wrapWidth_, made anew when the topic or the width changes.
  void WrapRows();
  // The line row r shows (r itself, unwrapped); a row past the ends is the first or last one.
  std::int32_t LineOfRow(std::int32_t r) const;
  std::int32_t wrapWidth_ = 0;
  std::vector<WrappedRow> rows_;

  helpfile::HelpFile file_;
  // Never changed: a new file is a new index. Before the first file, an empty one.
  helpfile::SharedTopicIndex index_{std::make_shared<const helpfile::TopicIndex>(), 0};
  // Makes `index` (just built) the current index, of the next generation.
  void ShareIndex(std::shared_ptr<const helpfile::TopicIndex> index);
  // Steps of Reload.
  static std::int32_t TopicAfterReload(const helpfile::TopicIndex& index, std::string& topic, bool& gone);
  void KeepHistoryIn(const helpfile::TopicIndex& index);
  bool LinkStillThere() const;
  bool MatchStillThere() const;
  void KeepPlaceAfterReload(bool gone, PageSize page, std::int32_t topRowLine, std::int32_t topRowByte);
  std::string filePath_;
  std::string openPath_;                             // the name the file was opened by
  std::optional<charset::Encoding> forcedEncoding_;  // the encoding Open was told, for Reload
  std::optional<platform::FileIdentity> identity_;   // of the file when it was indexed

  RecentTopic shown_{0, 0, std::make_shared<helpfile::TopicText>()};  // the topic on display
  std::size_t recentBytes_;
  std::vector<RecentTopic> recent_;  // topics shown before it, the newest first
  std::string shownAs_;
  std::string requested_;

  std::int32_t topLine_ = 1;
  std::int32_t leftCol_ = 1;
  std::string linkText_;
  std::int32_t linkLine_ = 0;
  std::int32_t linkCol_ = 0;
  // The faulty start marker the last SelectLink stopped at (line 0 = none): the next one goes on
  // from there instead of from the selection.
  std::int32_t faultyLine_ = 0;
  std::int32_t faultyCol_ = 0;

  std::vector<std::string> history_ = std::vector<std::string>(kHistoryMax + 1);
  int historyCount_ = 0;
  std::vector<std::string> forward_;  // the next Forward's topic last

  ShowResult Show(std::string_view topic);
  // Shows topic `i` (1..N) of the index.
  ShowResult ShowNumber(std::int32_t i);
  // A history entry shown again: by its name, the empty name being the first topic's (the one
  // topic with an empty name that can be shown, by ShowFirstTopic).
  ShowResult ShowEntry(std::string_view name);

  std::shared_ptr<const helpfile::TextPattern> findPattern_;
  std::unique_ptr<helpfile::TextMatcher> findMatcher_;  // of findPattern_, on the program's thread
  FindMatch findMatch_;
  bool findGaveUp_ = false;
};

}  // namespace engine
