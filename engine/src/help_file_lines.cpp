/*
 * Reads a regular file from start to end in blocks of one fixed size and hands its lines to a sink
 * in pieces, so memory use does not grow with line length. Open must succeed before ReadLines,
 * which keeps its position in a local offset and can therefore be run again from the start. A line
 * that crosses a block boundary arrives as several pieces with the same line number and rising
 * columns; only its last piece has LineEnds set.
 */
#include "engine/help_file_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "help_file_scan.h"

namespace engine {
namespace {

// A page-aligned block: the kernel copies into it fastest.
constexpr std::align_val_t kBlockAlignment{4096};
struct BlockDelete {
  void operator()(char* p) const { ::operator delete[](p, kBlockAlignment); }
};
using Block = std::unique_ptr<char[], BlockDelete>;

ssize_t ReadAt(int fd, char* buffer, std::size_t size, std::int64_t offset) {
  for (;;) {
    ssize_t got = ::pread(fd, buffer, size, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

// A block of 0 bytes would make every read return 0, which ReadLines takes for the end of the
// file, hence the minimum of 1.
HelpFileLines::HelpFileLines(std::size_t blockSize) : blockSize_(std::max<std::size_t>(blockSize, 1)) {}

HelpFileLines::~HelpFileLines() { Close(); }

HelpFile::Status HelpFileLines::Open(const std::string& path) {
  Close();
  // Non-blocking so that a FIFO is turned away without waiting for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return HelpFile::Status::kNotFound;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return HelpFile::Status::kNotFound;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  fd_ = fd;
  return HelpFile::Status::kOk;
}

void HelpFileLines::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

HelpFile::Status HelpFileLines::ReadLines(LineSink& sink, std::int64_t* lineCount) {
  if (lineCount != nullptr) *lineCount = 0;
  if (fd_ < 0) return HelpFile::Status::kReadError;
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
  bool afterCr = false;     // the previous block ended in a CR: an LF first is its partner
  std::int64_t offset = 0;
  for (bool endOfFile = false; !endOfFile;) {
    ssize_t got = ReadAt(fd_, block.get(), blockSize_, offset);
    if (got < 0) return HelpFile::Status::kReadError;
    if (got == 0) break;
    const char* base = block.get();
    const char* p = base;
    const char* end = base + got;
    if (const void* z = std::memchr(p, scan::kEndOfFileByte, static_cast<std::size_t>(got))) {
      end = static_cast<const char*>(z);
      endOfFile = true;
    }
    if (afterCr && p < end && *p == '\n') ++p;
    afterCr = false;
    while (p < end) {
      const char* q = scan::FindLineEnd(p, end);
      // The text points into the block, which the next read overwrites, so a sink must copy what
      // it wants to keep.
      piece.Text = std::string_view(p, static_cast<std::size_t>(q - p));
      piece.Line = line;
      piece.Column = column;
      piece.Offset = offset + (p - base);
      if (q == end) {
        piece.LineEnds = false;
        sink.OnPiece(piece);
        column += q - p;
        lineOpen = true;
        break;
      }
      piece.LineEnds = true;
      sink.OnPiece(piece);
      ++line;
      column = 1;
      lineOpen = false;
      if (*q++ == '\r') {
        if (q == end) {
          afterCr = true;
        } else if (*q == '\n') {
          ++q;
        }
      }
      p = q;
    }
    // When the end-of-file byte cut the block short, this stops at that byte, so the closing piece
    // below gets its offset.
    offset += end - base;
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

}  // namespace engine
