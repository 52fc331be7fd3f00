// SPDX-License-Identifier: MIT
#pragma once
// The program's standard input and locale as the command line needs them: whether a help file
// comes down a pipe, keeping what it sends in an unlinked file that can be opened by a path, and
// the character set the locale writes text in.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Standard input is a pipe or a socket (something is being sent down it), not a terminal, a
// file or /dev/null.
bool StandardInputIsPipe();

// The most kept of standard input: more is no help file anyone wrote (but /dev/zero or a stream
// that never ends, which would otherwise fill the disk).
inline constexpr std::int64_t kStandardInputMax = std::int64_t{2} << 30;

// Reads standard input to its end into an unlinked temporary file (in TMPDIR or /tmp, else in
// memory) that stays open for the rest of the run, and returns a path that opens it
// ("/proc/self/fd/N"). Standard input is then /dev/null, so that child programs do not take the
// used-up pipe for their own input. Nothing, with the reason in `error`, on a failure, and when
// standard input holds more than `limit` bytes (it is read no further then).
std::optional<std::string> SpoolStandardInput(std::string* error, std::int64_t limit = kStandardInputMax);

// Sets the program's locale from the environment (LC_ALL, LC_CTYPE, LANG); true when its text is
// UTF-8.
bool LocaleIsUtf8();

}  // namespace platform
