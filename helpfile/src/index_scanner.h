// SPDX-License-Identifier: MIT
#pragma once
// The index scan of a help file as a state machine over blocks of its bytes: the one scan behind
// HelpFile::BuildIndex, whether one thread feeds it the whole file or each of several threads a
// part of it (index_parallel.h).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "charset/encoding.h"
#include "helpfile/byte_scan.h"
#include "helpfile/format.h"
#include "helpfile/line_splitter.h"
#include "helpfile/topic_index.h"

namespace helpfile {

// The most lines a topic counts (and the most topics an index holds): a 32-bit count.
constexpr std::int64_t kMaxTopicLines = std::numeric_limits<std::int32_t>::max();

// The index scan as a state machine over blocks, so that no line, marker or name has to fit in
// one block. Body text goes through scan::ScanBody; only lines that begin with '.' and the name
// lines are looked at more closely.
// `Topics` takes the topics (push_back(HelpTopicEntry) and size), each once its lines are
// counted, and `Names` their names (push_back(std::string_view)): the index's own tables, or a
// part's.
template <typename Topics, typename Names>
class IndexScanner {
 public:
  // `skipByteOrderMark`: a UTF-8 byte-order mark at the file's start is no part of its first
  // line, so that a marker line can follow it.
  IndexScanner(Topics& topics, Names& names, bool skipByteOrderMark)
      : topics_(topics), names_(names), bomLeft_(skipByteOrderMark ? kBom.size() : 0) {
    names_.push_back("");
  }

  // [p, end) are the next bytes of the file, the first of them at byte `offset`. Returns false
  // when a byte 26 ends the text, with its offset in `textEnd`.
  bool Feed(const char* p, const char* end, std::int64_t offset, std::int64_t& textEnd) {
    base_ = p;
    baseOffset_ = offset;
    if (bomLeft_ > 0) {
      // The block starts after the mark, so that no scan takes the mark's last byte for the byte
      // before the first line.
      const char* after = SkipByteOrderMark(p, end);
      baseOffset_ += after - p;
      base_ = p = after;
    }
    if (p < end) {
      const char* start = lines_.Begin(p, end);
      // A name line's CR LF split by the block: its topic starts after the LF.
      if (start != p && nameEndedAtCr_) ++open_.FilePos;
      nameEndedAtCr_ = false;
      p = start;
    }
    while (p < end) {
      if (*p == kEndOfFile) {
        textEnd = OffsetOf(p);
        return false;
      }
      switch (mode_) {
        case Mode::kBody: p = ScanBody(p, end); break;
        case Mode::kMarker: p = ScanMarker(p, end); break;
        case Mode::kName: p = ScanName(p, end); break;
      }
    }
    return true;
  }

  // The file ends at byte `endPos`: close the line, marker or name that is open.
  void Finish(std::int64_t endPos) {
    switch (mode_) {
      case Mode::kBody:
        if (!atLineStart_) ++count_;
        break;
      case Mode::kMarker:
        if (matched_ == kMarker.size()) {
          StartTopic();
          EndName(name_, endPos);
        } else {
          ++count_;
        }
        break;
      case Mode::kName: EndName(name_, endPos); break;
    }
    EndLines();
  }

 private:
  enum class Mode { kBody, kMarker, kName };
  static constexpr std::string_view kMarker = kTopicMarker;

  std::int64_t OffsetOf(const char* p) const { return baseOffset_ + (p - base_); }

  // Passes the mark's bytes at the file's start, which may come over several blocks. Once a
  // byte differs there is no mark: the bytes passed so far were the first line's (none of them
  // is a line end or a '.'), so that line has begun.
  const char* SkipByteOrderMark(const char* p, const char* end) {
    while (bomLeft_ > 0 && p < end) {
      if (*p != kBom[kBom.size() - bomLeft_]) {
        if (bomLeft_ < kBom.size()) atLineStart_ = false;
        bomLeft_ = 0;
        return p;
      }
      ++p;
      --bomLeft_;
      atLineStart_ = bomLeft_ == 0;
    }
    return p;
  }

  const char* ScanBody(const char* p, const char* end) {
    scan::BodyScan r = scan::ScanBody(p, end, atLineStart_);
    count_ += r.lineEnds;
    atLineStart_ = r.atLineStart;
    if (r.stop == end) {
      lines_.SetAfterCr(r.afterCr);
      return end;
    }
    if (*r.stop == kEndOfFile) return r.stop;
    mode_ = Mode::kMarker;
    matched_ = 0;
    return r.stop;
  }

  // A line that begins with '.': a marker while it reads ".TOPIC:" and then spaces up to its end
  // (a byte 26 ends it as the end of the file does).
  const char* ScanMarker(const char* p, const char* end) {
    if (matched_ == 0 && end - p > static_cast<std::ptrdiff_t>(kMarker.size())) {
      // Past the '.', which cannot end the line.
      if (std::memcmp(p, kMarker.data(), kMarker.size()) != 0) return NotAMarker(p + 1);
      p += kMarker.size();
      matched_ = kMarker.size();
    }
    for (; p < end; ++p) {
      char c = *p;
      if (matched_ < kMarker.size()) {
        if (c != kMarker[matched_]) return NotAMarker(p);
        ++matched_;
      } else if (c == kCarriageReturn || c == kLineFeed) {
        StartTopic();
        return lines_.PassLineEnd(p, end);
      } else if (c == kEndOfFile) {
        return p;
      } else if (c != ' ') {
        return NotAMarker(p);
      }
    }
    return p;
  }

  // An ordinary body line; the body scan goes on from p, which may be its line end. The byte
  // before p is part of the line, as the body scan takes it to be.
  const char* NotAMarker(const char* p) {
    mode_ = Mode::kBody;
    atLineStart_ = false;
    return p;
  }

  // The name line, taken whole.
  const char* ScanName(const char* p, const char* end) {
    const char* q = FindLineEnd(p, end);
    if (q == end || *q == kEndOfFile) {
      name_.append(p, q);
      return q;
    }
    // Most names lie within one block and go straight from the block into the table.
    std::string_view name(p, static_cast<std::size_t>(q - p));
    if (!name_.empty()) {
      name_.append(name);
      name = name_;
    }
    q = lines_.PassLineEnd(q, end);
    nameEndedAtCr_ = lines_.AfterCr();
    EndName(name, OffsetOf(q));
    atLineStart_ = true;
    return q;
  }

  void StartTopic() {
    // The open topic and this one: at most kMaxTopicLines topics after entry 0.
    if (topics_.size() + 1 > static_cast<std::size_t>(kMaxTopicLines)) throw std::bad_alloc();
    EndLines();
    open_ = {};
    count_ = 0;
    mode_ = Mode::kName;
  }

  void EndName(std::string_view name, std::int64_t filePos) {
    names_.push_back(name);
    open_.FilePos = filePos;
    name_.clear();
    count_ = 0;
    mode_ = Mode::kBody;
  }

  // Closes the open topic. A topic of more lines than a 32-bit count holds shows its first
  // 2^31 - 1.
  void EndLines() {
    open_.LineCount = static_cast<std::int32_t>(std::min(count_, kMaxTopicLines));
    topics_.push_back(open_);
  }

  Topics& topics_;
  Names& names_;
  HelpTopicEntry open_;         // the topic whose lines are being counted (entry 0 at first)
  const char* base_ = nullptr;  // the block being fed and its file offset
  std::int64_t baseOffset_ = 0;
  Mode mode_ = Mode::kBody;
  bool atLineStart_ = true;
  LineSplitter lines_;          // whether the previous block ended in a CR line end
  bool nameEndedAtCr_ = false;  // ... of a name line, whose topic then starts after its LF
  std::size_t matched_ = 0;     // bytes of kMarker matched so far
  std::int64_t count_ = 0;      // lines of the current topic so far
  std::string name_;            // a name line that runs over blocks
  static constexpr std::string_view kBom = charset::utf8::kByteOrderMark;
  std::size_t bomLeft_;  // bytes of the byte-order mark still to pass at the file's start
};

}  // namespace helpfile
