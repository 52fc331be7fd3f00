// SPDX-License-Identifier: MIT
#pragma once
// The lines of a UTF-8 help file as the checker reads them: the link characters ◄ and ►
// (U+25C4, U+25BA) folded into the marker bytes (helpfile/format.h), no character cut at a
// piece's end, and byte columns of the folded line told as columns in characters, the file's
// own. Of a line only its current piece is held; a column in an earlier piece of a long line
// is counted again from the file. Each count goes on from where the one before it stopped when
// it can, so that the columns of a line asked for in its order cost as much as the line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/help_file_lines.h"
#include "platform/read_only_file.h"

namespace checker {

class Utf8Line {
 public:
  explicit Utf8Line(const platform::ReadOnlyFile& file) : file_(file) {}

  // The piece `raw` folded; its Column is a byte column of the folded line. The returned text
  // lives until the next call.
  helpfile::LinePiece Fold(const helpfile::LinePiece& raw);
  // The 1-based column in characters of the folded line's byte column `column`.
  std::int64_t CharColumn(std::int64_t column);
  // The characters of the line up to the end of the current piece.
  std::int64_t Characters() const { return charsBefore_ + Count(text_); }

  // Characters in `text`: every valid sequence one, every byte of an invalid one one.
  static std::int64_t Count(std::string_view text);

 private:
  struct Mark {
    std::int64_t column;  // folded byte column of a piece's first byte
    std::int64_t chars;   // characters of the line before it
    std::int64_t offset;  // its first byte in the file
  };

  // Characters of the current piece before its byte `in`.
  std::int64_t PieceChars(std::size_t in);
  // The 1-based column in characters of `column`, in the earlier piece marks_[piece].
  std::int64_t FileColumn(std::size_t piece, std::int64_t column);
  // The bytes of the file from `offset` on in block_; false when none can be read.
  bool Load(std::int64_t offset);

  static constexpr std::size_t kNoPiece = static_cast<std::size_t>(-1);

  const platform::ReadOnlyFile& file_;
  std::vector<Mark> marks_;  // the earlier pieces of the line
  // Where the last count in the current piece stopped: a character's first byte, and the
  // characters of the piece before it.
  std::size_t pieceAt_ = 0;
  std::int64_t pieceChars_ = 0;
  // Where the last count in an earlier piece stopped, before a column it was asked for.
  std::size_t filePiece_ = kNoPiece;
  Mark fileAt_{};
  // Bytes of the file read for those counts, from blockOffset_ on.
  std::string block_;
  std::int64_t blockOffset_ = 0;
  std::size_t blockUsable_ = 0;  // bytes at which a character is read whole
  std::string buffer_;
  std::string carry_;  // the start of a character the last piece ended in
  std::string_view text_;
  std::int64_t column_ = 1;  // of the current piece
  std::int64_t offset_ = 0;  // of the current piece
  std::int64_t charsBefore_ = 0;
  std::int64_t textChars_ = 0;  // of the current piece, when the line goes on after it
  std::int64_t next_ = 1;       // folded column after the current piece
};

}  // namespace checker
