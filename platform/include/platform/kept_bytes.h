// SPDX-License-Identifier: MIT
#pragma once
// Bytes the program made or read (standard input, a help file converted from another format)
// kept in an unlinked file that stays open for the rest of the run and that a path opens
// ("/proc/self/fd/N"), so that they are read, mapped and searched as any file on disk is.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A new unlinked file open for reading and writing (in TMPDIR or /tmp, else in memory), closed
// on exec; -1 with errno set when none can be made.
int OpenUnlinkedFile();

// "/proc/self/fd/N" of the descriptor `fd`, which stays open to the end of the run.
std::string KeptPath(int fd);

// `bytes` in a new unlinked file; its path, or nothing with the reason in `error`.
std::optional<std::string> KeepBytes(std::string_view bytes, std::string* error);

// New bytes behind the path KeepBytes gave: a new unlinked file takes over the descriptor's
// number, so the path opens the new bytes (a file of another identity, as a save gives) while
// what was opened or mapped of the old one stays as it was. False, with the reason in `error`,
// and the path left as it was, when they cannot be kept.
bool ReplaceKeptBytes(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace platform
