// SPDX-License-Identifier: MIT
#include "platform/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

// Opens regular files only and reads them at given offsets, which leaves the descriptor's own
// position alone, so reads do not depend on one another's order. After a failed Open,
// OpenFailureReason examines the path afresh to put the cause into words. The object owns its
// descriptor, -1 meaning none, and a move leaves the source closed.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool ReadOnlyFile::Open(const std::string& path) {
  Close();
  // Non-blocking so that a FIFO does not wait for a writer before it is turned away.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  // Checking the open descriptor tests the very file that will be read, which a stat of the path
  // beforehand could not promise.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  fd_ = fd;
  return true;
}

void ReadOnlyFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::int64_t ReadOnlyFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

// May return fewer bytes than asked, 0 at the end of the file, or -1 with errno set.
std::int64_t ReadOnlyFile::ReadAt(char* buffer, std::size_t size, std::int64_t offset) const {
  for (;;) {
    ssize_t got = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return static_cast<std::int64_t>(got);
  }
}

// A count below size means the end of the file or a read error; the result does not tell which.
std::size_t ReadOnlyFile::ReadFull(char* buffer, std::size_t size, std::int64_t offset) const {
  std::size_t got = 0;
  while (got < size) {
    std::int64_t n = ReadAt(buffer + got, size - got, offset + static_cast<std::int64_t>(got));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

std::string OpenFailureReason(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return "cannot be opened";
}

}  // namespace platform
