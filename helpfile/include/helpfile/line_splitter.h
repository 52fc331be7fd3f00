// SPDX-License-Identifier: MIT
#pragma once
// The one reading of the format's line ends, for text that comes in blocks: a line ends at CR,
// at CR LF (one line end, also when the block ends between the two) or at a lone LF, and a
// byte 26 ends the text. The index scan, the topic reader and the line reader of tools all split
// lines with it. Inline: it runs once a line, on lines of a few dozen bytes, where a call would
// cost as much as the work.

#include <string_view>

#include "helpfile/byte_scan.h"
#include "helpfile/format.h"

namespace helpfile {

// What is left of a block once its whole lines are given out.
struct LineTail {
  std::string_view open;  // the start of a line that runs on into the next block, or the last
                          // line of the text, without a line end; may be empty
  bool textEnds = false;  // a byte 26 right after Open ends the text
};

// The state a line end carries from one block to the next: whether the block ended in a CR,
// whose LF may start the next block.
class LineSplitter {
 public:
  // Where the lines of the block [p, end) start: past an LF that completes the CR the previous
  // block ended in.
  const char* Begin(const char* p, const char* end) {
    if (afterCr_ && p < end) {
      if (*p == kLineFeed) ++p;
      afterCr_ = false;
    }
    return p;
  }

  // Steps over the line end at q (a CR or an LF) within [q, end). A CR that ends the block
  // leaves its LF, if one comes, to Begin of the next block.
  const char* PassLineEnd(const char* q, const char* end) {
    const bool cr = *q == kCarriageReturn;
    ++q;
    if (cr) {
      if (q == end) {
        afterCr_ = true;
      } else if (*q == kLineFeed) {
        ++q;
      }
    }
    return q;
  }

  // The block ended in a CR line end (found by another scan of the same bytes).
  void SetAfterCr(bool afterCr) { afterCr_ = afterCr; }
  bool AfterCr() const { return afterCr_; }

  // Gives onLine(std::string_view) every line of the block [p, end) whose line end lies in it,
  // without the line end, while onLine returns true; returns what is left once it does not (an
  // empty tail) or once the block or the text ends. Lines that began in an earlier block come
  // as their part in this block; joining them is the caller's.
  template <typename OnLine>
  LineTail Feed(const char* p, const char* end, OnLine&& onLine) {
    return FeedWith(p, end, onLine, [](const char* from, const char* to) { return FindLineEnd(from, to); });
  }
  // As Feed, with each line's end found by findEnd(p, end), which does what FindLineEnd does (and
  // may learn more of the line on the way).
  template <typename OnLine, typename FindEnd>
  LineTail FeedWith(const char* p, const char* end, OnLine&& onLine, FindEnd&& findEnd) {
    p = Begin(p, end);
    while (p < end) {
      const char* q = findEnd(p, end);
      if (q == end || *q == kEndOfFile) return {std::string_view(p, static_cast<std::size_t>(q - p)), q != end};
      if (!onLine(std::string_view(p, static_cast<std::size_t>(q - p)))) return {};
      p = PassLineEnd(q, end);
    }
    // An empty tail that still says where the unfinished line would start.
    return {std::string_view(p, 0), false};  // NOLINT(bugprone-string-constructor)
  }

 private:
  bool afterCr_ = false;
};

}  // namespace helpfile
