// SPDX-License-Identifier: MIT
#include "topic_parts.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "helpfile/line_splitter.h"
#include "platform/file_identity.h"
#include "platform/part_runner.h"
#include "platform/read_only_file.h"

namespace exporter {
namespace {

constexpr const char* kChanged = "the file changed while it was exported";
constexpr std::int64_t kLargeTopicBytes = std::int64_t{64} << 10;
constexpr unsigned kThreadsForSmallTopics = 3;

// The bytes of one part, in a buffer that keeps its memory from part to part.
class PartBuffer {
 public:
  // Reads [begin, end) of `file`; an error message, or nullptr.
  const char* Read(const platform::ReadOnlyFile& file, std::int64_t begin, std::int64_t end) {
    size_ = static_cast<std::size_t>(end - begin);
    if (size_ > capacity_) {
      bytes_.reset();
      bytes_ = std::make_unique_for_overwrite<char[]>(size_);  // NOLINT(modernize-avoid-c-arrays)
      capacity_ = size_;
    }
    std::size_t got = 0;
    while (got < size_) {
      const std::int64_t n = file.ReadAt(bytes_.get() + got, size_ - got, begin + static_cast<std::int64_t>(got));
      if (n < 0) return "the file could not be read";
      if (n == 0) return kChanged;
      got += static_cast<std::size_t>(n);
    }
    return nullptr;
  }
  const char* Data() const { return bytes_.get(); }
  std::size_t Size() const { return size_; }

 private:
  std::unique_ptr<char[]> bytes_;  // NOLINT(modernize-avoid-c-arrays)
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The topics [first, last) of a part: read, split into lines as HelpFile::ReadTopic splits them,
// and written. False with out.Error set when the export must stop.
bool RunPart(const platform::ReadOnlyFile& file, std::int64_t fileSize, const helpfile::TopicIndex& index,
             std::size_t first, std::size_t last, PartBuffer& buffer, std::vector<std::string_view>& lines,
             TopicPartWriter& writer, PartOutput& out) {
  const std::size_t n = index.Topics.size() - 1;
  const std::int64_t begin = index.Topics[first].FilePos;
  const std::int64_t end = last <= n ? index.Topics[last].FilePos : fileSize;
  if (begin < 0 || end < begin || end > fileSize) {
    out.error = kChanged;
    return false;
  }
  if (const char* error = buffer.Read(file, begin, end)) {
    out.error = error;
    return false;
  }
  const char* const data = buffer.Data();
  const char* const dataEnd = data + buffer.Size();
  for (std::size_t k = first; k < last; ++k) {
    const helpfile::HelpTopicEntry& entry = index.Topics[k];
    const auto count = static_cast<std::size_t>(std::max(entry.LineCount, 0));
    lines.clear();
    if (count > 0) {
      const char* p = data + (entry.FilePos - begin);
      helpfile::LineSplitter splitter;
      const helpfile::LineTail tail = splitter.Feed(p, dataEnd, [&](std::string_view line) {
        lines.push_back(line);
        return lines.size() < count;
      });
      // The end of the file ends the last line.
      if (lines.size() < count && !tail.open.empty()) lines.push_back(tail.open);
      if (lines.size() < count) {
        out.error = kChanged;
        return false;
      }
    }
    if (!writer.Topic(k, lines, out)) return false;
  }
  return true;
}

}  // namespace

std::string RunTopicParts(const helpfile::HelpFile& file, const std::string& path, const helpfile::TopicIndex& index,
                          const TopicPartPlan& plan, const std::function<std::unique_ptr<TopicPartWriter>()>& newWriter,
                          const std::function<void(PartOutput&)>& inOrder) {
  platform::ReadOnlyFile in;
  if (!in.Open(path)) return "the file could not be read";
  const std::optional<platform::FileIdentity> indexed = file.Identity();
  const std::optional<platform::FileIdentity> now = platform::IdentityOfOpenFile(in.Descriptor());
  if (!indexed || !now || !(*indexed == *now)) return kChanged;
  const std::int64_t fileSize = now->size;

  // Each part is the topics whose bodies start within PartBytes of its first one's.
  const std::size_t n = index.Topics.size() - 1;
  std::vector<std::size_t> firsts;
  for (std::size_t k = 1; k <= n;) {
    firsts.push_back(k);
    const std::int64_t start = index.Topics[k].FilePos;
    for (++k; k <= n && index.Topics[k].FilePos - start < static_cast<std::int64_t>(plan.partBytes);) ++k;
  }
  const std::size_t parts = firsts.size();
  firsts.push_back(n + 1);

  unsigned threads = plan.threads;
  if (threads == 0) {
    // Files are made in one directory, which the file system changes for one file at a time:
    // where most of the work is making files (small topics), more than two threads making parts
    // only wait in the kernel (measured on a million topics of 700 bytes: 2 as fast as 4 or 15,
    // with a quarter of their system time), beside the caller's, which writes what they made.
    // Large topics are converting text, which spreads over cores.
    const std::int64_t bytesPerTopic = n == 0 ? 0 : fileSize / static_cast<std::int64_t>(n);
    threads =
        platform::PartThreads(parts, bytesPerTopic < kLargeTopicBytes ? kThreadsForSmallTopics : kMaxExportThreads);
  }
  threads = static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(parts, 1)));
  // Parts may be done ahead of the one the calling thread waits for, but not without bound.
  const std::size_t window = 2 * static_cast<std::size_t>(threads) + 2;

  // What a thread keeps from part to part, made on that thread: apart in memory, as each
  // writes its own all the time.
  struct Worker {
    std::unique_ptr<TopicPartWriter> writer;
    PartBuffer buffer;
    std::vector<std::string_view> lines;
  };
  std::vector<std::unique_ptr<Worker>> workers(threads);
  // Part p's in p % window; a slot's text keeps its memory for the parts to come.
  std::vector<PartOutput> slots(window);
  std::string error;
  platform::RunPartsInOrder(
      parts, threads, window,
      [&](const platform::PartPlace& place) {
        const std::size_t p = place.Part();
        std::unique_ptr<Worker>& made = workers[place.Worker()];
        PartOutput& out = slots[p % window];
        bool ok = false;
        try {
          if (!made) made = std::make_unique<Worker>();
          Worker& w = *made;
          if (!w.writer) w.writer = newWriter();
          ok = RunPart(in, fileSize, index, firsts[p], firsts[p + 1], w.buffer, w.lines, *w.writer, out);
        } catch (const std::bad_alloc&) {
          out.error = "not enough memory to export a topic";
        }
        if (!ok && out.error.empty()) out.error = "a topic could not be written";
      },
      [&](std::size_t p) {
        PartOutput& out = slots[p % window];
        if (!out.error.empty()) {
          error = out.error;
        } else {
          try {
            inOrder(out);
          } catch (const std::bad_alloc&) {
            error = "not enough memory to export a topic";
          }
        }
        std::string text = std::move(out.text);
        text.clear();
        out = PartOutput{};
        out.text = std::move(text);
        return error.empty();
      });
  return error;
}

}  // namespace exporter
