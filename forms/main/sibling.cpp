// SPDX-License-Identifier: MIT
#include "forms/main/sibling.h"

#include "platform/programs.h"

namespace forms {

// Looks up a sibling viewer's program and quotes its path as one shell word; a failed lookup gives
// no command line, so nothing is run.
std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    // A quote closes, escapes and reopens the string: it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::optional<std::string> FindSiblingProgram(const std::string& name) {
  return platform::FindProgramBesideOrOnPath(name);
}

std::optional<std::string> SiblingCommandLine(const std::string& name) {
  if (auto found = FindSiblingProgram(name)) return ShellQuote(*found);
  return std::nullopt;
}

}  // namespace forms
