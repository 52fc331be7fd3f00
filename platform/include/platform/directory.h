// SPDX-License-Identifier: MIT
#pragma once
// Looking at directories: the current one, whether a path exists, and the names a directory holds.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The current directory as a full path ("." when it cannot be told).
std::string CurrentDirectory();

// Something (a file, a directory, ...) is at `path`.
bool PathExists(const std::string& path);

// A regular file is at `path` (a symbolic link is followed).
bool IsRegularFile(const std::string& path);

// Nothing is at `path`: no such file, or a part of the path is not a directory. Other failures
// to look (a directory that may not be searched) are not "missing".
bool IsMissing(const std::string& path);

// Gives `onEntry` the name of every entry of directory `dir`, in the file system's order, while
// it returns true. False when the directory cannot be read.
bool ForEachEntry(const std::string& dir, const std::function<bool(std::string_view name)>& onEntry);

// The full path of `path` with every symbolic link, "." and ".." resolved; "" when it cannot be
// told (nothing there, a directory that may not be searched).
std::string RealPath(const std::string& path);

// Makes directory `dir` and the ones above it that are missing, each with `mode` (less the
// umask). True when it is a directory now; false, with the system's reason, otherwise.
bool MakeDirectories(const std::string& dir, unsigned mode, std::string& reason);

}  // namespace platform
