// SPDX-License-Identifier: MIT
#pragma once
// The program's standard input and locale as the command line needs them: whether a help file
// comes down a pipe, keeping what it sends in an unlinked file that can be opened by a path, and
// the character set the locale writes text in.

#include <optional>
#include <string>

namespace platform {

// Standard input is a pipe or a socket (something is being sent down it), not a terminal, a
// file or /dev/null.
bool StandardInputIsPipe();

// Reads standard input to its end into an unlinked temporary file (in TMPDIR or /tmp, else in
// memory) that stays open for the rest of the run, and returns a path that opens it
// ("/proc/self/fd/N"). Standard input is then /dev/null, so that child programs do not take the
// used-up pipe for their own input. Nothing, with the reason in `error`, on a failure.
std::optional<std::string> SpoolStandardInput(std::string* error);

// Sets the program's locale from the environment (LC_ALL, LC_CTYPE, LANG); true when its text is
// UTF-8.
bool LocaleIsUtf8();

}  // namespace platform
