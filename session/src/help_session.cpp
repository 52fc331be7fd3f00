// SPDX-License-Identifier: MIT
#include "session/help_session.h"

#include <algorithm>
#include <new>

#include "charset/glyphs.h"
#include "help_links.h"

namespace engine {

HelpSession::HelpSession(std::size_t recentBytes) : recentBytes_(recentBytes) {}

helpfile::HelpFile::Status HelpSession::Open(const std::string& openPath, const std::string& registeredPath,
                                             std::optional<charset::Encoding> encoding) {
  helpfile::HelpFile file;
  helpfile::HelpFile::Status st = file.Open(openPath);
  std::shared_ptr<helpfile::TopicIndex> index;
  if (st == helpfile::HelpFile::Status::kOk) {
    try {
      index = std::make_shared<helpfile::TopicIndex>();
    } catch (const std::bad_alloc&) {
      st = helpfile::HelpFile::Status::kNoMemory;
    }
  }
  if (st != helpfile::HelpFile::Status::kOk) {
    file_.Close();
    return st;
  }
  helpfile::ScanOptions scan;
  scan.forcedEncoding = encoding;
  st = file.BuildIndex(*index, scan);
  if (st != helpfile::HelpFile::Status::kOk) {
    file_.Close();
    return st;
  }
  identity_ = file.Identity();
  file_ = std::move(file);
  ShareIndex(std::move(index));
  // Topic numbers and lines kept from the old file mean nothing in the new one.
  recent_.clear();
  shown_.topic = 0;
  historyCount_ = 0;
  forward_.clear();
  history_.assign(static_cast<std::size_t>(kHistoryMax) + 1, std::string());
  filePath_ = registeredPath;
  openPath_ = openPath;
  forcedEncoding_ = encoding;
  return st;
}

void HelpSession::ShareIndex(std::shared_ptr<const helpfile::TopicIndex> index) {
  index_ = {std::move(index), index_.generation + 1};
}

bool HelpSession::FileChanged() const {
  if (!file_.IsOpen()) return false;
  std::optional<platform::FileIdentity> now = platform::IdentityOfPath(openPath_);
  return now.has_value() && now != identity_;
}

bool HelpSession::FileGone() const { return file_.IsOpen() && !platform::IdentityOfPath(openPath_).has_value(); }

// The topic a reload shows: the one of that name, else Contents (`gone` then), else the file's
// first topic; `topic` becomes its name.
std::int32_t HelpSession::TopicAfterReload(const helpfile::TopicIndex& index, std::string& topic, bool& gone) {
  std::int32_t i = index.Find(topic);
  gone = i == 0;
  if (gone) {
    topic = "Contents";
    i = index.Find(topic);
  }
  if (i == 0) {  // no Contents either: the file's first topic
    i = 1;
    topic = std::string(index.TopicNames[1]);
  }
  return i;
}

// The history keeps the topics `index` still has, by their names there.
void HelpSession::KeepHistoryIn(const helpfile::TopicIndex& index) {
  int kept = 0;
  for (int k = 1; k < historyCount_; ++k) {
    if (std::int32_t at = index.Find(history_[static_cast<std::size_t>(k)])) {
      history_[static_cast<std::size_t>(++kept)] = std::string(index.TopicNames[static_cast<std::size_t>(at)]);
    }
  }
  historyCount_ = kept;
}

// The selected link's text is where the selection says, marker before and after.
bool HelpSession::LinkStillThere() const {
  if (linkLine_ < 1 || linkLine_ > LineCount() || linkCol_ < 2) return false;
  const std::string_view line = Lines()[static_cast<std::size_t>(linkLine_)];
  const std::size_t at = static_cast<std::size_t>(linkCol_ - 1);
  return at + linkText_.size() < line.size() && line[at - 1] == kLinkStart &&
         line.compare(at, linkText_.size(), linkText_) == 0 && line[at + linkText_.size()] == kLinkEnd;
}

// The find's current match is still a match, where it was and as long.
bool HelpSession::MatchStillThere() const {
  if (!findMatcher_ || findMatch_.line < 1 || findMatch_.line > LineCount() || findMatch_.col < 1) return false;
  const auto at = static_cast<std::size_t>(findMatch_.col - 1);
  const std::string_view line = LineText(findMatch_.line);
  const std::optional<helpfile::TextSpan> m = at <= line.size() ? findMatcher_->FindInLine(line, at) : std::nullopt;
  return m && m->pos == at && m->len == static_cast<std::size_t>(findMatch_.len);
}

// The page and the selection after a reload, as far as the new text lets them stay; on the
// topic put in place of one that is `gone`, the page starts at its top.
void HelpSession::KeepPlaceAfterReload(bool gone, PageSize page, std::int32_t topRowLine, std::int32_t topRowByte) {
  if (gone) {
    topLine_ = 1;
    leftCol_ = 1;
  } else {
    // As far as the page can go in the new text, as the scroll bars' ranges would have it.
    if (Wrapping()) topLine_ = RowOf(topRowLine, topRowByte);
    topLine_ = std::clamp<std::int32_t>(topLine_, 1, LastTopLine(page.height));
    leftCol_ = std::clamp<std::int32_t>(leftCol_, 1, LastLeftCol(page.width));
  }
  // The selection stays only where its link still is, and so does the current match of the find
  // in the page.
  if (gone || !LinkStillThere()) {
    linkLine_ = 0;
    linkCol_ = 0;
  }
  if (gone || !MatchStillThere()) findMatch_ = {};
}

HelpSession::ReloadResult HelpSession::Reload(PageSize page, OnFailure onFailure, helpfile::HelpFile::Status* why) {
  auto fail = [&](helpfile::HelpFile::Status st) {
    if (why != nullptr) *why = st;
    if (onFailure == OnFailure::kClose) file_.Close();
    return ReloadResult::kUnreadable;
  };
  helpfile::HelpFile file;
  // A new index, never the one shared until now: whoever holds that reads it as it was.
  std::shared_ptr<helpfile::TopicIndex> made;
  try {
    made = std::make_shared<helpfile::TopicIndex>();
  } catch (const std::bad_alloc&) {
    return fail(helpfile::HelpFile::Status::kNoMemory);
  }
  helpfile::TopicIndex& index = *made;
  if (helpfile::HelpFile::Status st = file.Open(openPath_); st != helpfile::HelpFile::Status::kOk) return fail(st);
  helpfile::ScanOptions scan;
  scan.forcedEncoding = forcedEncoding_;  // the user's word holds for every version of the file
  if (helpfile::HelpFile::Status st = file.BuildIndex(index, scan); st != helpfile::HelpFile::Status::kOk)
    return fail(st);

  const bool shown = historyCount_ > 0;
  std::string topic = shownAs_;
  // Where the top row starts, found again among the new text's rows.
  const std::int32_t topRowLine = TopRowLine();
  const std::int32_t topRowByte =
      Wrapping() && topLine_ >= 1 && topLine_ <= RowCount() ? rows_[static_cast<std::size_t>(topLine_ - 1)].byteCol : 1;
  std::int32_t i = 0;
  bool gone = false;
  std::shared_ptr<helpfile::TopicText> text;
  if (shown) {
    i = TopicAfterReload(index, topic, gone);
    // The topic is read before anything changes, so that a file that fails now leaves the
    // session as it was.
    const helpfile::HelpTopicEntry& entry = index.Topics[static_cast<std::size_t>(i)];
    helpfile::HelpFile::Status st = helpfile::HelpFile::Status::kNoMemory;
    try {
      text = std::make_shared<helpfile::TopicText>();
      st = file.ReadTopic(entry.FilePos, entry.LineCount, *text, -1, index.encoding);
    } catch (const std::bad_alloc&) {
    }
    if (st != helpfile::HelpFile::Status::kOk) return fail(st);
  }
  // From here on nothing read from the old file may be shown again: the topics kept for a later
  // showing point into the old layout, so they go.
  identity_ = file.Identity();
  file_ = std::move(file);
  ShareIndex(std::move(made));
  recent_.clear();
  shown_.topic = 0;

  KeepHistoryIn(index);
  if (!shown) return ReloadResult::kKept;  // no topic on display yet: the index was all

  Display(RecentTopic{i, file_.Size(), std::move(text)});
  shownAs_ = topic;
  // The entry on display names what is on display now; a topic put in the place of one that is
  // gone is not written twice in a row.
  std::string name(index.TopicNames[static_cast<std::size_t>(i)]);
  if (!gone || historyCount_ == 0 || history_[static_cast<std::size_t>(historyCount_)] != name) {
    history_[static_cast<std::size_t>(++historyCount_)] = std::move(name);
  }

  KeepPlaceAfterReload(gone, page, topRowLine, topRowByte);
  faultyLine_ = 0;
  return gone ? ReloadResult::kTopicGone : ReloadResult::kKept;
}

HelpSession::PagePosition HelpSession::Position(std::int32_t rows) const {
  PagePosition p;
  p.lines = LineCount();
  // Wrapped, the page's rows are display rows: the top row's line is told, and how far the
  // bottom row has come among the rows.
  const std::int32_t all = RowCount();
  p.line = std::min(all > 0 ? TopRowLine() : topLine_, p.lines);
  if (all > 0) {
    const std::int64_t bottom =
        std::min<std::int64_t>(static_cast<std::int64_t>(topLine_) + std::max(rows, 1) - 1, all);
    p.percent = static_cast<int>(bottom * 100 / all);
  }
  return p;
}

void HelpSession::StartPage() {
  if (shown_.text->LineCount() < 100) {  // 1..100, keeping what is there
    auto page = std::make_shared<helpfile::TopicText>(*shown_.text);
    page->AppendEmptyLines(100 - shown_.text->LineCount());
    shown_ = {0, 0, std::move(page)};
    WrapRows();
  }
  topLine_ = 1;
  leftCol_ = 1;
}

HelpSession::ShowResult HelpSession::ShowTopic(std::string_view topic) {
  ShowResult result = Show(topic);
  if (result == ShowResult::kShown) forward_.clear();
  return result;
}

HelpSession::ShowResult HelpSession::ShowFirstTopic() {
  if (!file_.IsOpen()) return ShowResult::kNotRegistered;
  if (Index().TopicNames.size() < 2) return ShowResult::kNotFound;
  requested_ = std::string(Index().TopicNames[1]);
  ShowResult result = ShowNumber(1);
  if (result == ShowResult::kShown) forward_.clear();
  return result;
}

HelpSession::ShowResult HelpSession::ShowEntry(std::string_view name) {
  if (name.empty() && file_.IsOpen() && Index().TopicNames.size() >= 2 && Index().TopicNames[1].empty()) {
    requested_.clear();
    return ShowNumber(1);
  }
  return Show(name);
}

HelpSession::ShowResult HelpSession::Show(std::string_view topic) {
  requested_ = std::string(topic);
  if (topic.empty()) return ShowResult::kEmptyName;
  if (!file_.IsOpen()) return ShowResult::kNotRegistered;
  const helpfile::TopicIndex& index = *index_;
  std::int32_t i = index.Find(topic);
  if (i == 0) return ShowResult::kNotFound;
  return ShowNumber(i);
}

HelpSession::ShowResult HelpSession::ShowNumber(std::int32_t i) {
  RecentTopic topicText = TopicTextOf(i);
  if (!topicText.text) return ShowResult::kReadFailed;
  Display(std::move(topicText));
  shownAs_ = requested_;

  // Every success adds an entry, the same topic twice in a row too.
  if (++historyCount_ > kHistoryMax) {
    std::rotate(history_.begin() + 1, history_.begin() + 2, history_.end());
    historyCount_ = kHistoryMax;
  }
  history_[static_cast<std::size_t>(historyCount_)] = std::string(Index().TopicNames[static_cast<std::size_t>(i)]);

  linkLine_ = 0;
  linkCol_ = 0;  // LinkText keeps its value: Enter shows that topic again
  faultyLine_ = 0;
  findMatch_ = {};
  topLine_ = 1;
  leftCol_ = 1;
  return ShowResult::kShown;
}

HelpSession::RecentTopic HelpSession::TopicTextOf(std::int32_t i) {
  const std::int64_t size = file_.Size();
  if (shown_.topic == i && shown_.fileSize == size) return shown_;
  for (const RecentTopic& r : recent_)
    if (r.topic == i && r.fileSize == size) return r;
  const helpfile::TopicIndex& index = *index_;
  const helpfile::HelpTopicEntry& entry = index.Topics[static_cast<std::size_t>(i)];
  RecentTopic read{i, size, nullptr};
  // The recent topics are kept for speed only: when their memory is what the new one lacks, they
  // go and the read is tried once more.
  for (int attempt = 0; attempt < 2 && !read.text; ++attempt) {
    bool noMemory = false;
    try {
      auto text = std::make_shared<helpfile::TopicText>();
      // The next topic's body start bounds this one's lines (its marker and name lines between).
      const std::int64_t end = static_cast<std::size_t>(i) + 1 < index.Topics.size()
                                   ? index.Topics[static_cast<std::size_t>(i) + 1].FilePos
                                   : file_.Size();
      helpfile::HelpFile::Status status = file_.ReadTopic(entry.FilePos, entry.LineCount, *text, end, index.encoding);
      if (status == helpfile::HelpFile::Status::kOk) read.text = std::move(text);
      noMemory = status == helpfile::HelpFile::Status::kNoMemory;
    } catch (const std::bad_alloc&) {
      noMemory = true;
    }
    if (!noMemory || recent_.empty()) break;
    recent_.clear();
  }
  return read;
}

void HelpSession::Display(RecentTopic shown) {
  if (shown.topic == shown_.topic && shown.text == shown_.text) return;
  std::erase_if(recent_, [&](const RecentTopic& r) { return r.topic == shown.topic || r.fileSize != shown.fileSize; });
  if (shown_.topic != 0 && shown_.fileSize == shown.fileSize && shown_.topic != shown.topic) {
    try {
      recent_.insert(recent_.begin(), std::move(shown_));
    } catch (const std::bad_alloc&) {
      recent_.clear();  // kept for speed only: without memory, kept no more
    }
  }
  // The newest first, while they fit; the newest whatever its size, so that Back from a topic
  // reached by a link never reads again (its memory was in use a moment ago anyway).
  std::size_t kept = 0, bytes = 0;
  while (kept < recent_.size() && kept < kRecentTopics) {
    bytes += recent_[kept].text->MemoryBytes();
    if (bytes > recentBytes_ && kept > 0) break;
    ++kept;
  }
  recent_.resize(kept);
  shown_ = std::move(shown);
  WrapRows();
}

HelpSession::ShowResult HelpSession::Back() {
  const int c = historyCount_;
  if (c < 2) return ShowResult::kNoHistory;
  historyCount_ = c - 2;
  std::string left = history_[static_cast<std::size_t>(c)];
  std::string previous = history_[static_cast<std::size_t>(c - 1)];
  ShowResult result = ShowEntry(previous);
  if (result == ShowResult::kShown) forward_.push_back(std::move(left));
  return result;
}

HelpSession::ShowResult HelpSession::Resume(const std::vector<std::string>& history,
                                            const std::vector<std::string>& forward) {
  if (!file_.IsOpen()) return ShowResult::kNotRegistered;
  const helpfile::TopicIndex& index = *index_;
  // Each name as the index spells it now; the empty name is the first topic's when it has none.
  auto kept = [&index](const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
      if (name.empty() ? index.TopicNames.size() >= 2 && index.TopicNames[1].empty() : index.Find(name) != 0)
        out.push_back(name.empty() ? name : std::string(index.TopicNames[static_cast<std::size_t>(index.Find(name))]));
    }
    return out;
  };
  std::vector<std::string> entries = kept(history);
  if (entries.empty()) return ShowResult::kNotFound;
  if (entries.size() > static_cast<std::size_t>(kHistoryMax))
    entries.erase(entries.begin(), entries.end() - kHistoryMax);
  const std::vector<std::string> before(history_.begin() + 1, history_.begin() + 1 + historyCount_);
  historyCount_ = 0;
  for (std::size_t k = 0; k + 1 < entries.size(); ++k) history_[static_cast<std::size_t>(++historyCount_)] = entries[k];
  ShowResult result = ShowEntry(entries.back());
  if (result != ShowResult::kShown) {
    historyCount_ = 0;
    for (const std::string& name : before) history_[static_cast<std::size_t>(++historyCount_)] = name;
    return result;
  }
  forward_ = kept(forward);
  return result;
}

HelpSession::ShowResult HelpSession::Forward() {
  if (forward_.empty()) return ShowResult::kNoHistory;
  std::string next = forward_.back();
  ShowResult result = ShowEntry(next);
  if (result == ShowResult::kShown) forward_.pop_back();
  return result;
}

HelpSession::LinkResult HelpSession::SelectLink(bool backward, PageSize page) {
  // From the faulty marker the last call stopped at, as if it were a link selected there.
  const std::int32_t fromLine = faultyLine_ != 0 ? faultyLine_ : linkLine_;
  const std::int32_t fromCol = faultyLine_ != 0 ? faultyCol_ : linkCol_;
  const LinkMarker found =
      backward ? FindPreviousLinkStart(Lines(), fromLine, fromCol) : FindNextLinkStart(Lines(), fromLine, fromCol);
  if (found.line == 0) return LinkResult::kNone;
  const std::int32_t k = found.line, p = found.column;

  // A start marker with no end marker after it on its line, or with one right after it (an empty
  // link, which names no topic), is faulty: it is reported, and passed the next time.
  const std::string_view line = Lines()[static_cast<std::size_t>(k)];
  std::int32_t e = FindInLine(line, kLinkEnd, static_cast<std::int64_t>(p) + 1);
  if (e == p + 1) e = 0;
  if (e == 0) {
    faultyLine_ = k;
    faultyCol_ = p + 1;
    return LinkResult::kNoEndMarker;
  }
  faultyLine_ = 0;
  linkText_ = std::string(line.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(e - p - 1)));

  const std::int32_t pageHeight = page.height, pageWidth = page.width;
  // The rows from the link's first character to its end marker (one row, unwrapped: its line).
  BringRowsOnPage(RowOf(k, static_cast<std::int64_t>(p) + 1), RowOf(k, e), pageHeight);
  linkLine_ = k;
  linkCol_ = p + 1;
  if (Wrapping()) return LinkResult::kSelected;  // every row fits: the page never moves sideways
  // A link that starts on the page but runs past its right edge does not scroll the page.
  std::int64_t first = CellColumn(k, static_cast<std::int64_t>(p) + 1);
  if (!(leftCol_ <= first && first < static_cast<std::int64_t>(leftCol_) + pageWidth)) {
    const std::int64_t cells =
        CellColumn(k, static_cast<std::int64_t>(p) + 1 + static_cast<std::int64_t>(linkText_.size())) - first;
    std::int64_t left = first + cells + 1 - pageWidth;
    leftCol_ = static_cast<std::int32_t>(std::max<std::int64_t>(1, left));
  }
  return LinkResult::kSelected;
}

HelpSession::ClickResult HelpSession::LinkAt(std::int64_t x, std::int64_t y) {
  const std::int64_t r = static_cast<std::int64_t>(topLine_) + y;
  if (r > RowCount()) return ClickResult::kNothing;
  if (r < 1) return ClickResult::kNothing;
  const DisplayRow row = Row(static_cast<std::int32_t>(r));
  const std::int64_t n = row.line;
  std::int64_t c = static_cast<std::int64_t>(row.col) + x;
  if (c < 1) return ClickResult::kNothing;
  if (x >= row.cells) {  // past the end of a wrapped row: on no character
    linkText_.clear();
    return ClickResult::kNoLink;
  }
  c = ByteColumn(static_cast<std::int32_t>(n), c);
  const std::string_view text = Lines()[static_cast<std::size_t>(n)];
  std::int32_t e = FindInLine(text, kLinkEnd, c);
  if (e == 0) {
    linkText_.clear();
    return ClickResult::kNoLink;
  }
  // Walk left to the link's start marker; an end marker on the way means the click was between
  // two links.
  std::int64_t q = c;
  while (q > 0) {
    char ch = text[static_cast<std::size_t>(q - 1)];
    if (ch == kLinkStart) break;
    if (ch == kLinkEnd && q != c) {
      linkText_.clear();
      return ClickResult::kNoLink;
    }
    --q;
  }
  // An empty link names no topic: a click on it is on no link.
  if (q == 0 || e == q + 1) {
    linkText_.clear();
    return ClickResult::kNoLink;
  }
  linkText_ = std::string(text.substr(static_cast<std::size_t>(q), static_cast<std::size_t>(e - q - 1)));
  return ClickResult::kLink;
}

namespace {

charset::TextLayoutOptions PageLayout() {
  charset::TextLayoutOptions o;
  o.tabStop = static_cast<int>(helpfile::kTabStop);
  o.linkMarkers = true;
  return o;
}

}  // namespace

std::int64_t HelpSession::CellColumn(std::int32_t n, std::int64_t byteCol) const {
  if (Encoding() != charset::Encoding::kUtf8 || n < 1 || n > LineCount() || byteCol < 1) return byteCol;
  return charset::Utf8CellOfByte(Lines()[static_cast<std::size_t>(n)], static_cast<std::size_t>(byteCol - 1),
                                 PageLayout()) +
         1;
}

std::int64_t HelpSession::ByteColumn(std::int32_t n, std::int64_t col) const {
  if (Encoding() != charset::Encoding::kUtf8 || n < 1 || n > LineCount() || col < 1) return col;
  return static_cast<std::int64_t>(
             charset::Utf8ByteOfCell(Lines()[static_cast<std::size_t>(n)], static_cast<int>(col - 1), PageLayout())) +
         1;
}

bool HelpSession::ScrollTo(std::int32_t top, std::int32_t col) {
  const std::int32_t rows = RowCount();
  // A topic without lines still gets its (empty) first page, so nothing of the last topic stays.
  if (rows < top && !(rows == 0 && top == 1)) return false;
  topLine_ = top;
  leftCol_ = col;
  return true;
}

}  // namespace engine
