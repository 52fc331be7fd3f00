// SPDX-License-Identifier: MIT
#include "part_lines.h"

#include <algorithm>
#include <memory>
#include <new>

#include "helpfile/line_splitter.h"

namespace checker {
namespace {

// A page-aligned block: the kernel copies into it fastest.
constexpr std::align_val_t kBlockAlignment{4096};
struct BlockDelete {
  void operator()(char* p) const { ::operator delete[](p, kBlockAlignment); }
};
using Block = std::unique_ptr<char[], BlockDelete>;

}  // namespace

helpfile::HelpFile::Status ReadPartLines(const platform::ReadOnlyFile& file, std::int64_t begin, std::int64_t end,
                                         std::int64_t line, std::size_t blockSize, helpfile::LineSink& sink) {
  using Status = helpfile::HelpFile::Status;
  blockSize = std::max<std::size_t>(blockSize, 1);
  Block block;
  try {
    block = Block(static_cast<char*>(::operator new[](blockSize, kBlockAlignment)));
  } catch (const std::bad_alloc&) {
    return Status::kNoMemory;
  }
  helpfile::LinePiece piece;
  std::int64_t column = 1;
  bool lineOpen = false;
  helpfile::LineSplitter splitter;
  std::int64_t offset = begin;
  for (bool endOfText = false; !endOfText && (end < 0 || offset < end);) {
    // Up to the next multiple of the block size, as the reader of the whole file reads.
    auto want = static_cast<std::int64_t>(blockSize) - offset % static_cast<std::int64_t>(blockSize);
    if (end >= 0) want = std::min(want, end - offset);
    std::int64_t got = file.ReadAt(block.get(), static_cast<std::size_t>(want), offset);
    if (got < 0) return Status::kReadError;
    if (got == 0) break;
    const char* base = block.get();
    auto give = [&](std::string_view text, bool lineEnds) {
      piece.Text = text;
      piece.Line = line;
      piece.Column = column;
      piece.Offset = offset + (text.data() - base);
      piece.LineEnds = lineEnds;
      sink.OnPiece(piece);
    };
    helpfile::LineTail tail = splitter.Feed(base, base + got, [&](std::string_view text) {
      give(text, true);
      ++line;
      column = 1;
      lineOpen = false;
      return true;
    });
    if (!tail.Open.empty()) {
      give(tail.Open, false);
      column += static_cast<std::int64_t>(tail.Open.size());
      lineOpen = true;
    }
    endOfText = tail.TextEnds;
    offset += endOfText ? tail.Open.data() + tail.Open.size() - base : got;
  }
  // The end of the file (or of a part cut short by a change) ends the last line.
  if (lineOpen) {
    piece.Text = {};
    piece.Line = line;
    piece.Column = column;
    piece.Offset = offset;
    piece.LineEnds = true;
    sink.OnPiece(piece);
  }
  return Status::kOk;
}

}  // namespace checker
