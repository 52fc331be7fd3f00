// SPDX-License-Identifier: MIT
#include "helpfile/help_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "helpfile/format.h"
#include "helpfile/line_splitter.h"
#include "helpfile/text_rules.h"
#include "index_parallel.h"
#include "index_scanner.h"
#include "platform/mapped_window.h"
#include "platform/sigbus.h"
#include "topic_read_parallel.h"

namespace helpfile {
namespace {

using OneScanner = IndexScanner<TopicTable, TopicNameTable>;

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

}  // namespace

HelpFile::HelpFile(std::size_t blockSize) : blockSize_(std::max<std::size_t>(blockSize, 1)) {}

HelpFile::Status HelpFile::Open(const std::string& path) { return file_.Open(path) ? Status::kOk : Status::kNotFound; }

namespace {

// Feeds the file to `scanner` window by window from `offset` (0), each window as far as the
// file reaches when it is mapped, and leaves the rest, from `offset`, to ReadAndFeed: past the
// size the file has now (a read confirms the end, as some files have no true size) and wherever
// mapping is not to be had. `textEnded` when a byte 26 ended the text. kReadError when the file
// was cut short under a mapped window.
HelpFile::Status MapAndFeed(const platform::ReadOnlyFile& file, const ScanOptions& options, OneScanner& scanner,
                            std::int64_t& offset, bool& textEnded) {
  textEnded = false;
  if (options.noMapping) return HelpFile::Status::kOk;
  const auto window = static_cast<std::int64_t>(options.windowSize);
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
    if (options.afterMap) options.afterMap(offset, size);
    std::int64_t textEnd = 0;
    bool more = scanner.Feed(mapped.data(), mapped.data() + size, offset, textEnd);
    guard.Unwatch();
    if (options.afterScan) options.afterScan(offset, size);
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
HelpFile::Status ReadAndFeed(const platform::ReadOnlyFile& file, std::size_t blockSize, OneScanner& scanner,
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
  head.resize(file.ReadFull(head.data(), head.size(), 0));
  return charset::DetectEncoding(head);
}

}  // namespace

charset::Encoding HelpFile::HeadEncoding() const { return SniffEncoding(file_); }

HelpFile::Status HelpFile::BuildIndex(TopicIndex& out, const ScanOptions& options) {
  if (!file_.IsOpen()) return Status::kReadError;
  try {
    TopicIndex index;
    index.encoding = options.forcedEncoding ? *options.forcedEncoding : SniffEncoding(file_);
    // The hooks and the read path are for tests of the one-thread scan.
    const bool oneThread =
        options.threads == 1 || (options.threads == 0 && (options.noMapping || options.afterMap || options.afterScan));
    std::optional<Status> parallel;
    if (!oneThread) {
      TopicIndex attempt;
      attempt.encoding = index.encoding;
      parallel = BuildIndexInParallel(file_, options, attempt);
      if (parallel && *parallel != Status::kOk) return *parallel;
      if (parallel) index = std::move(attempt);
    }
    if (!parallel) {
      index.Topics.reserve(101);
      index.TopicNames.reserve(101);
      OneScanner scanner(index.Topics, index.TopicNames, index.encoding == charset::Encoding::kUtf8);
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
    partial.append(tail.open);
    endOfFile = tail.textEnds;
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
