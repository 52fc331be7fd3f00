// SPDX-License-Identifier: MIT
#pragma once
// The topics of a help file handed out in parts to several threads: each page is independent of
// every other, so threads read a part of about a megabyte of the file at a time, lay out and
// write its topics, and hand back what the calling thread gathers in file order (the search
// index's share of the part, the counts). A part is read with one read, its lines split in
// memory and given as views, so nothing is allocated a line.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "helpfile/help_file.h"
#include "helpfile/topic_index.h"

namespace exporter {

// What one part hands back to the calling thread.
struct PartOutput {
  std::string text;  // gathered in file order
  std::size_t files = 0;
  std::size_t links = 0;
  std::size_t brokenLinks = 0;
  std::string error;  // set by a writer that failed: the export stops there
};

// Writes topics on one thread; each thread has its own.
class TopicPartWriter {
 public:
  virtual ~TopicPartWriter() = default;
  // Topic `topic` (1..N) and its lines as the file holds them, without line ends. False, with
  // part.Error set, stops the export.
  virtual bool Topic(std::size_t topic, std::span<const std::string_view> lines, PartOutput& part) = 0;
};

struct TopicPartPlan {
  std::size_t partBytes = std::size_t{1} << 20;  // a part ends at the first topic past this
  unsigned threads = 0;                          // 0: chosen by the topics' size, at most kMaxExportThreads
};
inline constexpr unsigned kMaxExportThreads = 16;

// Runs every topic of `index` through writers made by `newWriter` (one a thread) and gives each
// part's output to `inOrder` on the calling thread, in file order. The parts are read from `path`
// opened anew (one descriptor shared by the threads), which must still be the open `file` the
// index was built from: another file, or this one changed, fails. Returns an empty string, or
// why the export stopped (the reason of the first part in file order that failed).
std::string RunTopicParts(const helpfile::HelpFile& file, const std::string& path, const helpfile::TopicIndex& index,
                          const TopicPartPlan& plan, const std::function<std::unique_ptr<TopicPartWriter>()>& newWriter,
                          const std::function<void(PartOutput&)>& inOrder);

}  // namespace exporter
