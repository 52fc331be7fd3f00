// SPDX-License-Identifier: MIT
#include "topic_read_parallel.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "charset/cells.h"
#include "helpfile/format.h"
#include "helpfile/text_rules.h"
#include "platform/part_runner.h"

namespace helpfile {
namespace {

// Below this many bytes one thread reads a topic about as fast as starting others would.
constexpr std::int64_t kParallelFrom = std::int64_t{8} << 20;
// Each thread's share is at least this, so that a thread's start-up is paid for.
constexpr std::int64_t kShareAtLeast = std::int64_t{4} << 20;
constexpr unsigned kMaxThreads = 16;
constexpr std::size_t kPiece = std::size_t{256} << 10;
constexpr std::int64_t kMaxLen = std::numeric_limits<std::int32_t>::max();

// A line as TopicText::AppendLine holds it: in a UTF-8 file its marker characters folded into
// the marker bytes and its tabs expanded by cells, `cells` wide; in code page 437 the line as the
// file has it (tabs are expanded as it is written), a byte a cell.
class LineShaper {
 public:
  explicit LineShaper(bool utf8) : utf8_(utf8) {}

  // The bytes the line takes in the block, its CR not counted.
  std::size_t Bytes(std::string_view line) {
    if (!utf8_) return ExpandedLength(line);
    return Shape(line).size();
  }
  // Writes the line at `out`; returns the end, and its width in `cells`.
  char* Write(std::string_view line, char* out, std::int64_t& cells) {
    if (!utf8_) {
      char* end = WriteExpanded(line, out);
      cells = end - out;
      return end;
    }
    const std::string_view shaped = Shape(line);
    std::memcpy(out, shaped.data(), shaped.size());
    cells = static_cast<std::int64_t>(charset::cells::LineCells(shaped, kTabStop));
    return out + shaped.size();
  }

 private:
  std::string_view Shape(std::string_view line) { return ShapeUtf8Line(line, folded_, expanded_); }

  bool utf8_;
  std::string folded_, expanded_;
};

// The lines of a file from some offset to `limit`, read through a buffer, each with the offset
// where it starts. A line that runs to `limit` without a line end is the last.
class LineCursor {
 public:
  LineCursor(const platform::ReadOnlyFile& file, std::int64_t from, std::int64_t limit)
      : file_(file), bufferStart_(from), limit_(limit) {}

  bool Next(std::int64_t& start, std::string_view& line) {
    for (;;) {
      const std::size_t end = std::min(Find(kLineFeed, nextLf_), Find(kCarriageReturn, nextCr_));
      const bool atLimit = bufferStart_ + static_cast<std::int64_t>(have_) >= limit_;
      // A CR at the buffer's end may be the first half of CR LF: the next byte decides.
      if (end < have_ && (buffer_[end] == kLineFeed || end + 1 < have_ || atLimit)) {
        start = bufferStart_ + static_cast<std::int64_t>(used_);
        line = std::string_view(buffer_.data() + used_, end - used_);
        used_ = end + 1;
        if (buffer_[end] == kCarriageReturn && used_ < have_ && buffer_[used_] == kLineFeed) ++used_;
        return true;
      }
      if (atLimit) {
        if (used_ == have_) return false;
        start = bufferStart_ + static_cast<std::int64_t>(used_);
        line = std::string_view(buffer_.data() + used_, have_ - used_);
        used_ = have_;
        return true;
      }
      if (!Fill()) return false;
    }
  }
  bool Failed() const { return failed_; }
  bool SawEndOfFileByte() const { return sawEndOfFile_; }

 private:
  static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

  // The next `c` at or after used_, have_ when the buffer holds none. A search is remembered
  // until the lines pass it, so a file of lone CRs (or lone LFs) is not searched again for the
  // other byte at every line.
  std::size_t Find(char c, std::size_t& cached) {
    if (cached == kUnknown || cached < used_) {
      const void* found = std::memchr(buffer_.data() + used_, c, have_ - used_);
      cached = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data()) : have_;
    }
    return cached;
  }

  // Keeps the unread bytes and reads more after them, the buffer doubled when a line fills it.
  bool Fill() {
    const std::size_t keep = have_ - used_;
    if (keep > 0) std::memmove(buffer_.data(), buffer_.data() + used_, keep);
    bufferStart_ += static_cast<std::int64_t>(used_);
    used_ = 0;
    have_ = keep;
    nextLf_ = nextCr_ = kUnknown;
    if (buffer_.size() < keep + kPiece) buffer_.resize(std::max(buffer_.size() * 2, keep + kPiece));
    const std::int64_t readAt = bufferStart_ + static_cast<std::int64_t>(have_);
    const auto room = static_cast<std::int64_t>(buffer_.size() - have_);
    const auto wanted = static_cast<std::size_t>(std::min(room, limit_ - readAt));
    const std::int64_t got = file_.ReadAt(buffer_.data() + have_, wanted, readAt);
    if (got <= 0) {
      failed_ = true;
      return false;
    }
    if (std::memchr(buffer_.data() + have_, kEndOfFile, static_cast<std::size_t>(got)) != nullptr) {
      sawEndOfFile_ = true;
      return false;
    }
    have_ += static_cast<std::size_t>(got);
    return true;
  }

  const platform::ReadOnlyFile& file_;
  std::string buffer_;
  std::int64_t bufferStart_;  // the file offset of buffer_[0]
  std::int64_t limit_;
  std::size_t used_ = 0, have_ = 0;
  std::size_t nextLf_ = kUnknown, nextCr_ = kUnknown;
  bool failed_ = false;
  bool sawEndOfFile_ = false;
};

// One thread's share: the lines that start in [from, to).
struct Share {
  std::int64_t from = 0, to = 0;
  std::int64_t firstLine = 0;     // the offset of the first line that starts in the share
  std::int64_t lines = 0;         // lines that start in it
  std::int64_t bytes = 0;         // their expanded bytes, a CR each included
  std::size_t tailBytes[4] = {};  // the expanded bytes (and CR) of its last four lines, last first
  bool failed = false;            // a read failed, a byte 26 came, or memory ran out
  // The second pass: where its lines go.
  std::int64_t lineIndex = 0, byteIndex = 0, linesWanted = 0, bytesWanted = 0;
  std::int32_t longest = 0;
};

void Measure(const platform::ReadOnlyFile& file, std::int64_t begin, std::int64_t end, bool utf8, Share& share) {
  try {
    LineShaper shaper(utf8);
    // A share starts at its first line start: the tail of the line before is the one before's.
    LineCursor cursor(file, share.from == begin ? begin : share.from - 1, end);
    std::int64_t start = 0;
    std::string_view line;
    if (share.from != begin && !cursor.Next(start, line)) {
      share.failed = cursor.Failed() || cursor.SawEndOfFileByte();
      share.firstLine = end;
      return;
    }
    share.firstLine = -1;
    while (cursor.Next(start, line)) {
      if (start >= share.to) break;
      if (share.firstLine < 0) share.firstLine = start;
      const std::size_t bytes = shaper.Bytes(line) + 1;
      std::memmove(share.tailBytes + 1, share.tailBytes, 3 * sizeof share.tailBytes[0]);
      share.tailBytes[0] = bytes;
      share.bytes += static_cast<std::int64_t>(bytes);
      ++share.lines;
    }
    if (share.firstLine < 0) share.firstLine = share.to;
    share.failed = cursor.Failed() || cursor.SawEndOfFileByte();
  } catch (const std::bad_alloc&) {
    share.failed = true;
  }
}

void Fill(const platform::ReadOnlyFile& file, std::int64_t end, bool utf8, Share& share, char* bytes,
          std::uint64_t* starts) {
  try {
    LineShaper shaper(utf8);
    LineCursor cursor(file, share.firstLine, end);
    std::int64_t start = 0;
    std::string_view line;
    char* out = bytes + share.byteIndex;
    std::uint64_t* next = starts + share.lineIndex + 1;
    for (std::int64_t k = 0; k < share.linesWanted; ++k) {
      if (!cursor.Next(start, line)) {
        share.failed = true;
        return;
      }
      std::int64_t cells = 0;
      out = shaper.Write(line, out, cells);
      share.longest = std::max(share.longest, static_cast<std::int32_t>(std::min(cells, kMaxLen)));
      *out++ = kCarriageReturn;
      *next++ = static_cast<std::uint64_t>(out - bytes);
    }
  } catch (const std::bad_alloc&) {
    share.failed = true;
  }
}

// Runs work(share) for every share, a thread each.
template <typename Work>
void OnThreads(std::vector<Share>& shares, Work work) {
  platform::RunParts(shares.size(), static_cast<unsigned>(shares.size()),
                     [&](std::size_t k, unsigned) { work(shares[k]); });
}

}  // namespace

std::optional<HelpFile::Status> ReadTopicInParallel(const platform::ReadOnlyFile& file, std::int64_t begin,
                                                    std::int64_t end, std::int32_t count, TopicText& text,
                                                    std::size_t threads) {
  const bool utf8 = text.Encoding() == charset::Encoding::kUtf8;
  const std::int64_t size = end - begin;
  if (count <= 0 || size <= 0) return std::nullopt;
  if (threads == 0) {
    if (size < kParallelFrom) return std::nullopt;
    threads = platform::PartThreads(static_cast<std::size_t>(size / kShareAtLeast), kMaxThreads);
    if (threads < 2) return std::nullopt;
  }
  std::vector<Share> shares(threads);
  for (std::size_t k = 0; k < threads; ++k) {
    shares[k].from = begin + size * static_cast<std::int64_t>(k) / static_cast<std::int64_t>(threads);
    shares[k].to = begin + size * static_cast<std::int64_t>(k + 1) / static_cast<std::int64_t>(threads);
  }
  OnThreads(shares, [&](Share& s) { Measure(file, begin, end, utf8, s); });

  // Which lines each share gives: the first `count` of all.
  std::int64_t lineIndex = 0, byteIndex = 0;
  for (Share& s : shares) {
    if (s.failed) return std::nullopt;
    s.lineIndex = lineIndex;
    s.byteIndex = byteIndex;
    s.linesWanted = std::clamp<std::int64_t>(count - lineIndex, 0, s.lines);
    s.bytesWanted = s.bytes;
    const std::int64_t dropped = s.lines - s.linesWanted;
    if (dropped > 4 && s.linesWanted > 0) return std::nullopt;  // not the shape of a topic before a marker
    for (std::int64_t d = 0; d < dropped && d < 4; ++d) s.bytesWanted -= static_cast<std::int64_t>(s.tailBytes[d]);
    if (s.linesWanted == 0) s.bytesWanted = 0;
    lineIndex += s.linesWanted;
    byteIndex += s.bytesWanted;
  }
  if (lineIndex < count) return std::nullopt;

  TopicText::Fill fill = text.ResizeForFill(static_cast<std::size_t>(byteIndex), static_cast<std::size_t>(count));
  OnThreads(shares, [&](Share& s) {
    if (s.linesWanted > 0) Fill(file, end, utf8, s, fill.bytes, fill.starts);
  });
  std::int32_t longest = 0;
  for (const Share& s : shares) {
    if (s.failed) {
      text.Clear();
      return std::nullopt;
    }
    longest = std::max(longest, s.longest);
  }
  fill.starts[0] = 0;
  text.SetMaxLineLen(longest);
  return HelpFile::Status::kOk;
}

}  // namespace helpfile
