// SPDX-License-Identifier: MIT
#include "helpfile/help_file_lines.h"

#include <algorithm>

#include "helpfile/line_splitter.h"

namespace helpfile {

// Hands a file's lines to a sink in pieces, for a byte range or, after a successful Open, for the
// whole file; both routes end in ReadLinePiecesWith. A block size of 0 becomes 1.
HelpFileLines::HelpFileLines(std::size_t blockSize) : blockSize_(std::max<std::size_t>(blockSize, 1)) {}

HelpFile::Status HelpFileLines::Open(const std::string& path) {
  return file_.Open(path) ? HelpFile::Status::kOk : HelpFile::Status::kNotFound;
}

HelpFile::Status ReadLinePieces(const platform::ReadOnlyFile& file, std::int64_t begin, std::int64_t end,
                                std::int64_t firstLine, std::size_t blockSize, LineSink& sink,
                                std::int64_t* lineCount) {
  return ReadLinePiecesWith(file, begin, end, firstLine, blockSize, sink, lineCount,
                            [](const char* p, const char* stop) { return FindLineEnd(p, stop); });
}

HelpFile::Status HelpFileLines::ReadLines(LineSink& sink, std::int64_t* lineCount) {
  // Cleared before the open check, so a caller given kReadError for an unopened file finds 0
  // rather than a stale count.
  if (lineCount != nullptr) *lineCount = 0;
  if (!file_.IsOpen()) return HelpFile::Status::kReadError;
  return ReadLinePieces(file_, 0, -1, 1, blockSize_, sink, lineCount);
}

}  // namespace helpfile
