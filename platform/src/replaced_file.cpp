// SPDX-License-Identifier: MIT
#include "platform/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/temporary_files.h"

namespace platform {
namespace {

// Replaces a file so that its path holds either the old contents or the complete new ones. Begin
// creates a temporary file in the target's directory, Write fills it, and Commit renames it over
// the target; Abandon removes it instead. The first error is kept in error_, turns later writes
// into no-ops and is reported by Commit. WriteOutput takes this way for regular files and new
// paths, but writes straight into a FIFO or character device, which a rename would replace with a
// plain file.
constexpr int kNameAttempts = 100;

std::string SystemReason(int error) { return std::strerror(error); }

// Writes all of `bytes` to `fd`; 0, or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that takes nothing and reports no error would loop forever.
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

bool ReplacedFile::Begin(int dirFd, const std::string& path, std::string& reason) {
  Abandon();
  if (path.empty() || path.back() == '/') {
    reason = SystemReason(EISDIR);
    return false;
  }
  struct stat existing {};
  // Links are not followed: a symbolic link at path is itself replaced, and its target stays as it
  // is.
  const bool exists = ::fstatat(dirFd, path.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    reason = SystemReason(EISDIR);
    return false;
  }
  const std::size_t slash = path.rfind('/');
  // The temporary file shares the target's directory because a rename cannot cross file systems:
  // "out/a.txt" gets a name such as "out/.a.txt.0000beef.tmp".
  const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::array<char, 16> tag{};
    std::snprintf(tag.data(), tag.size(), "%08x", static_cast<unsigned>(random()));
    std::string candidate = directory;
    candidate.append(".").append(name).append(".").append(tag.data()).append(".tmp");
    // O_EXCL: made here and now, never an existing file (nor one a symbolic link points to).
    const int fd = ::openat(dirFd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // The descriptor is kept, not duplicated, so it must stay open until Commit or Abandon.
      dirFd_ = dirFd;
      fd_ = fd;
      error_ = 0;
      path_ = path;
      temporary_ = std::move(candidate);
      slot_ = RegisterTemporaryFile(dirFd_, temporary_.c_str());
      // A regular file keeps its permissions; a link or a new file gets those of a new file.
      if (exists && S_ISREG(existing.st_mode) && ::fchmod(fd_, existing.st_mode & 07777) != 0) error_ = errno;
      return true;
    }
    // Only a name already taken is worth another random tag.
    if (errno != EEXIST) {
      reason = SystemReason(errno);
      return false;
    }
  }
  reason = "no free name for a temporary file";
  return false;
}

void ReplacedFile::Write(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) return;
  error_ = WriteAll(fd_, bytes);
}

bool ReplacedFile::Commit(std::string& reason) {
  if (fd_ < 0) {
    reason = SystemReason(EBADF);
    return false;
  }
  int error = error_;
  // close can report a write error that came late, so its result counts before the rename puts the
  // file in place.
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && ::renameat(dirFd_, temporary_.c_str(), dirFd_, path_.c_str()) != 0) error = errno;
  if (error != 0) {
    reason = SystemReason(error);
    Abandon();
    return false;
  }
  // After the rename the temporary name no longer exists; forgetting it keeps a later Abandon from
  // unlinking by that name.
  UnregisterTemporaryFile(slot_);
  slot_ = -1;
  temporary_.clear();
  return true;
}

void ReplacedFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlinkat(dirFd_, temporary_.c_str(), 0);
  UnregisterTemporaryFile(slot_);
  slot_ = -1;
  temporary_.clear();
}

std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes) {
  ReplacedFile file;
  std::string reason;
  if (!file.Begin(AT_FDCWD, path, reason)) return reason;
  file.Write(bytes);
  if (!file.Commit(reason)) return reason;
  return std::nullopt;
}

// Follows links, unlike Begin: a link to a FIFO is a stream, while a link to a regular file gives
// kReplaced, and Begin then replaces the link.
OutputKind KindOfOutput(const std::string& path) {
  struct stat st {};
  // Nothing there yet (or a link to nothing): a new file.
  if (::stat(path.c_str(), &st) != 0) return OutputKind::kReplaced;
  if (S_ISREG(st.st_mode)) return OutputKind::kReplaced;
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return OutputKind::kStream;
  return OutputKind::kRefused;
}

// No value means the bytes were written; otherwise the text is the reason.
std::optional<std::string> WriteOutput(const std::string& path, std::string_view bytes) {
  switch (KindOfOutput(path)) {
    case OutputKind::kReplaced: return ReplaceFile(path, bytes);
    case OutputKind::kRefused: {
      struct stat st {};
      if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return SystemReason(EISDIR);
      return "not a regular file, a FIFO or a character device: not replaced";
    }
    case OutputKind::kStream: break;
  }
  // A FIFO waits here for its reader, as a shell's redirection does.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return SystemReason(errno);
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return SystemReason(error);
  return std::nullopt;
}

}  // namespace platform
