// SPDX-License-Identifier: MIT
#pragma once
// The links of one topic line, found as the viewer's Tab finds them: every ◄ starts a link, and
// the link's text runs up to the first ► after it on the line. A ◄ inside a link's text starts a
// second link that ends at the same ►. The line is fed in pieces, so no line is held whole; only
// as much of a link's text is kept as can still match a topic name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/format.h"

namespace checker {

class LinkEvents {
 public:
  // A ◄ at `column` closed by a ►, its text `length` bytes long. `text` is the whole text, or
  // only its first bytes when it is longer than any name it could be compared with.
  virtual void OnLink(std::int64_t column, std::string_view text, std::size_t length) = 0;
  // ◄ directly followed by ►: a link without a name.
  virtual void OnEmptyLink(std::int64_t column) = 0;
  // A ◄ with no ► after it on its line.
  virtual void OnUnclosed(std::int64_t column) = 0;
  // A ► that closes no link: no ◄ before it since the last ►.
  virtual void OnStrayEnd(std::int64_t column) = 0;

 protected:
  ~LinkEvents() = default;
};

class LinkScanner {
 public:
  // Link texts longer than `keep` bytes cannot name a topic; of those longer than `shown` too,
  // only the first `shown` bytes are kept.
  LinkScanner(std::size_t keep, std::size_t shown) : limit_(keep > shown ? keep : shown), shown_(shown) {}

  // The next bytes of the line, the first of them at the 1-based `column`.
  void Feed(std::string_view text, std::int64_t column, LinkEvents& events);
  // The line ends: the links still open have no ►. Most lines have none open.
  void EndLine(LinkEvents& events) {
    if (!open_.empty()) EndOpenLinks(events);
  }
  // No link is open: a piece without markers leaves the scanner as it is.
  bool Idle() const { return open_.empty(); }

 private:
  struct Open {
    std::int64_t column;  // of its ◄
    bool tooLong;
    std::string prefix;  // the text's first bytes, once it is too long
  };

  void EndOpenLinks(LinkEvents& events);
  void Append(const char* from, const char* to);
  void Close(std::int64_t column, LinkEvents& events);

  std::size_t limit_;  // the longest text kept whole
  std::size_t shown_;
  std::vector<Open> open_;
  std::size_t firstKept_ = 0;  // open_[firstKept_..] still have their whole text in text_
  std::string text_;           // the line's bytes from column textColumn_ on
  std::int64_t textColumn_ = 0;
};

}  // namespace checker
