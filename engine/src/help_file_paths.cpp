// Where the help file is: the full path kept for re-registration, and the DOS habit of finding
// a file whatever the letter case of its name.

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "engine/help_file.h"

namespace engine {
namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string JoinFilePath(std::string_view dir, std::string_view name, char sep) {
  if (name.find(sep) != std::string_view::npos || dir.empty()) return std::string(name);
  std::string path(dir);
  if (path.back() != sep) path += sep;
  path += name;
  return path;
}

std::optional<std::string> FindFileNoCase(const std::string& dir, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::string where = dir.empty() ? std::string(".") : dir;
  struct stat st {};
  if (::stat(JoinFilePath(where, name).c_str(), &st) == 0) return std::string(name);

  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(where.c_str()), ::closedir);
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(d.get())) {
    std::string_view entryName(entry->d_name);
    if (!EqualAsciiNoCase(entryName, name)) continue;
    if (entryName == name) return std::string(entryName);
    // readdir's order is the file system's; take the smallest so the answer does not depend on it.
    if (!best || entryName < *best) best = std::string(entryName);
  }
  return best;
}

}  // namespace engine
