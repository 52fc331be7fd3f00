// SPDX-License-Identifier: MIT
#pragma once
// Finding and running the sibling viewers.

#include <optional>
#include <string>

namespace forms {

// The program `name` in the directory of the running executable, else in PATH's absolute
// directories (never in the current directory: empty, "." and other relative entries are passed
// over). Nothing when not found.
std::optional<std::string> FindSiblingProgram(const std::string& name);

// The command line that runs `name`: its full path, quoted for the shell, so the shell runs that
// file and searches nothing. Nothing when the program is not found: then nothing is run, since a
// bare name would let the shell look in the current directory (an empty or relative PATH entry).
std::optional<std::string> SiblingCommandLine(const std::string& name);

// `s` as one word for /bin/sh, whatever it holds.
std::string ShellQuote(const std::string& s);

}  // namespace forms
