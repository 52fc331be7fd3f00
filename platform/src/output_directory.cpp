// SPDX-License-Identifier: MIT
#include "platform/output_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

// Holds a directory open by descriptor and resolves relative names against it, so files still land
// in the same directory if its path is renamed meanwhile. Open must succeed before the other
// calls; writes go through a ReplacedFile.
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

bool OutputDirectory::Replace(const std::string& name, ReplacedFile& file, std::string& reason) const {
  return file.Begin(fd_, name, reason);
}

bool OutputDirectory::WriteFile(const std::string& name, std::string_view bytes, std::string& reason) const {
  ReplacedFile file;
  if (!Replace(name, file, reason)) return false;
  // A failure in here is reported by Commit.
  file.Write(bytes);
  return file.Commit(reason);
}

// Links are not followed, so a symbolic link to the file does not count as the file.
bool OutputDirectory::Holds(const std::string& name, const FileIdentity& file) const {
  struct stat st {};
  if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return static_cast<std::uint64_t>(st.st_dev) == file.device && static_cast<std::uint64_t>(st.st_ino) == file.inode;
}

}  // namespace platform
