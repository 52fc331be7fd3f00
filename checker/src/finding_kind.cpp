// SPDX-License-Identifier: MIT
#include "checker/finding_kind.h"

#include <array>

namespace checker {
namespace {

// Maps finding kinds to their names and back through one table indexed by the enumerator's value,
// so the names must stand in the enumerators' order; one too few would compile and leave an empty
// name at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(FindingKind::kCount)> kNames = {
    "broken-link",    "unclosed-link",    "empty-link",  "no-topics",    "no-contents",       "preamble",
    "duplicate-name", "unreached",        "name-blanks", "empty-name",   "marker-look-alike", "empty-topic",
    "stray-end",      "last-line-marker", "eof-byte",    "control-byte", "wide-line",         "long-name",
    "encoding",       "invalid-utf8",     "looks-cp437",
};

}  // namespace

std::string_view KindName(FindingKind kind) { return kNames[static_cast<std::size_t>(kind)]; }

// The match is exact, letter case included; an unknown name gives nullopt.
std::optional<FindingKind> KindNamed(std::string_view name) {
  for (std::size_t k = 0; k < kNames.size(); ++k) {
    if (kNames[k] == name) return static_cast<FindingKind>(k);
  }
  return std::nullopt;
}

}  // namespace checker
