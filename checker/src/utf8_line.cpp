// SPDX-License-Identifier: MIT
#include "utf8_line.h"

#include <algorithm>
#include <cstring>

#include "charset/encoding.h"
#include "helpfile/format.h"

namespace checker {
namespace {

// The bytes at the end of `s` that start a character the end cuts short.
std::size_t CutTail(std::string_view s) {
  for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
    auto b = static_cast<unsigned char>(s[s.size() - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return need > back ? back : 0;
  }
  return 0;
}

bool IsMarkerAt(std::string_view s, std::size_t i) {
  if (i + 3 > s.size() || s[i] != '\xE2') return false;
  std::string_view three = s.substr(i, 3);
  return three == helpfile::kLinkStartUtf8 || three == helpfile::kLinkEndUtf8;
}

}  // namespace

std::int64_t Utf8Line::Count(std::string_view text) {
  std::int64_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
    } else {
      i += charset::utf8::DecodeAt(text, i).length;
    }
  }
  return n;
}

helpfile::LinePiece Utf8Line::Fold(const helpfile::LinePiece& raw) {
  if (raw.column == 1) {
    marks_.clear();
    filePiece_ = kNoPiece;
    carry_.clear();
    charsBefore_ = 0;
    next_ = 1;
  } else {
    marks_.push_back({column_, charsBefore_, offset_});
    charsBefore_ += textChars_;
  }
  offset_ = raw.offset - static_cast<std::int64_t>(carry_.size());
  std::string_view text = raw.text;
  bool cut = !raw.lineEnds && CutTail(text) > 0;
  // An empty piece may come with no bytes behind it at all: memchr is not to see its null pointer.
  if (!carry_.empty() || cut || (!text.empty() && std::memchr(text.data(), '\xE2', text.size()) != nullptr)) {
    buffer_.assign(carry_);
    buffer_.append(text);
    carry_.clear();
    if (!raw.lineEnds) {
      std::size_t keep = CutTail(buffer_);
      carry_.assign(buffer_, buffer_.size() - keep, keep);
      buffer_.resize(buffer_.size() - keep);
    }
    buffer_.resize(helpfile::FoldUtf8LinkMarkers(buffer_.data(), buffer_.size()));
    text = buffer_;
  }
  helpfile::LinePiece out = raw;
  out.text = text;
  out.column = next_;
  column_ = next_;
  next_ += static_cast<std::int64_t>(text.size());
  text_ = text;
  pieceAt_ = 0;
  pieceChars_ = 0;
  // The piece's bytes may be gone by the next one (the reader's block is read into again).
  textChars_ = raw.lineEnds ? 0 : Count(text);
  return out;
}

std::int64_t Utf8Line::CharColumn(std::int64_t column) {
  if (column >= column_) {
    auto within = static_cast<std::size_t>(column - column_);
    std::size_t in = std::min(within, text_.size());
    return charsBefore_ + PieceChars(in) + static_cast<std::int64_t>(within - in) + 1;
  }
  auto mark = std::upper_bound(marks_.begin(), marks_.end(), column,
                               [](std::int64_t c, const Mark& m) { return c < m.column; });
  if (mark == marks_.begin()) return column;
  return FileColumn(static_cast<std::size_t>(mark - marks_.begin()) - 1, column);
}

std::int64_t Utf8Line::PieceChars(std::size_t in) {
  if (in < pieceAt_) {
    pieceAt_ = 0;
    pieceChars_ = 0;
  }
  while (pieceAt_ < in) {
    std::size_t n =
        static_cast<unsigned char>(text_[pieceAt_]) < 0x80 ? 1 : charset::utf8::DecodeAt(text_, pieceAt_).length;
    if (pieceAt_ + n > in) break;
    pieceAt_ += n;
    ++pieceChars_;
  }
  // The bytes of a character cut at `in` count one each, as they do in the cut text alone.
  return pieceChars_ + static_cast<std::int64_t>(in - pieceAt_);
}

bool Utf8Line::Load(std::int64_t offset) {
  constexpr std::size_t kBlock = 1 << 16;
  if (offset >= blockOffset_ && offset < blockOffset_ + static_cast<std::int64_t>(blockUsable_)) return true;
  block_.resize(kBlock);
  std::int64_t got = file_.ReadAt(block_.data(), kBlock, offset);
  if (got <= 0) {
    blockUsable_ = 0;
    return false;
  }
  block_.resize(static_cast<std::size_t>(got));
  blockOffset_ = offset;
  // A character cut by the block's end is read again with the next block.
  blockUsable_ = static_cast<std::size_t>(got) == kBlock ? kBlock - 3 : block_.size();
  return true;
}

// Counted from the file, from the start of that piece, or on from where the count before
// stopped in it.
std::int64_t Utf8Line::FileColumn(std::size_t piece, std::int64_t column) {
  if (piece != filePiece_ || fileAt_.column >= column) {
    filePiece_ = piece;
    fileAt_ = marks_[piece];
  }
  Mark at = fileAt_;
  while (at.column < column && Load(at.offset)) {
    fileAt_ = at;
    std::string_view s = block_;
    auto i = static_cast<std::size_t>(at.offset - blockOffset_);
    if (IsMarkerAt(s, i)) {
      at.offset += 3;
      at.column += 1;
    } else {
      std::size_t n = static_cast<unsigned char>(s[i]) < 0x80 ? 1 : charset::utf8::DecodeAt(s, i).length;
      at.offset += static_cast<std::int64_t>(n);
      at.column += static_cast<std::int64_t>(n);
    }
    ++at.chars;
  }
  return at.chars + 1;
}

}  // namespace checker
