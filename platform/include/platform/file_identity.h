// SPDX-License-Identifier: MIT
#pragma once
// What tells one state of a file from another without reading it: the file it is (device and
// inode), its size and its last modification. A file rewritten, cut short, grown or replaced by
// another under the same name has another identity.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // nanoseconds since the epoch
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file open on `fd`; nothing when it cannot be told.
std::optional<FileIdentity> IdentityOfOpenFile(int fd);
// The identity of the file `path` names now (links followed); nothing when there is none or it
// cannot be told.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);

}  // namespace platform
