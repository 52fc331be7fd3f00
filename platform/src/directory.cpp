// SPDX-License-Identifier: MIT
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

std::string CurrentDirectory() {
  std::vector<char> buf(PATH_MAX);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    // ERANGE alone means the buffer is too small and is doubled; any other failure, such as a
    // removed directory, gives ".".
    if (errno != ERANGE) return ".";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsMissing(const std::string& path) {
  struct stat st {};
  // A dangling symbolic link counts as missing, since stat follows it; a path that cannot be
  // looked at for lack of permission does not.
  return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool ForEachEntry(const std::string& dir, const std::function<bool(std::string_view name)>& onEntry) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return false;
  while (const dirent* entry = ::readdir(d.get())) {
    // The names include "." and "..". Stopping early still returns true: false means only that the
    // directory could not be opened.
    if (!onEntry(std::string_view(entry->d_name))) break;
  }
  return true;
}

std::string RealPath(const std::string& path) {
  // Given nullptr, realpath allocates the result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, decltype(&std::free)> full(::realpath(path.c_str(), nullptr), &std::free);
  return full ? std::string(full.get()) : std::string();
}

bool MakeDirectories(const std::string& dir, unsigned mode, std::string& reason) {
  struct stat st {};
  if (dir.empty()) {
    reason = std::strerror(ENOENT);
    return false;
  }
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    reason = std::strerror(ENOTDIR);
    return false;
  }
  // The slash before the last name, trailing ones skipped: for "a/b//" the last other character is
  // at 2 and the slash at 1, so the parent is "a".
  const std::size_t slash =
      dir.find_last_not_of('/') == std::string::npos ? std::string::npos : dir.rfind('/', dir.find_last_not_of('/'));
  // Parents are made first. The recursion ends at a directory that exists, at a name without a
  // parent, or just below the root (slash at 0).
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash), mode, reason)) return false;
  // EEXIST is no failure yet: another process may have made the directory since the stat above, so
  // what is there now decides.
  if (::mkdir(dir.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST) {
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  }
  reason = std::strerror(errno);
  return false;
}

}  // namespace platform
