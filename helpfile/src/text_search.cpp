// SPDX-License-Identifier: MIT
#include "helpfile/text_search.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>

#include "helpfile/byte_scan.h"
#include "helpfile/format.h"
#include "helpfile/line_splitter.h"
#include "helpfile/text_rules.h"
#include "platform/part_runner.h"
#include "platform/read_only_file.h"

namespace helpfile {

namespace {

// More threads than this only wait for the file.
constexpr unsigned kMaxThreads = 16;

struct Range {
  std::int32_t firstTopic = 0, endTopic = 0;  // topics [first, end)
  std::int64_t begin = 0, end = 0;            // bytes
};

struct RangeResult {
  std::vector<TextHit> hits;
  std::string text;  // of the hits the sink formatted
  std::int64_t matched = 0;
  std::int64_t gaveUp = 0;
};

// Ranges of whole topics: each from a topic's first body line to the next range's; the marker and
// name lines between two topics fall at the end of a range and are told apart by line count.
std::vector<Range> MakeRanges(const TopicIndex& index, std::int64_t fileSize, std::size_t rangeBytes) {
  std::vector<Range> ranges;
  const auto n = static_cast<std::int32_t>(index.Topics.size()) - 1;
  auto topicPos = [&](std::int32_t k) { return k > n ? fileSize : std::min(index.Topics[k].FilePos, fileSize); };
  std::int32_t k = 1;
  while (k <= n) {
    Range r{k, k + 1, topicPos(k), 0};
    while (r.endTopic <= n && topicPos(r.endTopic) - r.begin < static_cast<std::int64_t>(rangeBytes)) ++r.endTopic;
    r.end = topicPos(r.endTopic);
    k = r.endTopic;
    if (r.end > r.begin) ranges.push_back(r);
  }
  return ranges;
}

const char* LineStartIn(const char* begin, const char* p) {
  while (p > begin && p[-1] != kLineFeed && p[-1] != kCarriageReturn) --p;
  return p;
}

// One thread's scan of one range.
class RangeScanner {
 public:
  // `formatter`, when given, turns the hits into text as they pile up.
  RangeScanner(const platform::ReadOnlyFile& file, const TopicIndex& index, const TextPattern& pattern,
               const TextScanOptions& options, const TextHitSink* formatter, const std::atomic<bool>* cancel)
      : file_(file),
        index_(index),
        matcher_(pattern),
        options_(options),
        formatter_(formatter),
        cancel_(cancel),
        tabs_(pattern.MayMatchSpaces()),
        candidateIsMatch_(matcher_.CandidateIsMatch()) {}

  // False on a read error.
  bool Scan(const Range& range, bool lastRange, std::int64_t listRoom, RangeResult& out) {
    out = {};
    range_ = range;
    listRoom_ = listRoom;
    topic_ = range.firstTopic;
    countedTo_ = range.begin;
    lineNo_ = 1;
    std::int64_t fileOff = range.begin;  // of buf_[0]
    std::size_t have = 0;
    std::size_t want = std::max<std::size_t>(options_.readBytes, 4096);
    while (fileOff + static_cast<std::int64_t>(have) < range.end) {
      if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) return true;
      std::int64_t readAt = fileOff + static_cast<std::int64_t>(have);
      auto chunk =
          static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(want), range.end - readAt));
      if (buf_.size() < have + chunk) buf_.resize(have + chunk);
      std::int64_t got = file_.ReadAt(buf_.data() + have, chunk, readAt);
      if (got < 0) return false;
      bool atEnd = got == 0;
      if (lastRange && got > 0) {
        // A byte 26 ends the file, and with it the rest of its line.
        if (const void* eof = std::memchr(buf_.data() + have, kEndOfFile, static_cast<std::size_t>(got))) {
          got = static_cast<const char*>(eof) - (buf_.data() + have);
          atEnd = true;
        }
      }
      have += static_cast<std::size_t>(got);
      atEnd = atEnd || fileOff + static_cast<std::int64_t>(have) >= range.end;
      std::size_t cut = atEnd ? have : WholeLines(have);
      if (cut == 0 && !atEnd) {  // one line longer than the buffer: read it whole
        want *= 2;
        continue;
      }
      Region(fileOff, cut, out);
      std::memmove(buf_.data(), buf_.data() + cut, have - cut);
      have -= cut;
      fileOff += static_cast<std::int64_t>(cut);
      if (atEnd) break;
    }
    return true;
  }

 private:
  // The bytes of buf_[0, have) up to the end of its last whole line end.
  std::size_t WholeLines(std::size_t have) const {
    std::size_t q = have;
    while (q > 0) {
      char c = buf_[q - 1];
      if (c == kLineFeed) return q;
      // A CR at the very end may be the first half of a CR LF: leave it to the next read.
      if (c == kCarriageReturn && q < have) return q;
      --q;
    }
    return 0;
  }

  // Moves the line count to the line that starts at file offset `off` (within the buffer).
  void CountTo(std::int64_t bufOff, std::int64_t off) {
    const auto& topics = index_.Topics;
    if (topic_ + 1 < range_.endTopic && topics[topic_ + 1].FilePos <= off) {
      // The last topic that starts at or before `off`: positions grow in file order.
      auto lo = static_cast<std::size_t>(topic_) + 1;
      auto hi = static_cast<std::size_t>(range_.endTopic);
      while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (topics.FilePosOf(mid) <= off) {
          lo = mid + 1;
        } else {
          hi = mid;
        }
      }
      topic_ = static_cast<std::int32_t>(lo) - 1;
      countedTo_ = topics[topic_].FilePos;
      lineNo_ = 1;
    }
    const char* base = buf_.data() - bufOff;
    lineNo_ += CountLineEnds(base + countedTo_, base + off);
    countedTo_ = off;
  }

  void Region(std::int64_t bufOff, std::size_t size, RangeResult& out) {
    const char* begin = buf_.data();
    const char* end = begin + size;
    const char* p = begin;
    const char* cand = nullptr;  // the next candidates, cached while ahead of p
    const char* tab = nullptr;
    while (p < end) {
      if (cand == nullptr || cand < p) cand = matcher_.NextCandidate(begin, p, end);
      if (tabs_ && (tab == nullptr || tab < p)) {
        const void* t = std::memchr(p, '\t', static_cast<std::size_t>(end - p));
        tab = t != nullptr ? static_cast<const char*>(t) : end;
      }
      const char* c = tabs_ ? std::min(cand, tab) : cand;
      if (c >= end) break;
      // An expression that names CR or LF may match from the LF of a CR LF: that is the line
      // the CR ends, not an empty line between the two.
      if (c > begin && *c == kLineFeed && c[-1] == kCarriageReturn) --c;
      const char* ls = LineStartIn(begin, c);
      const char* le = FindLineEnd(c, end);
      CountTo(bufOff, bufOff + (ls - begin));
      if (lineNo_ <= index_.Topics[topic_].LineCount)
        Check(std::string_view(ls, static_cast<std::size_t>(le - ls)), c == cand ? c - ls : -1, out);
      p = le;
      if (p < end) p += (*p == kCarriageReturn && p + 1 < end && p[1] == kLineFeed) ? 2 : 1;
    }
    // The line count goes on from the last topic that starts in the region.
    if (size > 0) CountTo(bufOff, bufOff + static_cast<std::int64_t>(size));
  }

  // `candidate`: where on the line the pattern's first candidate from the line's start is, or -1.
  void Check(std::string_view raw, std::ptrdiff_t candidate, RangeResult& out) {
    std::string_view shown = raw;
    std::optional<TextSpan> m;
    if (raw.find('\t') != std::string_view::npos) {
      ExpandTabsInto(raw, expanded_);
      shown = expanded_;
      m = matcher_.FindInLine(shown);
    } else if (candidate >= 0 && candidateIsMatch_) {
      m = TextSpan{static_cast<std::size_t>(candidate), matcher_.Pattern().Text().size()};
    } else {
      m = matcher_.FindInLine(shown);
    }
    if (!m && matcher_.GaveUp().empty()) return;
    ++(m ? out.matched : out.gaveUp);
    if (listRoom_ >= 0 && static_cast<std::int64_t>(out.hits.size()) >= listRoom_) return;
    TextHit hit{.topic = topic_, .line = static_cast<std::int32_t>(lineNo_), .text = std::string(shown)};
    if (m) {
      hit.column = static_cast<std::int32_t>(m->pos + 1);
      hit.length = static_cast<std::int32_t>(m->len);
    } else {
      hit.error = matcher_.GaveUp();
    }
    out.hits.push_back(std::move(hit));
    // A few hundred at a time: their lines' memory is used again at once, and the list of
    // them stays short.
    if (formatter_ != nullptr && out.hits.size() >= kFormatBatch) formatter_->FormatHits(out.hits, out.text);
  }

  const platform::ReadOnlyFile& file_;
  const TopicIndex& index_;
  TextMatcher matcher_;
  const TextScanOptions& options_;
  static constexpr std::size_t kFormatBatch = 256;
  const TextHitSink* formatter_;
  const std::atomic<bool>* cancel_;
  bool tabs_;
  bool candidateIsMatch_;
  std::vector<char> buf_;
  std::string expanded_;
  Range range_;
  std::int64_t listRoom_ = -1;
  std::int32_t topic_ = 0;
  std::int64_t countedTo_ = 0;  // the file offset up to which lines are counted
  std::int64_t lineNo_ = 1;     // the line of topic_ that starts at countedTo_
};

}  // namespace

TextScanResult ScanTopicText(const std::string& path, const TopicIndex& index, const TextPattern& pattern,
                             TextHitSink& sink, const TextScanOptions& options, const std::atomic<bool>* cancel) {
  TextScanResult result;
  platform::ReadOnlyFile file;
  if (!file.Open(path)) {
    result.status = HelpFile::Status::kNotFound;
    return result;
  }
  if (pattern.MatchesNothing() || index.Topics.size() < 2) return result;
  const std::int64_t fileSize = file.Size();
  const std::vector<Range> ranges = MakeRanges(index, fileSize, std::max<std::size_t>(options.rangeBytes, 1));
  std::int64_t total = 0;
  for (const Range& r : ranges) total += r.end - r.begin;

  const unsigned threads =
      options.threads != 0
          ? static_cast<unsigned>(std::clamp<std::size_t>(options.threads, 1, std::max<std::size_t>(ranges.size(), 1)))
          : platform::PartThreads(ranges.size(), kMaxThreads);
  // Ranges done ahead of the one the sink waits for are kept; at most this many ahead, so that
  // memory stays bounded whatever the pattern matches.
  const std::size_t ahead = std::size_t{2} * threads + 2;

  // One a thread, made on that thread: apart in memory, as each writes its own all the time.
  std::vector<std::unique_ptr<RangeScanner>> scanners(threads);
  std::vector<RangeResult> done(ahead);  // range r's in r % ahead
  std::atomic<std::int64_t> listed{0};
  std::atomic<bool> failed{false};
  std::int64_t matched = 0, gaveUp = 0, bytesDone = 0;
  std::size_t given = 0;
  const TextHitSink* formatter = options.listCap < 0 ? &sink : nullptr;
  auto stopped = [&] { return failed.load() || (cancel != nullptr && cancel->load()); };
  platform::RunPartsInOrder(
      ranges.size(), threads, ahead,
      [&](const platform::PartPlace& place) {
        const std::size_t r = place.Part();
        if (stopped()) return;
        std::unique_ptr<RangeScanner>& scanner = scanners[place.Worker()];
        if (!scanner) scanner = std::make_unique<RangeScanner>(file, index, pattern, options, formatter, cancel);
        const std::int64_t room = options.listCap >= 0 ? std::max<std::int64_t>(options.listCap - listed, 0) : -1;
        if (options.beforeRange) options.beforeRange(r, cancel);
        RangeResult res;  // filled on this thread's side, apart from the other ranges' results
        if (!scanner->Scan(ranges[r], r + 1 == ranges.size(), room, res)) failed = true;
        if (formatter != nullptr && !res.hits.empty()) formatter->FormatHits(res.hits, res.text);
        done[r % ahead] = std::move(res);
      },
      [&](std::size_t r) {
        if (stopped()) return false;
        RangeResult& give = done[r % ahead];
        if (options.listCap >= 0) {
          auto keep = static_cast<std::size_t>(std::max<std::int64_t>(options.listCap - listed, 0));
          if (give.hits.size() > keep) give.hits.resize(keep);
        }
        listed += static_cast<std::int64_t>(give.hits.size());
        matched += give.matched;
        gaveUp += give.gaveUp;
        bytesDone += ranges[r].end - ranges[r].begin;
        if (!give.text.empty()) sink.OnText(give.text);
        sink.OnHits(give.hits, matched, bytesDone, total);
        give = RangeResult{};
        ++given;
        return true;
      });

  result.matched = matched;
  result.gaveUp = gaveUp;
  result.cancelled = cancel != nullptr && cancel->load() && given < ranges.size();
  if (failed) result.status = HelpFile::Status::kReadError;
  return result;
}

}  // namespace helpfile
