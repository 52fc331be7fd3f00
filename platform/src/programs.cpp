// SPDX-License-Identifier: MIT
#include "platform/programs.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace platform {

// Finds programs to run, never relative to the current directory. A bare name is tried beside the
// running executable first, then in PATH's absolute directories from left to right, and the first
// regular file this process may execute wins. Both searches refuse a name with a slash in it.
bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string ExecutableDirectory() {
  char buf[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the length it returns.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

// An empty entry in PATH means the current directory, so it is dropped along with the relative
// ones: "/usr/bin::bin:/bin" becomes "/usr/bin:/bin". The default list serves only when PATH is
// unset, not when it is empty.
std::string SearchPathWithoutCwd() {
  const char* env = std::getenv("PATH");
  std::string_view path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::string out;
  while (!path.empty()) {
    size_t colon = path.find(':');
    std::string_view dir = path.substr(0, colon);
    path = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
    if (dir.empty() || dir == "." || dir.front() != '/') continue;
    if (!out.empty()) out += ':';
    out += dir;
  }
  return out;
}

std::optional<std::string> FindProgramOnPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  std::string dirs = SearchPathWithoutCwd();
  std::string_view path = dirs;
  while (!path.empty()) {
    size_t colon = path.find(':');
    std::string candidate(path.substr(0, colon));
    path = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
    candidate += '/';
    candidate += name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> FindProgramBesideOrOnPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  std::string exeDir = ExecutableDirectory();
  if (!exeDir.empty() && IsExecutableFile(exeDir + "/" + name)) return exeDir + "/" + name;
  return FindProgramOnPath(name);
}

}  // namespace platform
