// SPDX-License-Identifier: MIT
#pragma once
// Where a help file is: the full path kept for re-registration, and the DOS habit of finding a
// file whatever the letter case of its name.

#include <optional>
#include <string>
#include <string_view>

namespace helpfile {

// The full path of a registered file: dir + sep + name, without doubling a sep that dir already
// ends with. A name that contains sep is a path already and comes back unchanged; so does any
// name when dir is empty.
std::string JoinFilePath(std::string_view dir, std::string_view name, char sep = '/');

// Finds `name` among the regular files of directory `dir` ignoring ASCII letter case, as a DOS
// file name is found (a directory or other entry of the name is passed over); an entry spelt
// exactly as `name` wins, and among several others the one that
// sorts first by its bytes. Returns that entry's real name, or nothing (also when `dir` cannot be
// read or `name` contains a '/'). An empty `dir` is the current directory.
std::optional<std::string> FindFileNoCase(const std::string& dir, std::string_view name);

}  // namespace helpfile
