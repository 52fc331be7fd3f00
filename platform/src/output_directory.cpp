// SPDX-License-Identifier: MIT
#include "platform/output_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Writes all of `bytes` to `fd`; 0, or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

bool OutputDirectory::Open(const std::string& path, std::string& reason) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

void OutputDirectory::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int OutputDirectory::Create(const std::string& name, std::string& reason) const {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(fd_, name.c_str(), kFlags, 0666);
  // O_NOFOLLOW refuses a symbolic link in the last place: the link itself goes, and a new file
  // takes its name. Another process could put a link back in between; that open is refused too.
  if (fd < 0 && errno == ELOOP && ::unlinkat(fd_, name.c_str(), 0) == 0) fd = ::openat(fd_, name.c_str(), kFlags, 0666);
  if (fd < 0) reason = std::strerror(errno);
  return fd;
}

bool OutputDirectory::WriteFile(const std::string& name, std::string_view bytes, std::string& reason) const {
  int fd = Create(name, reason);
  if (fd < 0) return false;
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    reason = std::strerror(error);
    return false;
  }
  return true;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Create(const OutputDirectory& dir, const std::string& name, std::string& reason) {
  if (fd_ >= 0) ::close(fd_);
  error_ = 0;
  fd_ = dir.Create(name, reason);
  return fd_ >= 0;
}

void OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) return;
  error_ = WriteAll(fd_, bytes);
}

bool OutputFile::Close(std::string& reason) {
  if (fd_ < 0) {
    reason = std::strerror(EBADF);
    return false;
  }
  int error = error_;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error != 0) {
    reason = std::strerror(error);
    return false;
  }
  return true;
}

}  // namespace platform
