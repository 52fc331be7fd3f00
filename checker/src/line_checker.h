// SPDX-License-Identifier: MIT
#pragma once
// The second reading of a help file: its lines, with the topic index of the first reading at
// hand. The file is cut into parts at the starts of topic bodies, so that each part knows from
// the index alone which topic and which line it begins with, and the parts are checked one a
// thread. A part's findings are kept with it in file order, told later by the caller in the
// order of the parts: the same findings, in the same order, as one reading front to back.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "charset/encoding.h"
#include "checker/help_checker.h"
#include "checker/near_names.h"
#include "helpfile/mapped_array.h"
#include "helpfile/topic_index.h"
#include "platform/read_only_file.h"

namespace checker {

// What every part reads and none writes, but for the bytes of `flags` of its own topics.
struct FileContext {
  const platform::ReadOnlyFile* file = nullptr;
  const CheckOptions* options = nullptr;
  // The viewers' index of the file, its lookup built; its line counts (Topics, [0] those before
  // the first marker) are what every part checks its lines against.
  const helpfile::TopicIndex* index = nullptr;
  std::int32_t topicCount = 0;
  std::size_t longestName = 0;  // in bytes
  const NearNames* near = nullptr;
  charset::Encoding encoding = charset::Encoding::kCp437;
  // Per topic 1..N: the line of its marker (from the index's line counts, see `ownsTopicLines`).
  helpfile::MappedArray<std::int64_t>* topicLine = nullptr;
  helpfile::MappedArray<std::uint8_t>* flags = nullptr;  // TopicFlag bits per topic
  std::int32_t contents = 0;                             // the topic named Contents, or 0
  // Read as UTF-8 because the user said so, though its first 64 KiB are not UTF-8.
  bool hintCp437 = false;
  // Findings are formatted by it into PartResult::text; none: kept in PartResult::told.
  const FindingSink* sink = nullptr;
};

// TopicFlag bits
inline constexpr std::uint8_t kReached = 1;
inline constexpr std::uint8_t kNotListed = 2;     // warned about already: no "not reached"
inline constexpr std::uint8_t kNoLinesKnown = 4;  // warned about already: no "no lines"
inline constexpr std::uint8_t kRepeated = 16;     // an earlier topic has its name

struct PartPlan {
  std::int64_t begin = 0;  // byte offset of its first line
  std::int64_t end = -1;   // of the first line of the next part; -1: to the end of the file
  std::int64_t line = 1;   // number of its first line
  std::int64_t topic = 0;  // whose body it begins in; 0: the first part, before any marker
  // The part that reads the whole file sets topicLine itself; parts check it.
  bool ownsTopicLines = false;
  // What the next part begins with, for the check that both readings saw the same file.
  std::int64_t nextLine = 0;
  std::int64_t nextTopic = 0;
};

struct PartResult {
  // At most CheckOptions::maxTold of them (all when it is 0): as findings, or, with a sink,
  // as their text one after another, each with where its text ends and what it is.
  std::vector<Finding> told;
  struct TextFinding {
    std::size_t end;
    Severity kind;
  };
  std::string text;
  std::vector<TextFinding> textFindings;
  // Of the findings told, those already handed on while the part was checked (PartOutlet).
  std::size_t handedOn = 0;
  std::size_t ToldCount() const { return handedOn + told.size() + textFindings.size(); }
  std::int64_t untoldErrors = 0;
  std::int64_t untoldWarnings = 0;
  std::int64_t links = 0;
  // Every link that leads to a topic: (from, to), from in file order.
  std::vector<std::pair<std::int32_t, std::int32_t>> targets;
  bool changed = false;  // what it read is not what the index says
  enum class Failure { kNone, kNoMemory, kReadError } failed = Failure::kNone;
  // A code page 437 file: the first part's look at the first 64 KiB warned that they are
  // UTF-8 or UTF-16, or found a byte that is no part of UTF-8; after them, the valid UTF-8
  // sequences of two or more bytes (the first of them where, and its bytes) until a byte that
  // is none.
  bool headWarned = false;
  bool headNotUtf8 = false;
  std::int64_t tailSequences = 0;
  bool tailNotUtf8 = false;
  std::int64_t tailLine = 0;
  std::int64_t tailColumn = 0;
  std::string tailBytes;
  // Just after the last byte of the lines read (the last part only): offset, line, column.
  std::int64_t endOffset = 0;
  std::int64_t endLine = 0;
  std::int64_t endColumn = 1;
};

// Is handed the findings a part holds so far (told, or text and textFindings), in file order
// after those handed before; the part lets them go and goes on. A part of millions of findings
// thus never holds them all.
using PartOutlet = std::function<void(PartResult&)>;
// A part that holds this many findings hands them to its outlet.
inline constexpr std::size_t kPartFindingsHeld = std::size_t{1} << 16;

// Checks the lines of `plan` into `result`; with an `outlet`, its findings go there as they
// pile up, the rest stay in `result`. Safe to run for several parts at once.
void CheckPart(const FileContext& context, const PartPlan& plan, PartResult& result,
               const PartOutlet* outlet = nullptr);

}  // namespace checker
