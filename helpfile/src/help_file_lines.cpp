// SPDX-License-Identifier: MIT
#include "helpfile/help_file_lines.h"

#include <algorithm>
#include <memory>
#include <new>

#include "helpfile/line_splitter.h"

namespace helpfile {

// Reads a text file block by block and hands its lines to a LineSink as pieces, without joining a
// line that spans blocks. HelpFileLines holds the open file and block size, and its ReadLines runs
// ReadLinePieces over the whole file with lines numbered from 1. Open must succeed first, or
// ReadLines gives kReadError.
HelpFileLines::HelpFileLines(std::size_t blockSize) : blockSize_(std::max<std::size_t>(blockSize, 1)) {}

HelpFile::Status HelpFileLines::Open(const std::string& path) {
  return file_.Open(path) ? HelpFile::Status::kOk : HelpFile::Status::kNotFound;
}

HelpFile::Status ReadLinePieces(const platform::ReadOnlyFile& file, std::int64_t begin, std::int64_t end,
                                std::int64_t firstLine, std::size_t blockSize, LineSink& sink,
                                std::int64_t* lineCount) {
  // Stays 0 on every failure, even when the sink has already been given pieces.
  if (lineCount != nullptr) *lineCount = 0;
  blockSize = std::max<std::size_t>(blockSize, 1);
  // A page-aligned block: the kernel copies into it fastest.
  constexpr std::align_val_t kBlockAlignment{4096};
  struct BlockDelete {
    void operator()(char* p) const { ::operator delete[](p, kBlockAlignment); }
  };
  std::unique_ptr<char[], BlockDelete> block;
  try {
    block.reset(static_cast<char*>(::operator new[](blockSize, kBlockAlignment)));
  } catch (const std::bad_alloc&) {
    return HelpFile::Status::kNoMemory;
  }
  LinePiece piece;
  std::int64_t line = firstLine;
  std::int64_t column = 1;  // of the next byte of the current line
  bool lineOpen = false;    // bytes of the current line were given, its end not yet
  LineSplitter splitter;
  std::int64_t offset = begin;
  // A negative `end` sets no bound: reading goes on until a read returns nothing or the text ends.
  for (bool endOfText = false; !endOfText && (end < 0 || offset < end);) {
    // Shortens a read that starts off a block boundary so the next starts on one: from 5000 with
    // blocks of 4096, 3192 bytes lead to 8192.
    auto want = static_cast<std::int64_t>(blockSize) - offset % static_cast<std::int64_t>(blockSize);
    if (end >= 0) want = std::min(want, end - offset);
    std::int64_t got = file.ReadAt(block.get(), static_cast<std::size_t>(want), offset);
    if (got < 0) return HelpFile::Status::kReadError;
    if (got == 0) break;
    const char* base = block.get();
    // The text points into `block`, which the next read overwrites, so a sink must copy what it
    // keeps.
    auto give = [&](std::string_view text, bool lineEnds) {
      piece.text = text;
      piece.line = line;
      piece.column = column;
      piece.offset = offset + (text.data() - base);
      piece.lineEnds = lineEnds;
      sink.OnPiece(piece);
    };
    LineTail tail = splitter.Feed(base, base + got, [&](std::string_view text) {
      give(text, true);
      ++line;
      column = 1;
      lineOpen = false;
      return true;
    });
    if (!tail.open.empty()) {
      give(tail.open, false);
      column += static_cast<std::int64_t>(tail.open.size());
      lineOpen = true;
    }
    endOfText = tail.textEnds;
    // When the text ends inside the block, the offset stops after the open tail, where the closing
    // piece below belongs.
    offset += endOfText ? tail.open.data() + tail.open.size() - base : got;
  }
  // The end of the file (or of a part cut short by a change) ends the last line.
  if (lineOpen) {
    piece.text = {};
    piece.line = line;
    piece.column = column;
    piece.offset = offset;
    piece.lineEnds = true;
    sink.OnPiece(piece);
    ++line;
  }
  if (lineCount != nullptr) *lineCount = line - firstLine;
  return HelpFile::Status::kOk;
}

HelpFile::Status HelpFileLines::ReadLines(LineSink& sink, std::int64_t* lineCount) {
  if (lineCount != nullptr) *lineCount = 0;
  if (!file_.IsOpen()) return HelpFile::Status::kReadError;
  return ReadLinePieces(file_, 0, -1, 1, blockSize_, sink, lineCount);
}

}  // namespace helpfile
