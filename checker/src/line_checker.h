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

// What every part reads and none writes, but for the bytes of `Flags` of its own topics.
struct FileContext {
  const platform::ReadOnlyFile* File = nullptr;
  const CheckOptions* Options = nullptr;
  // The viewers' index of the file, its lookup built; its line counts (Topics, [0] those before
  // the first marker) are what every part checks its lines against.
  const helpfile::TopicIndex* Index = nullptr;
  std::int32_t TopicCount = 0;
  std::size_t LongestName = 0;  // in bytes
  const NearNames* Near = nullptr;
  charset::Encoding Encoding = charset::Encoding::kCp437;
  // Whether the encoding was named by the user rather than told from the file.
  bool EncodingForced = false;
  // Per topic 1..N: the line of its marker (from the index's line counts, see `OwnsTopicLines`).
  helpfile::MappedArray<std::int64_t>* TopicLine = nullptr;
  helpfile::MappedArray<std::uint8_t>* Flags = nullptr;  // TopicFlag bits per topic
  std::int32_t Contents = 0;                             // the topic named Contents, or 0
  // Read as UTF-8 because the user said so, though its first 64 KiB are not UTF-8.
  bool HintCp437 = false;
  // Findings are formatted by it into PartResult::Text; none: kept in PartResult::Told.
  const FindingSink* Sink = nullptr;
};

// TopicFlag bits
inline constexpr std::uint8_t kReached = 1;
inline constexpr std::uint8_t kNotListed = 2;     // warned about already: no "not reached"
inline constexpr std::uint8_t kNoLinesKnown = 4;  // warned about already: no "no lines"
inline constexpr std::uint8_t kWalked = 8;        // reached, and its links followed by the walk
inline constexpr std::uint8_t kRepeated = 16;     // an earlier topic has its name

struct PartPlan {
  std::int64_t Begin = 0;  // byte offset of its first line
  std::int64_t End = -1;   // of the first line of the next part; -1: to the end of the file
  std::int64_t Line = 1;   // number of its first line
  std::int64_t Topic = 0;  // whose body it begins in; 0: the first part, before any marker
  // The part that reads the whole file sets TopicLine itself; parts check it.
  bool OwnsTopicLines = false;
  // What the next part begins with, for the check that both readings saw the same file.
  std::int64_t NextLine = 0;
  std::int64_t NextTopic = 0;
};

struct PartResult {
  // At most CheckOptions::MaxTold of them (all when it is 0): as findings, or, with a sink,
  // as their text one after another, each with where its text ends and what it is.
  std::vector<Finding> Told;
  struct TextFinding {
    std::size_t End;
    Severity Kind;
  };
  std::string Text;
  std::vector<TextFinding> TextFindings;
  // Of the findings told, those already handed on while the part was checked (PartOutlet).
  std::size_t HandedOn = 0;
  std::size_t ToldCount() const { return HandedOn + Told.size() + TextFindings.size(); }
  std::int64_t UntoldErrors = 0;
  std::int64_t UntoldWarnings = 0;
  std::int64_t Links = 0;
  // Every link that leads to a topic: (from, to), from in file order.
  std::vector<std::pair<std::int32_t, std::int32_t>> Targets;
  bool Changed = false;  // what it read is not what the index says
  enum class Failure { kNone, kNoMemory, kReadError } Failed = Failure::kNone;
  // A code page 437 file: the first part's look at the first 64 KiB warned that they are
  // UTF-8 or UTF-16, or found a byte that is no part of UTF-8; after them, the valid UTF-8
  // sequences of two or more bytes (the first of them where, and its bytes) until a byte that
  // is none.
  bool HeadWarned = false;
  bool HeadNotUtf8 = false;
  std::int64_t TailSequences = 0;
  bool TailNotUtf8 = false;
  std::int64_t TailLine = 0;
  std::int64_t TailColumn = 0;
  std::string TailBytes;
  // Just after the last byte of the lines read (the last part only): offset, line, column.
  std::int64_t EndOffset = 0;
  std::int64_t EndLine = 0;
  std::int64_t EndColumn = 1;
};

// Is handed the findings a part holds so far (Told, or Text and TextFindings), in file order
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
