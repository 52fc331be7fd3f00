// SPDX-License-Identifier: MIT
#include "checker/help_checker.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <new>
#include <optional>

#include "checker/near_names.h"
#include "helpfile/format.h"
#include "helpfile/help_file.h"
#include "helpfile/mapped_array.h"
#include "helpfile/topic_index.h"
#include "line_checker.h"
#include "link_graph.h"
#include "message_text.h"
#include "platform/part_runner.h"
#include "platform/read_only_file.h"
#include "platform/thread_budget.h"

namespace checker {
namespace {

using helpfile::HelpFile;

// The findings as they are told, in order: the first CheckOptions::maxTold of them, the rest
// only counted.
class Teller {
 public:
  // To `report`, or with `sink` (not null) as text.
  Teller(const CheckOptions& options, CheckResult& result, const std::function<void(const Finding&)>* report,
         FindingSink* sink, bool utf8)
      : options_(options), result_(result), report_(report), sink_(sink), utf8_(utf8) {}

  bool Wanted(FindingKind what) const { return (options_.disabled & KindBit(what)) == 0; }

  void Tell(Finding&& f) {
    ++(f.kind == Severity::kError ? result_.errors : result_.warnings);
    if (options_.maxTold != 0 && told_ >= options_.maxTold) {
      ++result_.untold;
      return;
    }
    ++told_;
    if (utf8_ && !f.utf8) {
      // Made here rather than by a part: in the file's encoding too.
      f.message = Utf8Message(f.message);
      f.utf8 = true;
    }
    if (sink_ != nullptr) {
      text_.clear();
      sink_->Format(f, text_);
      sink_->Write(text_);
    } else {
      (*report_)(f);
    }
  }
  // The findings of a part as text: those up to the cap written, the rest counted.
  void TellText(const PartResult& part) {
    std::size_t told = 0;  // the end of the text of those told
    for (const PartResult::TextFinding& t : part.textFindings) {
      ++(t.kind == Severity::kError ? result_.errors : result_.warnings);
      if (options_.maxTold != 0 && told_ >= options_.maxTold) {
        ++result_.untold;
      } else {
        ++told_;
        told = t.end;
      }
    }
    if (told > 0) sink_->Write(std::string_view(part.text).substr(0, told));
  }
  // How many more findings are told; -1: all.
  std::int64_t Room() const { return options_.maxTold == 0 ? -1 : std::max<std::int64_t>(options_.maxTold - told_, 0); }
  FindingSink* Sink() const { return sink_; }
  // Past the findings told: counts one of `kind`, and true. Asked before a message is made
  // for findings a file can have millions of.
  bool OnlyCounted(Severity kind) {
    if (options_.maxTold == 0 || told_ < options_.maxTold) return false;
    ++(kind == Severity::kError ? result_.errors : result_.warnings);
    ++result_.untold;
    return true;
  }
  // Findings past a part's own cap: past the whole file's too.
  void CountUntold(std::int64_t errors, std::int64_t warnings) {
    result_.errors += errors;
    result_.warnings += warnings;
    result_.untold += errors + warnings;
  }
  void Error(FindingKind what, std::int64_t line, std::int64_t column, std::string message) {
    Tell(Finding{line, column, Severity::kError, std::move(message), what, {}});
  }
  void Warning(FindingKind what, std::int64_t line, std::int64_t column, std::string message) {
    if (Wanted(what)) Tell(Finding{line, column, Severity::kWarning, std::move(message), what, {}});
  }

 private:
  const CheckOptions& options_;
  CheckResult& result_;
  const std::function<void(const Finding&)>* report_;
  FindingSink* sink_;
  bool utf8_;
  std::int64_t told_ = 0;
  std::string text_;
};

// What the second reading takes from the first, besides the index itself: the line of every
// topic's marker while the index's line counts tell it (a topic of 2^31 lines or more has its
// count cut short), and where the parts begin: at the body of a topic, some megabytes apart, the
// first part reaching past the first 64 KiB, whose look at the encoding ends at the first line
// after them.
struct FromIndex {
  helpfile::MappedArray<std::int64_t> topicLine;  // per topic 1..N: the line of its marker
  bool linesFromIndex = false;
  std::vector<PartPlan> parts;
};

// The least size of a part of the lines read by a thread of their own.
constexpr std::int64_t kLeastPart = std::int64_t{1} << 20;

void ReadIndex(const helpfile::TopicIndex& index, std::int32_t topics, std::int64_t fileSize, unsigned threads,
               const CheckOptions& options, FromIndex& out) {
  constexpr auto kCut = std::numeric_limits<std::int32_t>::max();
  const helpfile::TopicTable& table = index.Topics;
  out.topicLine.Assign(static_cast<std::size_t>(topics) + 2);
  out.parts.assign(1, PartPlan{});
  constexpr std::int64_t kLeast = kLeastPart;
  // Every finding of an uncapped run waits in its part until it is told: parts stay small.
  const std::int64_t most = options.maxTold == 0 ? 2 * kLeast : 16 * kLeast;
  const std::int64_t step = std::clamp<std::int64_t>(fileSize / (std::int64_t{threads} * 16), kLeast, most);
  const auto planned = static_cast<std::int64_t>(table.size()) - 1;  // the topics the index has
  const bool cutting = threads > 1 && fileSize >= 2 * step && planned >= 3;
  bool cut = false;
  std::int64_t line = 0;    // of topic k's marker
  std::int64_t before = 0;  // the position of topic k - 1
  for (std::size_t k = 0; k < table.size(); ++k) {
    const std::int64_t begin = table.FilePosOf(k);
    const std::int64_t last = before;
    before = begin;
    if (k == 0 || static_cast<std::int64_t>(k) > topics) continue;
    const std::int32_t previous = table.LineCountOf(k - 1);
    if (previous == kCut) cut = true;
    line = k == 1 ? std::int64_t{previous} + 1 : line + 2 + previous;
    out.topicLine[k] = line;
    if (!cutting || cut || k < 2 || static_cast<std::int64_t>(k) >= planned) continue;
    if (begin - out.parts.back().begin < step || last < 65536 || begin >= fileSize) continue;
    PartPlan next;
    next.begin = begin;
    next.line = line + 2;
    next.topic = static_cast<std::int64_t>(k);
    out.parts.back().end = begin;
    out.parts.back().nextLine = next.line;
    out.parts.back().nextTopic = next.topic;
    out.parts.push_back(next);
  }
  out.linesFromIndex = !cut;
  if (cut) out.parts.assign(1, PartPlan{});
}

// A code page 437 file whose first 64 KiB say nothing of its encoding, but whose bytes above
// 127 after them all pair into UTF-8: it was written in UTF-8 after an ASCII start.
class TailLook {
 public:
  // Enough sequences that box drawing pairing by chance (─┐ is C4 BF) is not taken for UTF-8.
  static constexpr std::int64_t kEnough = 4;

  void Add(const PartResult& part) {
    if (part.headWarned || part.headNotUtf8 || part.tailNotUtf8) notUtf8_ = true;
    if (part.tailSequences > 0 && sequences_ == 0) {
      line_ = part.tailLine;
      column_ = part.tailColumn;
      bytes_ = part.tailBytes;
    }
    sequences_ += part.tailSequences;
  }
  void Tell(Teller& teller) const {
    if (notUtf8_ || sequences_ < kEnough) return;
    teller.Warning(FindingKind::kEncoding, line_, column_,
                   "the file looks like UTF-8 after its first 64 KiB: " + std::to_string(sequences_) +
                       " characters of two or more bytes and no byte that is not UTF-8, but the viewers tell the "
                       "encoding from the first 64 KiB, read code page 437 and show '" +
                       bytes_ + "' (begin the file with a UTF-8 byte order mark, EF BB BF)");
  }

 private:
  bool notUtf8_ = false;
  std::int64_t sequences_ = 0;
  std::int64_t line_ = 0;
  std::int64_t column_ = 0;
  std::string bytes_;
};

// Fewer topics than this are walked and told by one thread.
constexpr std::size_t kManyNames = std::size_t{1} << 17;

// The threads of a check: under a limit on address space (ulimit -v) as many as leave room for
// the rest of it, perhaps the caller's alone, which then checks the parts in the memory of one.
unsigned ThreadCount() { return platform::PartThreads(std::numeric_limits<std::size_t>::max(), 16); }

// A byte 26 ends the file for the viewers: read from where the lines ended.
void EndOfFileByte(const platform::ReadOnlyFile& file, const PartResult& last, Teller& teller) {
  std::int64_t fileSize = file.Size();
  if (!teller.Wanted(FindingKind::kEndOfFileByte) || last.endOffset >= fileSize) return;
  char bytes[3];
  std::int64_t got = file.ReadAt(bytes, sizeof bytes, last.endOffset);
  std::int64_t line = last.endLine;
  std::int64_t column = last.endColumn;
  for (std::int64_t i = 0; i < got; ++i) {
    char c = bytes[i];
    if (c == helpfile::kLineFeed && i > 0 && bytes[i - 1] == helpfile::kCarriageReturn) continue;
    if (c == helpfile::kCarriageReturn || c == helpfile::kLineFeed) {
      if (last.endLine > 0) ++line;
      column = 1;
      continue;
    }
    if (c != helpfile::kEndOfFile) return;
    std::int64_t after = fileSize - (last.endOffset + i + 1);
    if (after <= 0) return;  // the DOS habit of a byte 26 as the file's last byte
    teller.Warning(FindingKind::kEndOfFileByte, std::max<std::int64_t>(line, 1), column,
                   "byte 26 (Ctrl+Z) ends the file here for the viewers: the " + std::to_string(after) +
                       (after == 1 ? " byte after it is" : " bytes after it are") + " never read");
    return;
  }
}

// Every unreached topic a finding: those of many topics formatted by several threads, a chunk
// of topics a thread, and told in order.
void TellUnreached(const helpfile::TopicNameTable& names, const helpfile::MappedArray<std::int64_t>& topicLine,
                   const helpfile::MappedArray<std::uint8_t>& flags, const std::string& from, bool utf8,
                   unsigned threads, Teller& teller) {
  const auto topicCount = static_cast<std::int32_t>(names.empty() ? 0 : names.size() - 1);
  auto finding = [&](std::int32_t k) {
    Finding f{
        topicLine[static_cast<std::size_t>(k)] + 1,
        1,
        Severity::kWarning,
        "topic " +
            Quote(names[static_cast<std::size_t>(k)], utf8 ? charset::Encoding::kUtf8 : charset::Encoding::kCp437) +
            " is not reached by any link from " + from + ": only the Search list finds it",
        FindingKind::kUnreached,
        {}};
    return f;
  };
  auto unreached = [&](std::int32_t k) { return !(flags[static_cast<std::size_t>(k)] & (kReached | kNotListed)); };
  FindingSink* sink = teller.Sink();
  if (sink == nullptr || threads <= 1 || static_cast<std::size_t>(topicCount) < kManyNames) {
    for (std::int32_t k = 1; k <= topicCount; ++k) {
      if (!unreached(k) || teller.OnlyCounted(Severity::kWarning)) continue;
      teller.Tell(finding(k));
    }
    return;
  }
  constexpr std::int32_t kChunk = 1 << 12;
  const auto chunks = static_cast<std::size_t>((topicCount + kChunk - 1) / kChunk);
  auto firstOf = [&](std::size_t chunk) { return static_cast<std::int32_t>(chunk) * kChunk + 1; };
  // Enough chunks ahead to keep the threads busy, few enough that their text stays small.
  const std::size_t ahead = std::size_t{threads} * 4;
  std::vector<PartResult> texts(ahead);
  std::int32_t rest = 0;  // once nothing more is told, the topics from here on are only counted
  // How many more are told (-1: all) when a chunk begins: it makes at most that many messages.
  std::atomic<std::int64_t> room{teller.Room()};
  platform::RunPartsInOrder(
      chunks, threads, ahead,
      [&](const platform::PartPlace& place) {
        PartResult& t = texts[place.Part() % ahead];
        t.text.clear();
        t.textFindings.clear();
        t.untoldWarnings = 0;
        const std::int64_t most = room.load(std::memory_order_relaxed);
        for (std::int32_t k = firstOf(place.Part()); k < firstOf(place.Part() + 1) && k <= topicCount; ++k) {
          if (!unreached(k)) continue;
          if (most >= 0 && static_cast<std::int64_t>(t.textFindings.size()) >= most) {
            ++t.untoldWarnings;
            continue;
          }
          Finding f = finding(k);
          if (utf8) {
            f.message = Utf8Message(f.message);
            f.utf8 = true;
          }
          sink->Format(f, t.text);
          t.textFindings.push_back({t.text.size(), Severity::kWarning});
        }
      },
      [&](std::size_t i) {
        teller.TellText(texts[i % ahead]);
        teller.CountUntold(0, texts[i % ahead].untoldWarnings);
        room.store(teller.Room(), std::memory_order_relaxed);
        if (teller.Room() != 0) return true;
        rest = firstOf(i + 1);
        return false;
      });
  if (rest == 0) return;
  std::int64_t untold = 0;
  for (std::int32_t k = rest; k <= topicCount; ++k) untold += unreached(k) ? 1 : 0;
  teller.CountUntold(0, untold);
}

// The first reading, by the viewer's index: the check reads topics, names and lookups from it,
// so they are exactly the viewer's. Tells why the file cannot be read, if it cannot.
std::optional<std::string> FirstReading(const std::string& path, const CheckOptions& options,
                                        helpfile::TopicIndex& index, charset::Encoding& encoding,
                                        std::int64_t& fileSize) {
  HelpFile file(options.blockSize);
  if (file.Open(path) != HelpFile::Status::kOk) return platform::OpenFailureReason(path);
  helpfile::ScanOptions scan;
  scan.forcedEncoding = options.encoding;
  switch (file.BuildIndex(index, scan)) {
    case HelpFile::Status::kOk: encoding = index.encoding; break;
    case HelpFile::Status::kNoTopics: {
      // No index, so no encoding from it: told here by the same rule.
      std::string head(charset::kEncodingSniffBytes, '\0');
      platform::ReadOnlyFile start;
      std::int64_t got = start.Open(path) ? start.ReadAt(head.data(), head.size(), 0) : 0;
      head.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
      encoding = options.encoding ? *options.encoding : charset::DetectEncoding(head);
      break;
    }
    case HelpFile::Status::kNoMemory: return "not enough memory for its topic index";
    default: return "read error";
  }
  fileSize = std::max<std::int64_t>(file.Size(), 0);
  return std::nullopt;
}

// What the second reading gathers of the whole file, part by part, besides the findings.
struct SecondReading {
  explicit SecondReading(std::int32_t topics, std::int64_t fileSize) : graph(topics, fileSize) {}
  LinkGraph graph;
  bool changed = false;
  PartResult last;  // where the lines of the last part end
  TailLook tail;
};

// The second reading: the parts checked by `threads` threads and told in order. Tells why the
// file could not be read, if it could not.
const char* ReadParts(const FileContext& context, const std::vector<PartPlan>& parts, unsigned threads, Teller& teller,
                      CheckResult& result, SecondReading& read) {
  const unsigned workers = parts.size() > 1 ? threads : 1;
  // The parts checked at most `ahead` ahead of the one being told, in order. A part that piles
  // up findings hands them to this thread while it is the one being told, and waits for its
  // turn before that: the findings held are a few parts' worth of kPartFindingsHeld.
  const std::size_t ahead = std::size_t{workers} * 2 + 2;
  std::vector<std::unique_ptr<PartResult>> results(ahead);  // part i's in i % ahead
  const PartOutlet tell = [&](PartResult& part) {
    for (Finding& f : part.told) teller.Tell(std::move(f));
    if (!part.textFindings.empty()) teller.TellText(part);
  };
  const char* failure = nullptr;
  platform::RunPartsInOrder(
      parts.size(), workers, ahead,
      [&](const platform::PartPlace& place) {
        std::unique_ptr<PartResult>& made = results[place.Part() % ahead];
        const PartOutlet handOn = [&](PartResult& piece) { place.ToCaller([&] { tell(piece); }); };
        try {
          made = std::make_unique<PartResult>();
          CheckPart(context, parts[place.Part()], *made, &handOn);
        } catch (const std::bad_alloc&) {
          made.reset();  // told as no memory
        }
      },
      [&](std::size_t i) {
        std::unique_ptr<PartResult> held = std::move(results[i % ahead]);
        if (!held || held->failed == PartResult::Failure::kNoMemory) failure = "not enough memory";
        if (held && held->failed == PartResult::Failure::kReadError) failure = "read error";
        if (failure != nullptr) return false;
        PartResult& part = *held;
        tell(part);
        teller.CountUntold(part.untoldErrors, part.untoldWarnings);
        result.links += part.links;
        for (auto [from, to] : part.targets) read.graph.Record(from, to);
        read.changed = read.changed || part.changed;
        read.tail.Add(part);
        if (i + 1 == parts.size()) {
          read.last.endOffset = part.endOffset;
          read.last.endLine = part.endLine;
          read.last.endColumn = part.endColumn;
        }
        return true;
      });
  return failure;
}

// The no-topics error, or the lines before the first marker.
void TellHead(const helpfile::TopicIndex& index, std::int32_t topicCount, Teller& teller) {
  if (topicCount == 0) {
    teller.Error(FindingKind::kNoTopics, 1, 1,
                 "no topics: the file has no .TOPIC: marker line, so the viewers refuse it");
  } else if (std::int64_t before = index.Topics.LineCountOf(0); before > 0) {
    teller.Warning(FindingKind::kPreamble, 1, 1,
                   std::to_string(before) + (before == 1 ? " line comes" : " lines come") +
                       " before the first .TOPIC: marker line and " + (before == 1 ? "belongs" : "belong") +
                       " to no topic: never shown");
  }
}

// The topics of the search-only names the file has; which it has, in `result`.
template <typename Find>
std::vector<std::int32_t> SearchOnlyTopics(const Find& find, const CheckOptions& options, bool utf8,
                                           CheckResult& result) {
  std::vector<std::int32_t> topics;
  for (std::size_t i = 0; i < options.searchOnly.size(); ++i) {
    bool given = utf8 && i < options.searchOnlyUtf8.size();
    std::int32_t t = find(given ? options.searchOnlyUtf8[i] : options.searchOnly[i]);
    result.searchOnlyFound[i] = t != 0;
    if (t != 0) topics.push_back(t);
  }
  return topics;
}

// The longest topic name, in bytes.
std::size_t LongestName(const helpfile::TopicIndex& index) {
  std::size_t longest = 0;
  if (index.TopicNames.size() <= 1) return 0;
  index.TopicNames.FindIf(1, index.TopicNames.size(), [&](std::string_view name) {
    longest = std::max(longest, name.size());
    return false;
  });
  return longest;
}

// Whether the file's first 64 KiB are valid UTF-8.
bool Utf8Start(const platform::ReadOnlyFile& file) {
  std::string head(charset::kEncodingSniffBytes, '\0');
  std::int64_t got = file.ReadAt(head.data(), head.size(), 0);
  head.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
  return charset::utf8::IsValid(head, true);
}

// Without the lines from the index one part reads the whole file and sets them itself. The
// index passes over a UTF-8 file's byte-order mark; its first line starts after it.
void PlanParts(FromIndex& fromIndex, bool utf8, const platform::ReadOnlyFile& file) {
  std::vector<PartPlan>& parts = fromIndex.parts;
  if (!fromIndex.linesFromIndex) {
    parts.resize(1);
    parts[0].end = -1;
    parts[0].ownsTopicLines = true;
  }
  if (utf8 && !parts.empty() && parts[0].begin == 0) {
    char mark[3] = {};
    if (file.ReadAt(mark, sizeof mark, 0) == 3 && std::string_view(mark, 3) == charset::utf8::kByteOrderMark) {
      parts[0].begin = 3;
    }
  }
}

// Marks the topics reached from Contents (or the first topic) and the search-only ones.
void FindUnreached(const LinkGraph& graph, std::int32_t contents, const std::vector<std::int32_t>& searchOnly,
                   helpfile::MappedArray<std::uint8_t>& flags) {
  std::vector<std::int32_t> starts{contents != 0 ? contents : 1};
  starts.insert(starts.end(), searchOnly.begin(), searchOnly.end());
  graph.Reach(starts, flags);
}

CheckResult CheckFile(const std::string& path, const CheckOptions& options,
                      const std::function<void(const Finding&)>* report, FindingSink* sink) {
  CheckResult result;
  result.searchOnlyFound.assign(options.searchOnly.size(), false);
  auto unreadable = [&](std::string reason) {
    result.status = CheckResult::Outcome::kUnreadable;
    result.reason = std::move(reason);
    return result;
  };
  try {
    FromIndex fromIndex;
    helpfile::MappedArray<std::int64_t>& topicLine = fromIndex.topicLine;
    helpfile::MappedArray<std::uint8_t> flags;
    std::int64_t fileSize = 0;
    charset::Encoding encoding = charset::Encoding::kCp437;
    helpfile::TopicIndex index;
    if (auto reason = FirstReading(path, options, index, encoding, fileSize)) return unreadable(*reason);
    const auto topicCount = static_cast<std::int32_t>(index.TopicNames.empty() ? 0 : index.TopicNames.size() - 1);
    // A file of less than two parts' least size, with few topics, is one thread's work: the
    // thread rule (which reserves address space to see what fits) is asked only for larger ones.
    const bool large = fileSize >= kLeastPart * 2 || static_cast<std::size_t>(topicCount) > kManyNames;
    const unsigned threads = large ? ThreadCount() : 1;
    ReadIndex(index, topicCount, fileSize, threads, options, fromIndex);
    flags.Assign(static_cast<std::size_t>(topicCount) + 2);
    // Built here, the lookup is only read by the threads that check the parts.
    if (topicCount > 0) {
      index.BuildLookup();
      if (!index.HasLookup()) return unreadable("not enough memory");
      for (std::uint32_t k : index.RepeatedNames()) flags[k] |= kRepeated;
    }
    auto find = [&](std::string_view name) { return topicCount == 0 ? 0 : index.Find(name); };
    const NearNames near(index);

    result.topics = topicCount;
    const bool utf8 = encoding == charset::Encoding::kUtf8;
    Teller teller(options, result, report, sink, utf8);
    std::int32_t contents = find("Contents");
    const std::vector<std::int32_t> searchOnly = SearchOnlyTopics(find, options, utf8, result);
    TellHead(index, topicCount, teller);

    platform::ReadOnlyFile file;
    if (!file.Open(path)) return unreadable(platform::OpenFailureReason(path));
    PlanParts(fromIndex, utf8, file);
    const FileContext context{&file,
                              &options,
                              &index,
                              topicCount,
                              LongestName(index),
                              &near,
                              encoding,
                              &topicLine,
                              &flags,
                              contents,
                              utf8 && options.encoding == charset::Encoding::kUtf8 && !Utf8Start(file),
                              sink};
    SecondReading read(topicCount, fileSize);
    if (const char* failure = ReadParts(context, fromIndex.parts, threads, teller, result, read)) {
      return unreadable(failure);
    }
    read.graph.Close();
    if (!utf8) read.tail.Tell(teller);
    EndOfFileByte(file, read.last, teller);
    if (read.changed) {
      result.status = CheckResult::Outcome::kChanged;
      result.reason = "the file changed while it was checked";
      return result;
    }

    // The topics that no link reaches from where the reader starts.
    if (topicCount > 0 && teller.Wanted(FindingKind::kUnreached)) {
      FindUnreached(read.graph, contents, searchOnly, flags);
      std::string from = contents != 0 ? "Contents" : "the first topic";
      if (!searchOnly.empty()) from += " or a search-only topic";
      const unsigned chunkThreads = index.TopicNames.size() > kManyNames ? threads : 1;
      TellUnreached(index.TopicNames, topicLine, flags, from, utf8, chunkThreads, teller);
    }
  } catch (const std::bad_alloc&) {
    return unreadable("not enough memory");
  }
  return result;
}

}  // namespace

CheckResult CheckHelpFile(const std::string& path, const CheckOptions& options,
                          const std::function<void(const Finding&)>& report) {
  return CheckFile(path, options, &report, nullptr);
}

CheckResult CheckHelpFile(const std::string& path, const CheckOptions& options, FindingSink& sink) {
  return CheckFile(path, options, nullptr, &sink);
}

}  // namespace checker
