// SPDX-License-Identifier: MIT
// Every topic as text, the file cut into parts at marker lines and the parts converted by several
// threads at once; the text of each part is written in file order as soon as the parts before it
// are written.

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "all_topics_reader.h"
#include "helpfile/format.h"
#include "helpfile/topic_dump.h"
#include "platform/file_identity.h"
#include "platform/part_runner.h"
#include "platform/read_only_file.h"

namespace helpfile {
namespace {

bool IsLineEndByte(char c) { return c == kCarriageReturn || c == kLineFeed; }

// Bytes of the file by offset, read a piece at a time around the one asked for: only the few
// lines looked at to find a cut are read this way.
class FileBytes {
 public:
  FileBytes(const platform::ReadOnlyFile& file, std::int64_t size) : file_(file), size_(size) {}

  // The byte at `pos` (0 <= pos < size); false when it cannot be read.
  bool At(std::int64_t pos, char& c) {
    if (pos < base_ || pos >= base_ + count_) {
      base_ = std::max<std::int64_t>(pos - static_cast<std::int64_t>(kPiece / 2), 0);
      count_ = std::max<std::int64_t>(file_.ReadAt(buf_, kPiece, base_), 0);
      if (pos >= base_ + count_) return false;
    }
    c = buf_[pos - base_];
    return true;
  }
  std::int64_t Size() const { return size_; }

 private:
  static constexpr std::size_t kPiece = 4096;
  const platform::ReadOnlyFile& file_;
  std::int64_t size_;
  std::int64_t base_ = 0, count_ = 0;
  char buf_[kPiece];
};

// The line from `pos` (a line start) is a marker line: the marker, then spaces only.
bool MarkerLineAt(FileBytes& bytes, std::int64_t pos) {
  char c = 0;
  for (char m : kTopicMarker) {
    if (!bytes.At(pos++, c) || c != m) return false;
  }
  for (; pos < bytes.Size(); ++pos) {
    if (!bytes.At(pos, c)) return true;
    if (IsLineEndByte(c) || c == kEndOfFile) return true;
    if (c != ' ') return false;
  }
  return true;
}

// The line that ends just before the line start `pos` (its byte before a CR or an LF) is a
// marker line.
bool MarkerLineBefore(FileBytes& bytes, std::int64_t pos) {
  char c = 0, before = 0;
  std::int64_t end = pos - 1;  // the line end
  if (!bytes.At(end, c)) return false;
  if (c == kLineFeed && end > 0 && bytes.At(end - 1, before) && before == kCarriageReturn) --end;
  std::int64_t q = end;  // past the last byte that is not a trailing space
  while (q > 0 && bytes.At(q - 1, c) && c == ' ') --q;
  const auto markerSize = static_cast<std::int64_t>(kTopicMarker.size());
  std::int64_t start = q - markerSize;
  if (start < 0) return false;
  for (std::int64_t k = 0; k < markerSize; ++k) {
    if (!bytes.At(start + k, c) || c != kTopicMarker[static_cast<std::size_t>(k)]) return false;
  }
  return start == 0 || (bytes.At(start - 1, c) && IsLineEndByte(c));
}

// The first cut in [from, to): a line start with a marker line whose line before is not
// marker-like, which AllTopicsReader with its stop at `from` stops at too. -1 when there is none.
std::int64_t FindCut(const platform::ReadOnlyFile& file, std::int64_t size, std::int64_t from, std::int64_t to,
                     std::vector<char>& scratch) {
  FileBytes bytes(file, size);
  to = std::min(to, size);
  constexpr std::size_t kStep = std::size_t{16} << 10;
  scratch.resize(kStep + 1);
  for (std::int64_t at = from; at < to;) {
    // One byte before each piece, so that a '.' at the piece's start has the byte that ends the
    // line before it.
    std::int64_t want = std::min<std::int64_t>(static_cast<std::int64_t>(kStep), to - at);
    std::int64_t got = file.ReadAt(scratch.data(), static_cast<std::size_t>(want) + 1, at - 1);
    if (got < 2) return -1;
    const char* p = scratch.data() + 1;
    const char* end = scratch.data() + std::min(got, want + 1);
    for (const char* dot = p; (dot = static_cast<const char*>(std::memchr(dot, '.', end - dot))) != nullptr; ++dot) {
      if (!IsLineEndByte(dot[-1])) continue;
      std::int64_t pos = at + (dot - p);
      if (MarkerLineAt(bytes, pos) && !MarkerLineBefore(bytes, pos)) return pos;
    }
    at += end - p;
  }
  return -1;
}

class StringSink : public TextSink {
 public:
  bool Write(std::string_view text) override {
    target->append(text);
    return true;
  }
  std::string* target = nullptr;
};

struct Part {
  std::string text;
  HelpFile::Status status = HelpFile::Status::kOk;
  bool ended = false;  // a byte 26 ended the text in this part
  bool sawMarker = false;
};

// Reads from `begin` (0, or a cut) to the first cut at or after `stopAt`, or to the text's end.
void ReadPart(const platform::ReadOnlyFile& file, std::int64_t begin, std::int64_t stopAt, std::size_t blockSize,
              char* block, TopicTextWriter& out, Part& part) {
  AllTopicsReader reader(out, stopAt);
  for (std::int64_t offset = begin;;) {
    // Up to a little past the stop, where the cut most likely is; then a little at a time.
    std::size_t want = std::min<std::size_t>(blockSize, std::size_t{16} << 10);
    if (offset < stopAt) {
      const std::int64_t toStop = stopAt - offset;
      want = toStop < static_cast<std::int64_t>(blockSize) ? static_cast<std::size_t>(toStop) + 4096 : blockSize;
      want = std::min(want, blockSize);
    }
    std::int64_t got = file.ReadAt(block, want, offset);
    if (got < 0) {
      part.status = HelpFile::Status::kReadError;
      break;
    }
    if (got == 0) {
      reader.Finish();
      break;
    }
    if (!reader.Feed(block, block + got, offset)) {
      if (!reader.Stopped()) {
        part.ended = true;
        reader.Finish();
      }
      break;
    }
    offset += got;
  }
  out.Flush();
  part.sawMarker = reader.SawMarker();
}

HelpFile::Status WriteAllTopicsTextOf(const platform::ReadOnlyFile& file, TopicTextWriter& out,
                                      const AllTopicsPlan& plan) {
  const std::size_t blockSize = std::max<std::size_t>(plan.blockSize, 1);
  const auto partSize = static_cast<std::int64_t>(std::max<std::size_t>(plan.partSize, 1));
  const std::int64_t size = std::max<std::int64_t>(file.Size(), 0);
  const std::int64_t parts = std::max<std::int64_t>((size + partSize - 1) / partSize, 1);
  const auto partCount = static_cast<std::size_t>(parts);
  const unsigned threads = plan.threads != 0 ? static_cast<unsigned>(std::min<std::size_t>(plan.threads, partCount))
                                             : platform::PartThreads(partCount, kMaxDumpThreads);

  if (threads <= 1) {
    // One part: the whole file straight into `out`.
    std::unique_ptr<char[]> block(new (std::nothrow) char[blockSize]);
    if (!block) return HelpFile::Status::kNoMemory;
    Part part;
    ReadPart(file, 0, std::numeric_limits<std::int64_t>::max(), blockSize, block.get(), out, part);
    if (part.status != HelpFile::Status::kOk) return part.status;
    return part.sawMarker ? HelpFile::Status::kOk : HelpFile::Status::kNoTopics;
  }

  // Parts done ahead of the one being written are kept; at most this many, so memory stays
  // bounded by the parts' text, not the file's.
  const std::size_t window = std::size_t{threads} + 2;
  std::vector<Part> slots(window);  // part j's in j % window
  const bool headedBefore = out.HeadingWritten();
  // What a thread keeps from part to part, made on that thread: apart in memory, as each
  // writes its own all the time.
  struct Worker {
    std::unique_ptr<char[]> block;
    std::vector<char> scratch;
    StringSink sink;
    std::optional<TopicTextWriter> writer;
  };
  std::vector<std::unique_ptr<Worker>> workers(threads);

  auto make = [&](const platform::PartPlace& place) {
    const auto j = static_cast<std::int64_t>(place.Part());
    std::unique_ptr<Worker>& made = workers[place.Worker()];
    if (!made) {
      made = std::make_unique<Worker>();
      made->block.reset(new (std::nothrow) char[blockSize]);
      made->writer.emplace(made->sink, out.Options());
    }
    Worker& w = *made;
    Part& part = slots[place.Part() % window];
    // Room for the text of a plain part at once: growing by doubling would hold twice that.
    part.text.reserve(static_cast<std::size_t>(partSize) + static_cast<std::size_t>(partSize) / 4 + 4096);
    if (!w.block) {
      part.status = HelpFile::Status::kNoMemory;
      return;
    }
    const std::int64_t begin = j == 0 ? 0 : FindCut(file, size, j * partSize, (j + 1) * partSize, w.scratch);
    if (begin < 0) return;
    w.sink.target = &part.text;
    // A part after the first begins with a topic's heading, after a blank line unless no text
    // came before it (the writing side drops that line then).
    w.writer->SetHeadingWritten(j > 0 || headedBefore);
    ReadPart(file, begin, (j + 1) * partSize, blockSize, w.block.get(), *w.writer, part);
  };

  HelpFile::Status status = HelpFile::Status::kOk;
  bool sawMarker = false;
  auto take = [&](std::size_t j) {
    Part& part = slots[j % window];
    std::string_view text = part.text;
    if (j > 0 && !out.HeadingWritten() && !text.empty()) text.remove_prefix(1);
    if (!text.empty()) {
      out.Converted(text);
      out.SetHeadingWritten(true);
    }
    sawMarker = sawMarker || part.sawMarker;
    const bool last = part.ended || part.status != HelpFile::Status::kOk || !out.Ok();
    status = part.status;
    part.text.clear();  // its memory is kept for the part that takes this slot next
    part.status = HelpFile::Status::kOk;
    part.ended = part.sawMarker = false;
    return !last;
  };
  platform::RunPartsInOrder(partCount, threads, window, make, take);
  if (status != HelpFile::Status::kOk) return status;
  return sawMarker ? HelpFile::Status::kOk : HelpFile::Status::kNoTopics;
}

}  // namespace

HelpFile::Status WriteAllTopicsText(const std::string& path, TopicTextWriter& out, const AllTopicsPlan& plan) {
  platform::ReadOnlyFile file;
  if (!file.Open(path)) return HelpFile::Status::kNotFound;
  // The file as it is before the first read and after the last: text written from a file that
  // changed in between (cut short, grown, rewritten) is of none of its states.
  const std::optional<platform::FileIdentity> before = platform::IdentityOfOpenFile(file.Descriptor());
  const HelpFile::Status status = WriteAllTopicsTextOf(file, out, plan);
  const std::optional<platform::FileIdentity> after = platform::IdentityOfOpenFile(file.Descriptor());
  if (!before || !after || *before != *after) return HelpFile::Status::kReadError;
  return status;
}

}  // namespace helpfile
