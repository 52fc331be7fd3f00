#pragma once
// Where programs are: the directory of the running executable, and the search path.

#include <optional>
#include <string>

namespace platform {

// The directory the running executable is in, or "" when it cannot be told.
std::string ExecutableDirectory();

// PATH's directories joined by ':', without the current directory: empty, "." and other
// relative entries are passed over. Without PATH, the usual system directories.
std::string SearchPathWithoutCwd();

// `path` is a regular file this process may execute.
bool IsExecutableFile(const std::string& path);

// The program `name` in the directory of the running executable, else in SearchPathWithoutCwd
// (never in the current directory). Nothing when not found.
std::optional<std::string> FindProgramBesideOrOnPath(const std::string& name);

}  // namespace platform
