// SPDX-License-Identifier: MIT
#pragma once
// A help file read as topics in one pass, the way the index scan reads it: a marker line, then
// the line that names the topic, then its body up to the next marker line. Bodies go straight
// from the block to the writer; only lines that begin with '.' (a marker, perhaps) and name
// lines are gathered.
//
// A reader may start at any marker line whose line before is not marker-like itself (so that
// the marker cannot be a topic's name line) and may be told to stop before the first such
// marker line at or after a given offset: the parallel dump cuts the file there, and the
// reader of the range before and the reader of the range after agree on where that is.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "charset/encoding.h"
#include "helpfile/format.h"
#include "helpfile/line_splitter.h"
#include "helpfile/text_rules.h"
#include "helpfile/topic_dump.h"

namespace helpfile {

class AllTopicsReader {
 public:
  // `stopAt`: the offset from which a cut marker line ends this reader's part.
  explicit AllTopicsReader(TopicTextWriter& out, std::int64_t stopAt = std::numeric_limits<std::int64_t>::max())
      : out_(out),
        stopAt_(stopAt),
        bomLeft_(out.Options().fileEncoding == charset::Encoding::kUtf8 ? kBom.size() : 0) {}

  // The block [p, end), which begins at byte `offset` of the file; false once the text has ended
  // (a byte 26) or the reader has come to its stop (Stopped()).
  bool Feed(const char* p, const char* end, std::int64_t offset = 0) {
    const char* const base = p;
    if (bomLeft_ > 0) p = SkipByteOrderMark(p, end, offset);
    while (p < end) {
      if (afterCr_) {
        afterCr_ = false;
        if (*p == kLineFeed && ++p == end) break;
      }
      if (lineStart_) {
        // A byte 26 where a line would begin ends the text before it: no line (the index counts
        // none there). Where a name is due, it ends the name line, which is empty.
        if (*p == kEndOfFile && !afterMarker_) return false;
        lineStart_ = false;
        lineOffset_ = offset + (p - base);
        line_ = afterMarker_ ? Line::kName : (*p == '.' ? Line::kMaybeMarker : Body());
        afterMarker_ = false;
        held_.clear();
      }
      const char* q;
      switch (line_) {
        case Line::kBody: q = out_.RunToLineEnd(p, end, true); break;
        case Line::kSkip: q = FindLineEnd(p, end); break;
        default:
          q = FindLineEnd(p, end);
          held_.append(p, static_cast<std::size_t>(q - p));
          if (line_ == Line::kMaybeMarker && !CouldBeMarker(held_)) {
            // Ordinary text after all: it belongs to the topic open (or to none, before the first).
            line_ = Body();
            if (line_ == Line::kBody) out_.Piece(held_);
            held_.clear();
          }
          break;
      }
      if (q == end) break;
      if (*q == kEndOfFile) {
        EndLine();
        return false;
      }
      EndLine();
      if (stopped_) return false;
      lineStart_ = true;
      afterCr_ = *q == kCarriageReturn;
      p = q + 1;
    }
    return true;
  }

  // The end of the file ends the line open; a marker line as the last line names a topic with an
  // empty name and no lines.
  void Finish() {
    if (!lineStart_) EndLine();
    if (afterMarker_) {
      ++topics_;
      out_.Heading("");
    }
  }

  bool SawMarker() const { return topics_ > 0; }
  // The reader came to a cut marker line at or after its stop; that line belongs to the next part.
  bool Stopped() const { return stopped_; }

 private:
  enum class Line { kSkip, kBody, kName, kMaybeMarker };
  static constexpr std::string_view kBom = charset::utf8::kByteOrderMark;

  // A UTF-8 file's byte-order mark at its start is no part of its first line, as the index scan
  // has it. Once a byte differs there is none: the line has begun, before any topic.
  const char* SkipByteOrderMark(const char* p, const char* end, std::int64_t offset) {
    if (offset != static_cast<std::int64_t>(kBom.size() - bomLeft_)) {  // a part that starts later
      bomLeft_ = 0;
      return p;
    }
    while (bomLeft_ > 0 && p < end) {
      if (*p != kBom[kBom.size() - bomLeft_]) {
        if (bomLeft_ < kBom.size()) {
          lineStart_ = false;
          line_ = Line::kSkip;
        }
        bomLeft_ = 0;
        return p;
      }
      ++p;
      --bomLeft_;
    }
    return p;
  }

  Line Body() const { return topics_ > 0 ? Line::kBody : Line::kSkip; }

  // `held` is a marker line so far: the marker's first bytes, or the marker and spaces.
  static bool CouldBeMarker(std::string_view held) {
    if (held.size() <= kTopicMarker.size()) return kTopicMarker.substr(0, held.size()) == held;
    return held.starts_with(kTopicMarker) && held.find_first_not_of(' ', kTopicMarker.size()) == std::string_view::npos;
  }

  void EndLine() {
    const bool markerLike = (line_ == Line::kMaybeMarker || line_ == Line::kName) && IsTopicMarker(held_);
    switch (line_) {
      case Line::kMaybeMarker:
        if (markerLike) {
          if (lineOffset_ >= stopAt_ && !lineBeforeMarkerLike_)
            stopped_ = true;
          else
            afterMarker_ = true;
        } else if (topics_ > 0) {
          out_.Line(held_);  // shorter than the marker, and only its first bytes
        }
        break;
      case Line::kName:
        ++topics_;
        out_.Heading(held_);
        break;
      case Line::kBody: out_.EndLine(); break;
      case Line::kSkip: break;
    }
    lineBeforeMarkerLike_ = markerLike;
    line_ = Line::kSkip;
  }

  TopicTextWriter& out_;
  std::int64_t stopAt_;
  Line line_ = Line::kSkip;
  bool lineStart_ = true;
  bool afterCr_ = false;
  bool afterMarker_ = false;
  bool lineBeforeMarkerLike_ = false;
  bool stopped_ = false;
  std::int64_t lineOffset_ = 0;  // where the line being read begins in the file
  std::string held_;
  std::int64_t topics_ = 0;
  std::size_t bomLeft_;  // bytes of the byte-order mark still to pass
};

}  // namespace helpfile
