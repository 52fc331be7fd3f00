// SPDX-License-Identifier: MIT
#pragma once
// The checks of zavocheck on one help file. The file is read twice, never held: once by the
// help-file library to build its topic index (so topics, names and lookups are exactly the
// viewer's), and once line by line, in parts a thread each (line_checker.h), for the places of
// the links and of the lines that are not what they seem.
// Memory is the index, plus for every topic the numbers of the topics its links lead to, plus
// the findings of the few parts checked ahead of the one being told.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charset/encoding.h"
#include "checker/finding_kind.h"

namespace checker {

enum class Severity { kError, kWarning };

struct Finding {
  std::int64_t Line = 0;    // 1-based
  std::int64_t Column = 0;  // 1-based, in characters of the file's encoding
  Severity Kind = Severity::kError;
  std::string Message;  // plain English; names in it are the file's bytes (see Utf8)
  FindingKind Check = FindingKind::kBrokenLink;
  // For a broken link: the nearest topic names (code page 437), nearest first.
  std::vector<std::string> Suggestions;
  // The message and the suggestions are UTF-8 (a UTF-8 file), not code page 437.
  bool Utf8 = false;
};

// The columns of text the wider viewer's page shows.
inline constexpr std::int64_t kDefaultPageWidth = 75;
// The most of a topic name the wider caption shows: the wider viewer's title bar keeps 53
// columns between its buttons, and "Help: " takes 6 of them.
inline constexpr std::size_t kCaptionNameRoom = 47;

struct CheckOptions {
  // Names (code page 437) of topics meant to be found only through the Search list: no warning
  // that no link reaches them, and the topics their links lead to count as reached.
  std::vector<std::string> SearchOnly;
  // The same names in UTF-8, for a UTF-8 file (empty: SearchOnly as it is).
  std::vector<std::string> SearchOnlyUtf8;
  std::size_t BlockSize = std::size_t{1} << 20;
  // Lines wider than this (TABs expanded) are reported.
  std::int64_t PageWidth = kDefaultPageWidth;
  // Kinds of warnings not looked for: neither reported nor counted.
  KindSet Disabled = 0;
  // Only the first this many findings are told (0: all); the rest are counted in
  // CheckResult::Untold, their messages never made.
  std::int64_t MaxTold = 0;
  // The file's encoding as the user named it (--encoding); otherwise told as the viewers tell it.
  std::optional<charset::Encoding> Encoding;
};

struct CheckResult {
  enum class Outcome {
    kChecked,
    kUnreadable,  // could not be opened or read; Reason says why
    kChanged,     // the two readings disagree: the file changed while it was checked
  };
  Outcome Status = Outcome::kChecked;
  std::string Reason;
  std::int64_t Topics = 0;
  std::int64_t Links = 0;
  std::int64_t Errors = 0;
  std::int64_t Warnings = 0;
  std::int64_t Untold = 0;  // of the errors and warnings, those past CheckOptions::MaxTold
  // For each of CheckOptions::SearchOnly: whether the file has a topic of that name.
  std::vector<bool> SearchOnlyFound;
};

// Checks the file at `path`, calling `report` with every finding: first those of the lines in
// file order, then the topics that no link reaches, in file order.
CheckResult CheckHelpFile(const std::string& path, const CheckOptions& options,
                          const std::function<void(const Finding&)>& report);

// Where the findings of a check go as text: each is formatted where it is found, on the
// threads that check parts of the file at once, and the text written in the order above.
class FindingSink {
 public:
  // Appends the text of `f` to `out`. Called from several threads at once.
  virtual void Format(const Finding& f, std::string& out) const = 0;
  // The text of one or more findings, as Format made it. Called on the checking thread.
  virtual void Write(std::string_view text) = 0;

 protected:
  ~FindingSink() = default;
};

// The same check, every finding told to `sink`.
CheckResult CheckHelpFile(const std::string& path, const CheckOptions& options, FindingSink& sink);

}  // namespace checker
