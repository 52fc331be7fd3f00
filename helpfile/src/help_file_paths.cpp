// SPDX-License-Identifier: MIT
// Where the help file is: the full path kept for re-registration, and the DOS habit of finding
// a file whatever the letter case of its name.

#include "helpfile/file_paths.h"
#include "platform/directory.h"

namespace helpfile {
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
  // Only regular files are help files: a directory of the name must not hide the file.
  if (platform::IsRegularFile(JoinFilePath(where, name))) return std::string(name);

  std::optional<std::string> best;
  bool read = platform::ForEachEntry(where, [&](std::string_view entryName) {
    if (!EqualAsciiNoCase(entryName, name)) return true;
    if (!platform::IsRegularFile(JoinFilePath(where, entryName))) return true;
    if (entryName == name) {
      best = std::string(entryName);
      return false;
    }
    // The entries come in the file system's order; take the smallest so the answer does not
    // depend on it.
    if (!best || entryName < *best) best = std::string(entryName);
    return true;
  });
  if (!read) return std::nullopt;
  return best;
}

}  // namespace helpfile
