// SPDX-License-Identifier: MIT
#include "index_parallel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/format.h"
#include "helpfile/line_splitter.h"
#include "helpfile/mapped_array.h"
#include "helpfile/name_block.h"
#include "helpfile/topic_table.h"
#include "index_scanner.h"
#include "platform/part_runner.h"
#include "platform/thread_budget.h"

namespace helpfile {
namespace {

// Below this one thread scans a file about as fast as starting others would.
constexpr std::int64_t kParallelFrom = std::int64_t{16} << 20;
constexpr unsigned kMaxThreads = 16;
constexpr std::size_t kLeastPartSize = std::size_t{4} << 20;
constexpr std::size_t kMostPartSize = std::size_t{8} << 20;
// Each thread reads its part in blocks of this: a read buffer that stays in the cache.
constexpr std::size_t kReadBlock = std::size_t{256} << 10;

// [Begin, End) of the file: whole lines, the first of them body text (or the file's first line).
struct Part {
  std::int64_t begin = 0, end = 0;
  // A part's memory is mapped, so that what a worker made is given back when the part is
  // copied, not kept by the worker's heap until the index is built.
  BasicTopicTable<SmallPageArray> topics;  // 0: the lines before the part's first marker; then its topics
  BasicNameBlock<SmallPageArray> names;    // 0: ""
  std::int64_t textEnd = -1;               // a byte 26 ended the text there
  HelpFile::Status status = HelpFile::Status::kOk;
  bool noMemory = false;
};

// Reads single bytes near a place in the file through a small window: the few bytes around a
// part boundary.
class ByteWindow {
 public:
  ByteWindow(const platform::ReadOnlyFile& file, std::int64_t size) : file_(file), size_(size), bytes_(kSize, '\0') {}

  // The byte at `pos` (< the size); false when it cannot be read.
  bool At(std::int64_t pos, char& c) {
    if (pos < start_ || pos >= start_ + have_) {
      // Forward from a boundary is the common way, with a short look back; a long look back (a
      // line of spaces) takes the window before.
      start_ = std::max<std::int64_t>(0, pos < start_ ? pos + kBack - kSize : pos - kBack);
      const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kSize, size_ - start_));
      have_ = static_cast<std::int64_t>(file_.ReadFull(bytes_.data(), want, start_));
      if (pos >= start_ + have_) return false;
    }
    c = bytes_[static_cast<std::size_t>(pos - start_)];
    return true;
  }
  // The bytes of the window from `pos` (< the size) on, at least one; false when they cannot be
  // read.
  bool From(std::int64_t pos, const char*& begin, const char*& end) {
    char c = 0;
    if (!At(pos, c)) return false;
    begin = bytes_.data() + (pos - start_);
    end = bytes_.data() + have_;
    return true;
  }

 private:
  static constexpr std::int64_t kSize = 64 << 10;
  static constexpr std::int64_t kBack = 256;
  const platform::ReadOnlyFile& file_;
  std::int64_t size_;
  std::string bytes_;
  std::int64_t start_ = 0, have_ = 0;
};

bool IsLineEnd(char c) { return c == kCarriageReturn || c == kLineFeed; }

// Where part boundaries go. Each boundary is the first line start at or after a place whose line
// is body text for certain: the line before it is not a marker line by its bytes alone. (Whether
// that line really is a marker depends on the line before it, which may be a marker whose name it
// is; a line that looks like one is passed either way.)
class Boundaries {
 public:
  Boundaries(const platform::ReadOnlyFile& file, std::int64_t size) : window_(file, size), size_(size) {}

  // The boundary at or after `from` (> 0); the size at the end of the file. False when a read
  // failed.
  bool After(std::int64_t from, std::int64_t& out) {
    std::int64_t s = 0;
    if (!LineStartFrom(from - 1, s)) return false;
    for (;;) {
      if (s >= size_) break;
      bool marker = false;
      if (!LineBeforeLooksLikeMarker(s, marker)) return false;
      if (!marker) break;
      if (!LineStartFrom(s, s)) return false;
    }
    out = std::min(s, size_);
    return true;
  }

 private:
  // The start of the first line that begins after byte `p`'s line end (p is any byte of a line,
  // or its line end): the size when the file ends first.
  bool LineStartFrom(std::int64_t p, std::int64_t& out) {
    // A line of hundreds of megabytes is passed a window at a time, not a byte at a time.
    while (p < size_) {
      const char* begin = nullptr;
      const char* end = nullptr;
      if (!window_.From(p, begin, end)) return false;
      const char* q = FindLineEnd(begin, end);
      p += q - begin;
      if (q == end) continue;
      if (*q == kEndOfFile) {  // no line end here
        ++p;
        continue;
      }
      if (*q == kCarriageReturn) {
        char next = 0;
        if (p + 1 < size_ && !window_.At(p + 1, next)) return false;
        if (p + 1 < size_ && next == kLineFeed) ++p;
      }
      break;
    }
    out = p + 1;
    return true;
  }

  // The line ending just before line start `s` reads ".TOPIC:" and spaces. A UTF-8 byte-order
  // mark before the file's first line counts as a line start, as it may be passed over.
  bool LineBeforeLooksLikeMarker(std::int64_t s, bool& marker) {
    marker = false;
    std::int64_t q = s - 1;  // the line end
    char c = 0;
    if (!window_.At(q, c)) return false;
    if (c == kLineFeed && q > 0) {
      char before = 0;
      if (!window_.At(q - 1, before)) return false;
      if (before == kCarriageReturn) --q;
    }
    std::int64_t r = q;  // past the text of the line
    while (r > 0) {
      if (!window_.At(r - 1, c)) return false;
      if (c != ' ') break;
      --r;
    }
    const auto n = static_cast<std::int64_t>(kTopicMarker.size());
    const std::int64_t lineStart = r - n;
    if (lineStart < 0) return true;
    for (std::int64_t i = 0; i < n; ++i) {
      if (!window_.At(lineStart + i, c)) return false;
      if (c != kTopicMarker[static_cast<std::size_t>(i)]) return true;
    }
    if (lineStart > 0) {
      if (!window_.At(lineStart - 1, c)) return false;
      const auto bom = static_cast<std::int64_t>(charset::utf8::kByteOrderMark.size());
      if (!IsLineEnd(c) && lineStart != bom) return true;
    }
    marker = true;
    return true;
  }

  ByteWindow window_;
  std::int64_t size_;
};

// What a worker's last part held, a guess at the next one's size: parts of one file tend to be
// alike, and room reserved at once saves the growing of mapped memory, which every thread of
// the process waits for.
struct PartSizes {
  std::size_t topics = 0, nameBytes = 0;
};

// Scans one part into its own topics and names.
void ScanPart(const platform::ReadOnlyFile& file, bool skipByteOrderMark, std::vector<char>& buffer, PartSizes& last,
              Part& part) {
  try {
    if (buffer.empty()) buffer.resize(kReadBlock);
    if (last.topics > 0) {
      const std::size_t topics = last.topics + last.topics / 4 + 16;
      part.topics.reserve(topics);
      part.names.reserve(topics, last.nameBytes + last.nameBytes / 4 + 256);
    }
    IndexScanner<BasicTopicTable<SmallPageArray>, BasicNameBlock<SmallPageArray>> scanner(part.topics, part.names,
                                                                                          skipByteOrderMark);
    std::int64_t pos = part.begin;
    while (pos < part.end) {
      const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kReadBlock, part.end - pos));
      const std::size_t got = file.ReadFull(buffer.data(), want, pos);
      if (got < want) {
        // An error, or a file cut short since its size was taken.
        part.status = HelpFile::Status::kReadError;
        return;
      }
      std::int64_t textEnd = 0;
      if (!scanner.Feed(buffer.data(), buffer.data() + got, pos, textEnd)) {
        part.textEnd = textEnd;
        scanner.Finish(textEnd);
        return;
      }
      pos += static_cast<std::int64_t>(got);
    }
    // Within the file a part ends after a line end in body text, where Finish adds no line.
    scanner.Finish(part.end);
    last = {part.topics.size(), part.names.ByteSize()};
  } catch (const std::bad_alloc&) {
    part.noMemory = true;
  }
}

// Where a part's topics and names go in the index: all of part 0's (its entry 0 is the index's),
// and the others' from their entry 1.
struct Place {
  std::size_t topic = 0;      // the index's topic number of the part's first topic placed
  std::size_t nameByte = 0;   // the index's name byte of its first name byte
  std::size_t longCount = 0;  // the index's first line count kept beside the bytes, of the part's
  std::size_t longName = 0;   // ... and its first long name
};

// Where the index's topics and names are written.
struct Fills {
  TopicTable::Fill topics{};
  TopicNameTable::Fill names{};
};

// Copies part k's topics and names to their place and gives back the part's memory.
void CopyPart(Part& part, bool first, const Place& place, const Fills& fills) {
  const std::size_t from = first ? 0 : 1;
  part.topics.CopyInto(fills.topics, from, place.topic, place.longCount);
  part.names.CopyInto(fills.names, from, place.topic, place.nameByte, place.longName);
  // Unmapping here would hold up every thread's page faults on the index being written.
  part.topics.Discard();
  part.names.Discard();
}

// Where each of `parts` begins and ends: each nominal place moved on to a boundary. False when a
// read failed.
bool PlaceParts(const platform::ReadOnlyFile& file, std::int64_t size, std::size_t partSize, std::vector<Part>& parts) {
  const std::size_t partCount = parts.size();
  Boundaries boundaries(file, size);
  std::int64_t begin = 0;
  for (std::size_t k = 0; k < partCount; ++k) {
    const std::int64_t nominal = static_cast<std::int64_t>(k + 1) * static_cast<std::int64_t>(partSize);
    std::int64_t end = size;
    // A boundary found past the next nominal place leaves the parts between it empty.
    if (k + 1 < partCount && nominal > begin && !boundaries.After(nominal, end)) return false;
    if (k + 1 < partCount && nominal <= begin) end = begin;
    parts[k].begin = begin;
    parts[k].end = end;
    begin = end;
  }
  return true;
}

// A part's first lines are the last topic's before it: that of the last part before it that
// has a topic (part 0 has at least entry 0).
void CarryFirstLines(std::vector<Part>& parts, std::size_t last) {
  for (std::size_t k = 1, owner = 0; k <= last; ++k) {
    BasicTopicTable<SmallPageArray>& before = parts[owner].topics;
    const std::size_t topic = before.size() - 1;
    before.SetLineCount(topic,
                        static_cast<std::int32_t>(std::min<std::int64_t>(
                            std::int64_t{before.LineCountOf(topic)} + parts[k].topics.LineCountOf(0), kMaxTopicLines)));
    if (parts[k].topics.size() > 1) owner = k;
  }
}

// Each part's place, from the sizes of those before it; `next` is where a part after the last
// would go, which are the sizes of the whole index.
std::vector<Place> PlacesOf(const std::vector<Part>& parts, std::size_t last, Place& next) {
  std::vector<Place> places(last + 1);
  for (std::size_t k = 0; k <= last; ++k) {
    const Part& part = parts[k];
    const std::size_t from = k == 0 ? 0 : 1;
    places[k] = next;
    next.topic += part.topics.size() - from;
    next.nameByte += part.names.ByteSize();
    next.longCount += part.topics.LongCountsFrom(from);
    next.longName += part.names.LongNamesFrom(from);
  }
  return places;
}

}  // namespace

std::optional<HelpFile::Status> BuildIndexInParallel(const platform::ReadOnlyFile& file, const ScanOptions& options,
                                                     TopicIndex& index) {
  const std::int64_t size = file.Size();
  if (size <= 0) return std::nullopt;
  unsigned threads = static_cast<unsigned>(std::min<std::size_t>(options.threads, kMaxThreads));
  if (options.threads == 0) {
    if (size < kParallelFrom) return std::nullopt;
    threads = std::min(platform::UsableCpus(), kMaxThreads);
    if (threads < 2) return std::nullopt;
  }
  // Each part costs its own mappings, whose making and unmapping every thread of the process
  // waits for: parts as large as keep two a thread, between 4 and 8 MiB (larger ones keep more
  // memory in flight while they are copied).
  std::size_t partSize = options.partSize;
  if (partSize == 0) {
    partSize = std::clamp<std::size_t>(static_cast<std::size_t>(size) / (std::size_t{2} * std::max(threads, 1U)),
                                       kLeastPartSize, kMostPartSize);
  }
  const auto partCount =
      static_cast<std::size_t>((size + static_cast<std::int64_t>(partSize) - 1) / static_cast<std::int64_t>(partSize));
  // Room for the index itself: about the file's size at worst for small topics.
  threads = options.threads == 0
                ? platform::PartThreads(partCount, threads)
                : platform::AffordableThreads(static_cast<unsigned>(std::min<std::size_t>(threads, partCount)),
                                              std::size_t{64} << 20);
  if (threads < 2) return std::nullopt;

  std::vector<Part> parts(partCount);
  if (!PlaceParts(file, size, partSize, parts)) return HelpFile::Status::kReadError;

  // Each thread scans parts in turn; nothing after a byte 26 or a failure counts, so the parts
  // after it are not begun.
  const bool skipByteOrderMark = index.encoding == charset::Encoding::kUtf8;
  std::atomic<std::size_t> lastPart{partCount - 1};  // the last part that counts
  {
    std::vector<std::vector<char>> buffers(threads);  // a thread's, made by its first part
    std::vector<PartSizes> lastSizes(threads);
    platform::RunParts(partCount, threads, [&](std::size_t k, unsigned worker) {
      if (k > lastPart.load()) return;
      Part& part = parts[k];
      ScanPart(file, skipByteOrderMark && k == 0, buffers[worker], lastSizes[worker], part);
      if (part.textEnd >= 0 || part.noMemory || part.status != HelpFile::Status::kOk) {
        std::size_t last = lastPart.load();
        while (k < last && !lastPart.compare_exchange_weak(last, k)) {
        }
      }
    });
  }
  const std::size_t last = lastPart.load();

  for (std::size_t k = 0; k <= last; ++k) {
    if (parts[k].noMemory) throw std::bad_alloc();
    if (parts[k].status != HelpFile::Status::kOk) return parts[k].status;
  }
  CarryFirstLines(parts, last);

  Place next;
  const std::vector<Place> places = PlacesOf(parts, last, next);
  if (next.topic > static_cast<std::size_t>(kMaxTopicLines) + 1) throw std::bad_alloc();
  // A file that grew (or was rewritten to another size) during the scan is scanned again by one
  // thread, which reads on to its end.
  const bool textEnded = parts[last].textEnd >= 0;
  if (!textEnded && file.Size() != size) return std::nullopt;

  Fills fills;
  fills.topics = index.Topics.ResizeForFill(next.topic, next.longCount);
  fills.names = index.TopicNames.ResizeForFill(next.nameByte, next.topic, next.longName);
  for (std::size_t k = 0; k <= last; ++k) index.Topics.AppendHighsOf(parts[k].topics, k == 0 ? 0 : 1, places[k].topic);
  platform::RunParts(last + 1, threads, [&](std::size_t k, unsigned) { CopyPart(parts[k], k == 0, places[k], fills); });
  return HelpFile::Status::kOk;
}

}  // namespace helpfile
