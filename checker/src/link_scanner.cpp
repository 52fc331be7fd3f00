// SPDX-License-Identifier: MIT
#include "link_scanner.h"

#include <algorithm>

#include "helpfile/format.h"

namespace checker {
namespace {

using helpfile::kLinkEnd;
using helpfile::kLinkStart;

// The first ◄ or ► in [p, end), or end.
const char* FindMarker(const char* p, const char* end) {
  return std::find_if(p, end, [](char c) { return c == kLinkStart || c == kLinkEnd; });
}

}  // namespace

void LinkScanner::Feed(std::string_view text, std::int64_t column, LinkEvents& events) {
  const char* base = text.data();
  const char* p = base;
  const char* end = base + text.size();
  while (p < end) {
    const char* q = FindMarker(p, end);
    bool keeping = firstKept_ < open_.size();
    if (keeping) Append(p, q);
    if (q == end) break;
    std::int64_t c = column + (q - base);
    if (*q == kLinkStart) {
      // A ◄ inside an open link is part of that link's text, and starts one of its own.
      if (keeping) {
        Append(q, q + 1);
      } else {
        text_.clear();
        textColumn_ = c + 1;
      }
      open_.push_back({c, false, {}});
    } else if (open_.empty()) {
      events.OnStrayEnd(c);
    } else {
      Close(c, events);
    }
    p = q + 1;
  }
}

void LinkScanner::EndOpenLinks(LinkEvents& events) {
  for (const Open& o : open_) events.OnUnclosed(o.column);
  open_.clear();
  firstKept_ = 0;
  text_.clear();
}

// Adds bytes to the texts of the open links; a link whose text grows past `limit_` keeps only
// its first bytes, and the bytes no link needs any more are dropped.
void LinkScanner::Append(const char* from, const char* to) {
  text_.append(from, to);
  std::int64_t endColumn = textColumn_ + static_cast<std::int64_t>(text_.size());
  std::size_t k = firstKept_;
  while (k < open_.size() && endColumn - (open_[k].column + 1) > static_cast<std::int64_t>(limit_)) {
    Open& o = open_[k];
    o.prefix = text_.substr(static_cast<std::size_t>(o.column + 1 - textColumn_), shown_);
    o.tooLong = true;
    ++k;
  }
  if (k == firstKept_) return;
  firstKept_ = k;
  if (k < open_.size()) {
    auto drop = static_cast<std::size_t>(open_[k].column + 1 - textColumn_);
    text_.erase(0, drop);
    textColumn_ += static_cast<std::int64_t>(drop);
  } else {
    text_.clear();
    textColumn_ = endColumn;
  }
}

// A ► at `column` ends every open link.
void LinkScanner::Close(std::int64_t column, LinkEvents& events) {
  for (const Open& o : open_) {
    auto length = static_cast<std::size_t>(column - o.column - 1);
    if (o.tooLong) {
      events.OnLink(o.column, o.prefix, length);
    } else if (length == 0) {
      events.OnEmptyLink(o.column);
    } else {
      auto at = static_cast<std::size_t>(o.column + 1 - textColumn_);
      events.OnLink(o.column, std::string_view(text_).substr(at, length), length);
    }
  }
  open_.clear();
  firstKept_ = 0;
  text_.clear();
}

}  // namespace checker
