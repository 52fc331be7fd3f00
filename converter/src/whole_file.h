// SPDX-License-Identifier: MIT
#pragma once
// A converter's input read whole, from a file or from a stream (standard input).

#include <istream>
#include <optional>
#include <string>

namespace converter {

// The bytes of the regular file `path`; nothing, with the system's reason in `error`, when it
// cannot be opened or read, or when it changed while it was read (its size or its last
// modification before the first read and after the last differ, or the bytes read are not its size).
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error);

// Everything `in` gives up to its end; nothing, with a reason in `error`, on a read error.
std::optional<std::string> ReadWholeStream(std::istream& in, std::string& error);

}  // namespace converter
