// SPDX-License-Identifier: MIT
#pragma once
// The kinds of findings zavocheck reports, by the names the command line and the JSON output
// use for them (-W no-KIND turns a kind of warning off).

#include <cstdint>
#include <optional>
#include <string_view>

namespace checker {

enum class FindingKind : std::uint8_t {
  // errors
  kBrokenLink,
  kUnclosedLink,
  kEmptyLink,
  kNoTopics,
  kNoContents,
  // warnings
  kPreamble,
  kDuplicateName,
  kUnreached,
  kNameBlanks,
  kEmptyName,
  kMarkerLookAlike,
  kEmptyTopic,
  kStrayEnd,
  kLastLineMarker,
  kEndOfFileByte,
  kControlByte,
  kWideLine,
  kLongName,
  kEncoding,
  kInvalidUtf8,
  kLooksCp437,
  kCount
};

// The kinds as a set: bit k stands for FindingKind k.
using KindSet = std::uint32_t;
static_assert(static_cast<int>(FindingKind::kCount) <= 32);
constexpr KindSet KindBit(FindingKind k) { return KindSet{1} << static_cast<unsigned>(k); }

// "broken-link", "wide-line", ...
std::string_view KindName(FindingKind kind);
// The kind of that name, or nothing.
std::optional<FindingKind> KindNamed(std::string_view name);
// Whether findings of the kind are warnings (the others are errors).
constexpr bool IsWarningKind(FindingKind kind) { return kind >= FindingKind::kPreamble; }

}  // namespace checker
