// SPDX-License-Identifier: MIT
#include "platform/kept_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// Keeps bytes in a file without a name and hands out a /proc/self/fd path to it, so that code
// wanting a path can read them. The descriptor behind the path is left open, since the file lives
// only as long as something refers to it. Replacing the bytes fills a second file first and then
// swaps it in under the same number, so the path stays the same.
constexpr std::string_view kKeptPrefix = "/proc/self/fd/";

bool WriteAll(int fd, std::string_view bytes, std::string* error) {
  while (!bytes.empty()) {
    const ssize_t w = write(fd, bytes.data(), bytes.size());
    if (w < 0) {
      if (errno == EINTR) continue;
      if (error) *error = std::string("cannot keep the help file made: ") + std::strerror(errno);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(w));
  }
  return true;
}

// The unlinked file `bytes` are written into, or -1 with the reason in `error`.
int NewKeptFile(std::string_view bytes, std::string* error) {
  const int fd = OpenUnlinkedFile();
  if (fd < 0) {
    if (error) *error = std::string("cannot make a temporary file: ") + std::strerror(errno);
    return -1;
  }
  if (!WriteAll(fd, bytes, error)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// The descriptor is the caller's to close; an unset or empty TMPDIR is passed over.
int OpenUnlinkedFile() {
  const char* tmp = std::getenv("TMPDIR");
  for (const char* dir : {tmp, "/tmp"}) {
    if (dir == nullptr || *dir == '\0') continue;
    const int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
  }
  // No directory takes an unnamed file (an old kernel, a file system without it): in memory.
  return memfd_create("zavo-kept", MFD_CLOEXEC);
}

std::string KeptPath(int fd) { return std::string(kKeptPrefix) + std::to_string(fd); }

std::optional<std::string> KeepBytes(std::string_view bytes, std::string* error) {
  const int fd = NewKeptFile(bytes, error);
  if (fd < 0) return std::nullopt;
  return KeptPath(fd);
}

bool ReplaceKeptBytes(const std::string& path, std::string_view bytes, std::string* error) {
  int kept = -1;
  // The min keeps substr from throwing on a path shorter than the prefix.
  const std::string_view number = std::string_view(path).substr(std::min(path.size(), kKeptPrefix.size()));
  // from_chars leaves kept at -1 for an empty or overflowing number, which the last test turns
  // away; "12x" fails because parsing stops at the x.
  if (!path.starts_with(kKeptPrefix) ||
      std::from_chars(number.data(), number.data() + number.size(), kept).ptr != number.data() + number.size() ||
      kept < 0) {
    if (error) *error = path + " is no kept file";
    return false;
  }
  const int fd = NewKeptFile(bytes, error);
  if (fd < 0) return false;
  // Closes the old file and puts the new one at its number in one step; on failure the old bytes
  // stay.
  if (dup3(fd, kept, O_CLOEXEC) < 0) {
    if (error) *error = std::string("cannot keep the help file made: ") + std::strerror(errno);
    close(fd);
    return false;
  }
  close(fd);
  return true;
}

}  // namespace platform
