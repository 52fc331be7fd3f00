#pragma once
// Finding and running the sibling viewers.

#include <optional>
#include <string>

namespace forms {

// The program `name` in the directory of the running executable, else in PATH (never in the
// current directory: empty and "." entries of PATH are passed over). Nothing when not found.
std::optional<std::string> FindSiblingProgram(const std::string& name);

// The command line that runs `name`: its full path, quoted for the shell, when found; otherwise
// the bare name with a PATH that leaves out the current directory, so the shell says it is missing.
std::string SiblingCommandLine(const std::string& name);

// `s` as one word for /bin/sh, whatever it holds.
std::string ShellQuote(const std::string& s);

}  // namespace forms
