// SPDX-License-Identifier: MIT
#pragma once
// The lines of a UTF-8 help file as the checker reads them: the link characters ◄ and ►
// (U+25C4, U+25BA) folded into the marker bytes (helpfile/format.h), no character cut at a
// piece's end, and byte columns of the folded line told as columns in characters, the file's
// own. Of a line only its current piece is held; a column in an earlier piece of a long line
// is counted again from the file.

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
  std::int64_t CharColumn(std::int64_t column) const;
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

  const platform::ReadOnlyFile& file_;
  std::vector<Mark> marks_;  // the earlier pieces of the line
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
