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

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/help_file.h"
#include "helpfile/topic_index.h"
#include "platform/file_identity.h"

namespace engine {

constexpr int kHistoryMax = 50;

// The page's interior in character cells (the picture box's ScaleWidth and ScaleHeight).
struct PageSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class HelpSession {
 public:
  enum class ShowResult {
    kShown,
    kEmptyName,      // no topic name was given
    kNotRegistered,  // no help file is open
    kNotFound,       // the index has no topic of that name
    kReadFailed,     // the topic's lines could not be read (no memory, the file cut short)
    kNoHistory,      // Back with fewer than two entries: nothing was asked
  };
  enum class ReloadResult {
    kKept,        // the topic on display is in the new file: shown again near where it was
    kTopicGone,   // it is not: Contents (or the file's first topic) is on display, from its start
    kUnreadable,  // the file can no longer be opened or indexed: it is closed
  };
  enum class LinkResult {
    kNone,         // the topic has no link marker: nothing changed
    kSelected,     // the link is selected and the position moved to show it
    kNoEndMarker,  // the next marker has no end marker on its line: nothing changed
  };
  enum class ClickResult {
    kNothing,  // the cell is on no line of the topic: nothing changed
    kNoLink,   // the cell is on no link: LinkText() is now empty
    kLink,     // the cell is on a link: LinkText() names its topic
  };

  HelpSession();

  // --- The file ---------------------------------------------------------------------------
  // Opens and indexes `openPath`. On success the file and index replace the old ones, the
  // history is emptied and `registeredPath` becomes FilePath(); on a failure the old file is
  // closed and the rest stays as it was.
  helpfile::HelpFile::Status Open(const std::string& openPath, const std::string& registeredPath);
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  // The full path of the registered file; empty until a registration succeeds.
  const std::string& FilePath() const { return filePath_; }
  const helpfile::TopicIndex& Index() const { return index_; }
  // The file under the registered name is no longer the one indexed: its size, modification time
  // or inode differ (it was cut short, grown, rewritten or replaced). A name that names no file
  // any more is no change: the open file still reads as it did.
  bool FileChanged() const;
  // Registers the file again under the name it was opened by, keeping the user's place: the
  // topic on display read anew (Contents when it is gone), the history without the topics that
  // are gone, the position and the selection where they still fit on a page of `page`'s size.
  ReloadResult Reload(PageSize page);

  // --- The topic --------------------------------------------------------------------------
  // Lines()[1..LineCount()]; entry 0 is unused so that line numbers are indexes.
  const std::vector<std::string>& Lines() const { return lines_; }
  std::int32_t LineCount() const { return static_cast<std::int32_t>(lines_.size()) - 1; }
  std::int32_t MaxLineLen() const { return maxLineLen_; }
  // The name the last successful ShowTopic was asked for, spelt as asked (the caption's text).
  const std::string& ShownAs() const { return shownAs_; }
  // The name the last ShowTopic or Back asked for, successful or not (for its messages).
  const std::string& Requested() const { return requested_; }

  // The page model of a window before its first topic: at least 100 lines (blank where there
  // were none), from line 1 and column 1.
  void StartPage();

  // --- Position and selection -------------------------------------------------------------
  std::int32_t TopLine() const { return topLine_; }
  std::int32_t LeftCol() const { return leftCol_; }
  // The selected link's text, or that of the link last clicked; "" = none.
  const std::string& LinkText() const { return linkText_; }
  std::int32_t LinkLine() const { return linkLine_; }  // 0 = no link selected
  std::int32_t LinkCol() const { return linkCol_; }    // its first character, after the marker

  // --- History ----------------------------------------------------------------------------
  int HistoryCount() const { return historyCount_; }
  // Entry k, 1 <= k <= HistoryCount().
  const std::string& History(int k) const { return history_[static_cast<std::size_t>(k)]; }

  // --- Operations -------------------------------------------------------------------------
  // Finds `topic` in the index (letter case ignored), reads its lines, appends it to the history
  // (dropping the oldest entry beyond kHistoryMax), clears the selection and goes to line 1,
  // column 1. On a failure nothing but Requested() changes, except after kReadFailed, where the
  // lines may hold part of the topic.
  ShowResult ShowTopic(std::string_view topic);
  // Drops the entry on display and the one before it, then shows that previous topic again (which
  // appends it once more): the history walks down one entry. kNoHistory with fewer than two
  // entries; after another failure the two entries stay dropped.
  ShowResult Back();
  // Moves the selection to the next link of the topic (or, `backward`, the previous one), going
  // round at either end, and the position so that the link is on a page of `page`'s size.
  LinkResult SelectLink(bool backward, PageSize page);
  // The link under the page's cell (x, y) from the page's top-left cell, as a click finds it:
  // sets LinkText() to it or empties LinkText(). The selection itself never changes.
  ClickResult LinkAt(std::int64_t x, std::int64_t y);
  // Moves the page to line `top` and column `col`; false (and nothing changes) when `top` is past
  // the last line — except that a topic without lines has its first page.
  bool ScrollTo(std::int32_t top, std::int32_t col);

 private:
  helpfile::HelpFile file_;
  helpfile::TopicIndex index_;
  std::string filePath_;
  std::string openPath_;                            // the name the file was opened by
  std::optional<platform::FileIdentity> identity_;  // of the file when it was indexed

  std::vector<std::string> lines_ = std::vector<std::string>(1);
  std::int32_t maxLineLen_ = 0;
  std::string shownAs_;
  std::string requested_;

  std::int32_t topLine_ = 1;
  std::int32_t leftCol_ = 1;
  std::string linkText_;
  std::int32_t linkLine_ = 0;
  std::int32_t linkCol_ = 0;

  std::vector<std::string> history_ = std::vector<std::string>(kHistoryMax + 1);
  int historyCount_ = 0;
};

}  // namespace engine
