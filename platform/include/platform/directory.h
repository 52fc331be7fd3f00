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

}  // namespace platform
