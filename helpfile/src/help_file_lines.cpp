// SPDX-License-Identifier: MIT
#include "helpfile/help_file_lines.h"

#include <algorithm>
#include <memory>
#include <new>

#include "helpfile/line_splitter.h"

namespace helpfile {
namespace {

// A page-aligned block: the kernel copies into it fastest.
constexpr std::align_val_t kBlockAlignment{4096};
struct BlockDelete {
  void operator()(char* p) const { ::operator delete[](p, kBlockAlignment); }
};
using Block = std::unique_ptr<char[], BlockDelete>;

}  // namespace

HelpFileLines::HelpFileLines(std::size_t blockSize) : blockSize_(std::max<std::size_t>(blockSize, 1)) {}

HelpFile::Status HelpFileLines::Open(const std::string& path) {
  return file_.Open(path) ? HelpFile::Status::kOk : HelpFile::Status::kNotFound;
}

HelpFile::Status HelpFileLines::ReadLines(LineSink& sink, std::int64_t* lineCount) {
  if (lineCount != nullptr) *lineCount = 0;
  if (!file_.IsOpen()) return HelpFile::Status::kReadError;
  Block block;
  try {
    block = Block(static_cast<char*>(::operator new[](blockSize_, kBlockAlignment)));
  } catch (const std::bad_alloc&) {
    return HelpFile::Status::kNoMemory;
  }

  LinePiece piece;
  std::int64_t line = 1;
  std::int64_t column = 1;  // of the next byte of the current line
  bool lineOpen = false;    // bytes of the current line were given, its end not yet
  LineSplitter splitter;
  std::int64_t offset = 0;
  for (bool endOfFile = false; !endOfFile;) {
    std::int64_t got = file_.ReadAt(block.get(), blockSize_, offset);
    if (got < 0) return HelpFile::Status::kReadError;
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
    LineTail tail = splitter.Feed(base, base + got, [&](std::string_view text) {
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
    endOfFile = tail.TextEnds;
    offset += endOfFile ? tail.Open.data() + tail.Open.size() - base : got;
  }
  // The end of the file ends the last line.
  if (lineOpen) {
    piece.Text = {};
    piece.Line = line;
    piece.Column = column;
    piece.Offset = offset;
    piece.LineEnds = true;
    sink.OnPiece(piece);
    ++line;
  }
  if (lineCount != nullptr) *lineCount = line - 1;
  return HelpFile::Status::kOk;
}

}  // namespace helpfile
