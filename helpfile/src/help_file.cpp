// SPDX-License-Identifier: MIT
#include "helpfile/help_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "help_file_scan.h"
#include "helpfile/format.h"
#include "helpfile/line_splitter.h"
#include "helpfile/text_rules.h"
#include "platform/mapped_window.h"
#include "platform/sigbus.h"
#include "topic_read_parallel.h"

namespace helpfile {
namespace {

constexpr std::size_t kFirstTopicBlock = std::size_t{64} << 10;
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// Read buffers start on a page: the kernel copies file data into a destination that is only
// 16-byte aligned several times slower on some processors.
constexpr std::align_val_t kBufferAlignment{4096};
struct AlignedDelete {
  void operator()(char* p) const { ::operator delete[](p, kBufferAlignment); }
};
using ReadBuffer = std::unique_ptr<char[], AlignedDelete>;
ReadBuffer NewReadBuffer(std::size_t size) {
  return ReadBuffer(static_cast<char*>(::operator new[](size, kBufferAlignment)));
}

// The index scan as a state machine over blocks, so that no line, marker or name has to fit in
// one block. Body text goes through scan::ScanBody; only lines that begin with '.' and the name
// lines are looked at more closely.
class IndexScanner {
 public:
  // `skipByteOrderMark`: a UTF-8 byte-order mark at the file's start is no part of its first
  // line, so that a marker line can follow it.
  IndexScanner(TopicIndex& index, bool skipByteOrderMark)
      : topics_(index.Topics), names_(index.TopicNames), bomLeft_(skipByteOrderMark ? kBom.size() : 0) {
    topics_.reserve(101);
    topics_.push_back({});
    names_.reserve(101);
    names_.push_back("");
  }

  // [p, end) are the next bytes of the file, the first of them at byte `offset`. Returns false
  // when a byte 26 ends the text, with its offset in `textEnd`.
  bool Feed(const char* p, const char* end, std::int64_t offset, std::int64_t& textEnd) {
    base_ = p;
    baseOffset_ = offset;
    if (bomLeft_ > 0) {
      // The block starts after the mark, so that no scan takes the mark's last byte for the byte
      // before the first line.
      const char* after = SkipByteOrderMark(p, end);
      baseOffset_ += after - p;
      base_ = p = after;
    }
    if (p < end) {
      const char* start = lines_.Begin(p, end);
      // A name line's CR LF split by the block: its topic starts after the LF.
      if (start != p && nameEndedAtCr_) ++topics_.back().FilePos;
      nameEndedAtCr_ = false;
      p = start;
    }
    while (p < end) {
      if (*p == kEndOfFile) {
        textEnd = OffsetOf(p);
        return false;
      }
      switch (mode_) {
        case Mode::kBody: p = ScanBody(p, end); break;
        case Mode::kMarker: p = ScanMarker(p, end); break;
        case Mode::kName: p = ScanName(p, end); break;
      }
    }
    return true;
  }

  // The file ends at byte `endPos`: close the line, marker or name that is open.
  void Finish(std::int64_t endPos) {
    switch (mode_) {
      case Mode::kBody:
        if (!atLineStart_) ++count_;
        break;
      case Mode::kMarker:
        if (matched_ == kMarker.size()) {
          StartTopic();
          EndName(name_, endPos);
        } else {
          ++count_;
        }
        break;
      case Mode::kName: EndName(name_, endPos); break;
    }
    EndLines();
  }

 private:
  enum class Mode { kBody, kMarker, kName };
  static constexpr std::string_view kMarker = kTopicMarker;

  std::int64_t OffsetOf(const char* p) const { return baseOffset_ + (p - base_); }

  // Passes the mark's bytes at the file's start, which may come over several blocks. Once a
  // byte differs there is no mark: the bytes passed so far were the first line's (none of them
  // is a line end or a '.'), so that line has begun.
  const char* SkipByteOrderMark(const char* p, const char* end) {
    while (bomLeft_ > 0 && p < end) {
      if (*p != kBom[kBom.size() - bomLeft_]) {
        if (bomLeft_ < kBom.size()) atLineStart_ = false;
        bomLeft_ = 0;
        return p;
      }
      ++p;
      --bomLeft_;
      atLineStart_ = bomLeft_ == 0;
    }
    return p;
  }

  const char* ScanBody(const char* p, const char* end) {
    scan::BodyScan r = scan::ScanBody(base_, p, end, atLineStart_);
    count_ += r.LineEnds;
    atLineStart_ = r.AtLineStart;
    if (r.Stop == end) {
      lines_.SetAfterCr(r.AfterCR);
      return end;
    }
    if (*r.Stop == kEndOfFile) return r.Stop;
    mode_ = Mode::kMarker;
    matched_ = 0;
    return r.Stop;
  }

  // A line that begins with '.': a marker while it reads ".TOPIC:" and then spaces up to its end
  // (a byte 26 ends it as the end of the file does).
  const char* ScanMarker(const char* p, const char* end) {
    if (matched_ == 0 && end - p > static_cast<std::ptrdiff_t>(kMarker.size())) {
      // Past the '.', which cannot end the line.
      if (std::memcmp(p, kMarker.data(), kMarker.size()) != 0) return NotAMarker(p + 1);
      p += kMarker.size();
      matched_ = kMarker.size();
    }
    for (; p < end; ++p) {
      char c = *p;
      if (matched_ < kMarker.size()) {
        if (c != kMarker[matched_]) return NotAMarker(p);
        ++matched_;
      } else if (c == kCarriageReturn || c == kLineFeed) {
        StartTopic();
        return lines_.PassLineEnd(p, end);
      } else if (c == kEndOfFile) {
        return p;
      } else if (c != ' ') {
        return NotAMarker(p);
      }
    }
    return p;
  }

  // An ordinary body line; the body scan goes on from p, which may be its line end. The byte
  // before p is part of the line, as the body scan takes it to be.
  const char* NotAMarker(const char* p) {
    mode_ = Mode::kBody;
    atLineStart_ = false;
    return p;
  }

  // The name line, taken whole.
  const char* ScanName(const char* p, const char* end) {
    const char* q = FindLineEnd(p, end);
    if (q == end || *q == kEndOfFile) {
      name_.append(p, q);
      return q;
    }
    // Most names lie within one block and go straight from the block into the table.
    std::string_view name(p, static_cast<std::size_t>(q - p));
    if (!name_.empty()) {
      name_.append(name);
      name = name_;
    }
    q = lines_.PassLineEnd(q, end);
    nameEndedAtCr_ = lines_.AfterCr();
    EndName(name, OffsetOf(q));
    atLineStart_ = true;
    return q;
  }

  void StartTopic() {
    EndLines();
    if (topics_.size() > static_cast<std::size_t>(kMaxCount)) throw std::bad_alloc();
    topics_.push_back({});
    count_ = 0;
    mode_ = Mode::kName;
  }

  void EndName(std::string_view name, std::int64_t filePos) {
    names_.push_back(name);
    topics_.back().FilePos = filePos;
    name_.clear();
    count_ = 0;
    mode_ = Mode::kBody;
  }

  // A topic of more lines than a 32-bit count holds shows its first 2^31 - 1.
  void EndLines() { topics_.back().LineCount = static_cast<std::int32_t>(std::min(count_, kMaxCount)); }

  PodArray<HelpTopicEntry>& topics_;
  TopicNameTable& names_;
  const char* base_ = nullptr;  // the block being fed and its file offset
  std::int64_t baseOffset_ = 0;
  Mode mode_ = Mode::kBody;
  bool atLineStart_ = true;
  LineSplitter lines_;          // whether the previous block ended in a CR line end
  bool nameEndedAtCr_ = false;  // ... of a name line, whose topic then starts after its LF
  std::size_t matched_ = 0;     // bytes of kMarker matched so far
  std::int64_t count_ = 0;      // lines of the current topic so far
  std::string name_;            // a name line that runs over blocks
  static constexpr std::string_view kBom = charset::utf8::kByteOrderMark;
  std::size_t bomLeft_;  // bytes of the byte-order mark still to pass at the file's start
};

}  // namespace

HelpFile::HelpFile(std::size_t blockSize) : blockSize_(std::max<std::size_t>(blockSize, 1)) {}

HelpFile::Status HelpFile::Open(const std::string& path) { return file_.Open(path) ? Status::kOk : Status::kNotFound; }

namespace {

// Feeds the file to `scanner` window by window from `offset` (0), each window as far as the
// file reaches when it is mapped, and leaves the rest, from `offset`, to ReadAndFeed: past the
// size the file has now (a read confirms the end, as some files have no true size) and wherever
// mapping is not to be had. `textEnded` when a byte 26 ended the text. kReadError when the file
// was cut short under a mapped window.
HelpFile::Status MapAndFeed(const platform::ReadOnlyFile& file, const ScanOptions& options, IndexScanner& scanner,
                            std::int64_t& offset, bool& textEnded) {
  textEnded = false;
  if (options.NoMapping) return HelpFile::Status::kOk;
  const auto window = static_cast<std::int64_t>(options.WindowSize);
  platform::SigbusGuard guard;
  platform::MappedWindow mapped;
  while (guard.Active()) {
    const std::int64_t fileSize = file.Size();
    if (fileSize < 0) return HelpFile::Status::kReadError;
    // Cut short within the last page of a window, which then read as zeros without a fault.
    if (fileSize < offset) return HelpFile::Status::kReadError;
    // The file grew past a last window that was not a whole one: the read takes the rest.
    if (fileSize == offset || offset % window != 0) break;
    const auto size = static_cast<std::size_t>(std::min(window, fileSize - offset));
    if (!mapped.Map(file, offset, size)) break;
    guard.Watch(mapped);
    if (options.AfterMap) options.AfterMap(offset, size);
    std::int64_t textEnd = 0;
    bool more = scanner.Feed(mapped.data(), mapped.data() + size, offset, textEnd);
    guard.Unwatch();
    if (options.AfterScan) options.AfterScan(offset, size);
    // The file may have grown back since: only the fault tells that zeros were read.
    if (guard.Faulted()) return HelpFile::Status::kReadError;
    mapped.Unmap();
    if (!more) {
      offset = textEnd;
      textEnded = true;
      break;
    }
    offset += static_cast<std::int64_t>(size);
  }
  return HelpFile::Status::kOk;
}

// Feeds the file from `offset` to its end (or its byte 26, whose offset it then leaves there)
// in reads of `blockSize`.
HelpFile::Status ReadAndFeed(const platform::ReadOnlyFile& file, std::size_t blockSize, IndexScanner& scanner,
                             std::int64_t& offset) {
  ReadBuffer buffer = NewReadBuffer(blockSize);
  for (;;) {
    std::int64_t got = file.ReadAt(buffer.get(), blockSize, offset);
    if (got < 0) return HelpFile::Status::kReadError;
    if (got == 0) break;
    if (!scanner.Feed(buffer.get(), buffer.get() + got, offset, offset)) break;
    offset += got;
  }
  return HelpFile::Status::kOk;
}

}  // namespace

namespace {

// The encoding the file's first bytes tell of (charset::DetectEncoding); code page 437 when they
// cannot be read, as the scan that follows will say.
charset::Encoding SniffEncoding(const platform::ReadOnlyFile& file) {
  std::string head(charset::kEncodingSniffBytes, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    std::int64_t n = file.ReadAt(head.data() + got, head.size() - got, static_cast<std::int64_t>(got));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  head.resize(got);
  return charset::DetectEncoding(head);
}

}  // namespace

charset::Encoding HelpFile::HeadEncoding() const { return SniffEncoding(file_); }

HelpFile::Status HelpFile::BuildIndex(TopicIndex& out, const ScanOptions& options) {
  if (!file_.IsOpen()) return Status::kReadError;
  try {
    TopicIndex index;
    index.Encoding = options.ForcedEncoding ? *options.ForcedEncoding : SniffEncoding(file_);
    {
      IndexScanner scanner(index, index.Encoding == charset::Encoding::kUtf8);
      std::int64_t offset = 0;
      bool textEnded = false;
      // Mapping saves the copy into a read buffer; the small blocks tests use to put line ends
      // on block boundaries are read, as they would be if the file could not be mapped.
      if (blockSize_ % platform::PageSize() == 0) {
        Status status = MapAndFeed(file_, options, scanner, offset, textEnded);
        if (status != Status::kOk) return status;
      }
      if (!textEnded) {
        Status status = ReadAndFeed(file_, blockSize_, scanner, offset);
        if (status != Status::kOk) return status;
      }
      scanner.Finish(offset);
    }
    if (index.Topics.size() < 2) return Status::kNoTopics;
    // Exactly N + 1 entries.
    index.Topics.shrink_to_fit();
    index.TopicNames.shrink_to_fit();
    out = std::move(index);
    return Status::kOk;
  } catch (const std::bad_alloc&) {
    return Status::kNoMemory;
  }
}

namespace {

// Reads `count` lines (count > 0) from byte `pos` and hands each to put(std::string_view) as the
// file holds it, without its line end and before tab expansion; `delivered` counts them. A line
// that runs over blocks is joined first. kPastEnd when the file ends before `count` lines.
template <typename Put>
HelpFile::Status ReadLines(const platform::ReadOnlyFile& file, std::size_t blockSize, std::int64_t pos,
                           std::int32_t count, std::size_t& delivered, Put&& put) {
  const std::int64_t fileSize = file.Size();
  if (fileSize < 0) return HelpFile::Status::kReadError;
  if (pos < 0 || pos >= fileSize) return HelpFile::Status::kPastEnd;
  const auto wanted = static_cast<std::size_t>(count);
  // Small topics are read with a small block, long ones with ever larger blocks.
  std::size_t block = std::min(blockSize, kFirstTopicBlock);
  ReadBuffer buffer;
  std::size_t bufferSize = 0;
  std::string partial;  // a line that runs past the block
  LineSplitter splitter;
  bool endOfFile = false;
  std::int64_t offset = pos;
  while (delivered < wanted && !endOfFile) {
    if (bufferSize < block) {
      buffer.reset();
      buffer = NewReadBuffer(block);
      bufferSize = block;
    }
    std::int64_t got = file.ReadAt(buffer.get(), block, offset);
    if (got < 0) return HelpFile::Status::kReadError;
    if (got == 0) break;
    offset += got;
    LineTail tail = splitter.Feed(buffer.get(), buffer.get() + got, [&](std::string_view line) {
      if (partial.empty()) {
        put(line);
      } else {
        partial.append(line);
        put(std::string_view(partial));
        partial.clear();
      }
      return ++delivered < wanted;
    });
    partial.append(tail.Open);
    endOfFile = tail.TextEnds;
    block = std::min(blockSize, block * 2);
  }
  // The end of the file ends the last line.
  if (delivered < wanted && !partial.empty()) {
    put(std::string_view(partial));
    ++delivered;
  }
  return delivered < wanted ? HelpFile::Status::kPastEnd : HelpFile::Status::kOk;
}

}  // namespace

HelpFile::Status HelpFile::ReadRawLines(std::int64_t pos, std::int32_t count,
                                        const std::function<void(std::string_view)>& put) {
  try {
    if (!file_.IsOpen()) return Status::kReadError;
    if (count <= 0) return Status::kOk;
    std::size_t delivered = 0;
    return ReadLines(file_, blockSize_, pos, count, delivered, put);
  } catch (const std::bad_alloc&) {
    return Status::kNoMemory;
  }
}

HelpFile::Status HelpFile::ReadTopic(std::int64_t pos, std::int32_t count, TopicText& text, std::int64_t end,
                                     charset::Encoding encoding) {
  text.Clear();
  text.SetEncoding(encoding);
  try {
    if (!file_.IsOpen()) return Status::kReadError;
    if (count <= 0) return Status::kOk;
    if (end > pos) {
      if (std::optional<Status> status = ReadTopicInParallel(file_, pos, std::min(end, file_.Size()), count, text))
        return *status;
    }
    std::size_t delivered = 0;
    Status status =
        ReadLines(file_, blockSize_, pos, count, delivered, [&](std::string_view line) { text.AppendLine(line); });
    text.ShrinkToFit();
    return status;
  } catch (const std::bad_alloc&) {
    return Status::kNoMemory;
  }
}

HelpFile::Status HelpFile::ReadTopic(std::int64_t pos, std::int32_t count, std::vector<std::string>& lines,
                                     std::int32_t& maxLineLen, std::size_t leading) {
  maxLineLen = 0;
  // The strings already in `lines` are written over, so that showing topic after topic reuses
  // their memory instead of freeing it and asking for it again.
  std::size_t filled = 0;
  auto put = [&](std::string_view line) {
    if (filled == lines.size()) lines.emplace_back();
    std::string& out = lines[filled++];
    // A string much larger than its new line gives its memory back.
    if (out.capacity() > 2 * line.size() + 64) std::string().swap(out);
    ExpandTabsInto(line, out);
    auto len = static_cast<std::int64_t>(out.size());
    maxLineLen = std::max(maxLineLen, static_cast<std::int32_t>(std::min(len, kMaxCount)));
  };
  // Drops what is left of the old lines.
  auto finish = [&](Status status) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(std::min(filled, lines.size())), lines.end());
    return status;
  };
  try {
    for (; filled < leading; ++filled) {
      if (filled == lines.size()) lines.emplace_back();
      lines[filled].clear();
    }
    if (!file_.IsOpen()) return finish(Status::kReadError);
    if (count <= 0) return finish(Status::kOk);
    const std::int64_t fileSize = file_.Size();
    // Every line but the last takes at least its line end's byte, which bounds a bad count.
    if (fileSize > pos && pos >= 0)
      lines.reserve(leading + static_cast<std::size_t>(std::min<std::int64_t>(count, fileSize - pos)));
    std::size_t delivered = 0;
    return finish(ReadLines(file_, blockSize_, pos, count, delivered, put));
  } catch (const std::bad_alloc&) {
    return finish(Status::kNoMemory);
  }
}

}  // namespace helpfile
