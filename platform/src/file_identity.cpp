// SPDX-License-Identifier: MIT
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace platform {
namespace {

FileIdentity FromStat(const struct stat& st) {
  FileIdentity id;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::int64_t>(st.st_size);
  // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005, so two saves within a
  // second can still differ.
  id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

}  // namespace

std::optional<FileIdentity> IdentityOfOpenFile(int fd) {
  struct stat st {};
  // Asks the descriptor, not a name: after a rename over the path this still describes the file
  // opened, while IdentityOfPath describes the new one.
  if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
  return FromStat(st);
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FromStat(st);
}

}  // namespace platform
