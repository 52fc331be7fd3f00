// SPDX-License-Identifier: MIT
#pragma once
// How names appear in the checker's messages.

#include <cstddef>
#include <string>
#include <string_view>

namespace checker {

// Names longer than this are cut short in messages.
inline constexpr std::size_t kShownName = 60;

// 'name', cut short with "..." when it is long or `cut` says only its start is known.
inline std::string Quote(std::string_view name, bool cut = false) {
  std::string out = "'";
  if (name.size() > kShownName) {
    name = name.substr(0, kShownName);
    cut = true;
  }
  out.append(name);
  if (cut) out += "...";
  out += "'";
  return out;
}

// A message of a UTF-8 file: its text is UTF-8 already, but the marker and control bytes in it
// are shown as the code page 437 glyphs they are in the messages of other files.
std::string Utf8Message(std::string_view message);

}  // namespace checker
