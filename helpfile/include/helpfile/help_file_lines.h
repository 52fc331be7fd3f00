// SPDX-License-Identifier: MIT
#pragma once
// A help file read line by line with HelpFile's rules (CR, CR LF and a lone LF end a line, the
// end of the file ends the last one, a byte 26 ends the file), for tools that report places in
// the file: every line comes with its 1-based number, and every run of its bytes with the byte
// column it starts at. The file is read front to back in large blocks and no line is gathered
// whole, so a line of a gigabyte costs no more memory than a short one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "helpfile/help_file.h"
#include "platform/read_only_file.h"

namespace helpfile {

// Bytes of one line, its line end excluded. A line that lies within one block is one piece; a
// line that runs over blocks comes as several, in order.
struct LinePiece {
  std::string_view text;
  std::int64_t line = 0;    // 1-based line number
  std::int64_t column = 0;  // 1-based byte column of Text's first byte in its line
  std::int64_t offset = 0;  // byte offset of Text's first byte in the file
  bool lineEnds = false;    // the last piece of its line; the only one that may be empty
};

class LineSink {
 public:
  virtual void OnPiece(const LinePiece& piece) = 0;

 protected:
  ~LineSink() = default;
};

// Gives `sink` the lines of `file` from byte `begin` (the start of line number `firstLine`) to
// byte `end` (the start of a line; -1: the end of the file, or its byte 26), in order, each
// ending with a piece whose LineEnds is set. Reads go up to each next multiple of `blockSize`,
// so a part of the file is split into pieces where a reading of the whole file splits it.
// `lineCount` (when given) receives the number of lines given. kOk, kReadError or kNoMemory.
HelpFile::Status ReadLinePieces(const platform::ReadOnlyFile& file, std::int64_t begin, std::int64_t end,
                                std::int64_t firstLine, std::size_t blockSize, LineSink& sink,
                                std::int64_t* lineCount = nullptr);

class HelpFileLines {
 public:
  explicit HelpFileLines(std::size_t blockSize = HelpFile::kDefaultBlockSize);
  HelpFileLines(const HelpFileLines&) = delete;
  HelpFileLines& operator=(const HelpFileLines&) = delete;

  // As HelpFile::Open: read-only, and a directory or other non-regular file is kNotFound.
  HelpFile::Status Open(const std::string& path);
  bool IsOpen() const { return file_.IsOpen(); }
  void Close() { file_.Close(); }

  // Reads the open file from its first byte and gives every line to `sink`, in order, each
  // ending with a piece whose LineEnds is set. `lineCount` (when given) receives the number of
  // lines read, which is the number HelpFile::BuildIndex counts over the same bytes. kOk, or
  // kReadError (also when no file is open), or kNoMemory.
  HelpFile::Status ReadLines(LineSink& sink, std::int64_t* lineCount = nullptr);

 private:
  platform::ReadOnlyFile file_;
  std::size_t blockSize_;
};

}  // namespace helpfile
