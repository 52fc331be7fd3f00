/*
 * Checks paths and walks directory entries through plain POSIX calls.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace platform {

bool PathExists(const std::string& path) {
  struct stat st {};
  // A dangling symbolic link counts as absent, since stat follows links.
  return ::stat(path.c_str(), &st) == 0;
}

bool ForEachEntry(const std::string& dir, const std::function<bool(std::string_view name)>& onEntry) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return false;
  while (const dirent* entry = ::readdir(d.get())) {
    // "." and ".." are passed too; the view may not outlive this call.
    if (!onEntry(std::string_view(entry->d_name))) break;
  }
  return true;
}

}  // namespace platform
