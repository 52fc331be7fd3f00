// SPDX-License-Identifier: MIT
#pragma once
// Where programs are: the directory of the running executable, and the search path. A program is
// only ever found where the user put it: the current directory, and PATH entries that are empty
// or relative (which the shell would take from the current directory), are never searched.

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

// The full path of the program `name` in the first of SearchPathWithoutCwd's directories that
// holds it. Nothing when not found, or when `name` is not a bare name.
std::optional<std::string> FindProgramOnPath(const std::string& name);

// The program `name` in the directory of the running executable, else as FindProgramOnPath
// finds it (never in the current directory). Nothing when not found.
std::optional<std::string> FindProgramBesideOrOnPath(const std::string& name);

}  // namespace platform
