// SPDX-License-Identifier: MIT
#pragma once
// A file written all at once or not at all: the bytes go into a new file beside it, which is
// renamed over it once complete. A failure at any step (a full disk, a directory that cannot be
// written) leaves the file as it was and no temporary file behind.

#include <optional>
#include <string>
#include <string_view>

namespace converter {

// Makes `path` hold exactly `bytes`. A file already there is replaced (a symbolic link is
// replaced, not written through) and its permissions carried over; a new one gets the usual
// permissions of a new file. Nothing on success, the reason otherwise.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace converter
