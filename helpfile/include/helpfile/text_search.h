// SPDX-License-Identifier: MIT
#pragma once
// The search of every topic's text: the file read in ranges of whole topics by several threads
// at once, each line that holds a match reported once, in the order of the file, while the scan
// runs. The lines before the first marker and the marker and name lines are not text. The find
// dialog and `--grep` both scan with it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "helpfile/help_file.h"
#include "helpfile/text_pattern.h"
#include "helpfile/topic_index.h"

namespace helpfile {

// One line that holds a match, or that could not be searched.
struct TextHit {
  std::int32_t topic = 0;   // entry of the index, 1..N
  std::int32_t line = 0;    // 1-based line of the topic
  std::int32_t column = 0;  // 1-based column of the line's first match, on the line as shown
  std::int32_t length = 0;  // of that match
  std::string text;         // the line as shown (tabs expanded)
  // Why the expression gave up on the line ("match limit exceeded"), so that nobody knows whether
  // it matches; Column and Length are then 0. Empty for a line that matches.
  std::string error;
};

struct TextScanOptions {
  unsigned threads = 0;  // 0: one per core
  // Ranges of whole topics of about this many bytes are handed out to the threads in turn; a
  // topic larger than a range is a range of its own.
  std::size_t rangeBytes = std::size_t{1} << 20;
  std::size_t readBytes = std::size_t{256} << 10;  // one read; a longer line is read whole
  // Lines given with their text; those after are only counted (the total goes on). -1: all.
  std::int64_t listCap = -1;
  // Called by a scanning thread before it reads range `range`, with the scan's cancel flag (tests
  // hold the scan here until they let it go on or it is cancelled).
  std::function<void(std::size_t range, const std::atomic<bool>* cancel)> beforeRange;
};

// Receives the hits in the order of the file: one call at a time, from the scanning threads.
class TextHitSink {
 public:
  // `hits` come in file order (at most listCap in all, lines given up on among them); `matched`
  // counts every line matched so far, listed or not; `bytesDone` of `bytesTotal` are scanned.
  virtual void OnHits(std::vector<TextHit>& hits, std::int64_t matched, std::int64_t bytesDone,
                      std::int64_t bytesTotal) = 0;
  // A sink that writes its hits out may turn them into text on the scanning threads, so that the
  // thread that takes them in order only writes. Called with the hits of a range found so far
  // (several ranges at once, in no order; a range's several times, in its order; not when listCap
  // is set): it appends the text of the first ones to `text` and takes them out of `hits`. OnText
  // gets a range's text, in the order of the file, right before OnHits gets its hits left.
  virtual void FormatHits(std::vector<TextHit>& /*hits*/, std::string& /*text*/) const {}
  virtual void OnText(std::string& /*text*/) {}

 protected:
  ~TextHitSink() = default;
};

struct TextScanResult {
  HelpFile::Status status = HelpFile::Status::kOk;
  std::int64_t matched = 0;  // lines that hold a match
  std::int64_t gaveUp = 0;   // lines the expression gave up on (each given as a hit with its Error)
  bool cancelled = false;
};

// Scans the topics of `index` in the file at `path` for `pattern`. `cancel`, when given and set
// (from any thread), ends the scan after the read under way; no hit is given after that.
TextScanResult ScanTopicText(const std::string& path, const TopicIndex& index, const TextPattern& pattern,
                             TextHitSink& sink, const TextScanOptions& options = {},
                             const std::atomic<bool>* cancel = nullptr);

}  // namespace helpfile
