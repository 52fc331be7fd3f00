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
  std::int64_t line = 0;    // 1-based
  std::int64_t column = 0;  // 1-based, in characters of the file's encoding
  Severity kind = Severity::kError;
  std::string message;  // plain English; names in it are the file's bytes (see utf8)
  FindingKind check = FindingKind::kBrokenLink;
  // For a broken link: the nearest topic names (code page 437), nearest first.
  std::vector<std::string> suggestions;
  // The message and the suggestions are UTF-8 (a UTF-8 file), not code page 437.
  bool utf8 = false;
};

// The columns of text the wider viewer's page shows.
inline constexpr std::int64_t kDefaultPageWidth = 75;
// The most of a topic name the wider caption shows: the wider viewer's title bar keeps 53
// columns between its buttons, and "Help: " takes 6 of them.
inline constexpr std::size_t kCaptionNameRoom = 47;

struct CheckOptions {
  // Names (code page 437) of topics meant to be found only through the Search list: no warning
  // that no link reaches them, and the topics their links lead to count as reached.
  std::vector<std::string> searchOnly;
  // The same names in UTF-8, for a UTF-8 file (empty: searchOnly as it is).
  std::vector<std::string> searchOnlyUtf8;
  std::size_t blockSize = std::size_t{1} << 20;
  // Lines wider than this (TABs expanded) are reported.
  std::int64_t pageWidth = kDefaultPageWidth;
  // Kinds of warnings not looked for: neither reported nor counted.
  KindSet disabled = 0;
  // Only the first this many findings are told (0: all); the rest are counted in
  // CheckResult::untold, their messages never made.
  std::int64_t maxTold = 0;
  // The file's encoding as the user named it (--encoding); otherwise told as the viewers tell it.
  std::optional<charset::Encoding> encoding;
};

struct CheckResult {
  enum class Outcome {
    kChecked,
    kUnreadable,  // could not be opened or read; reason says why
    kChanged,     // the two readings disagree: the file changed while it was checked
  };
  Outcome status = Outcome::kChecked;
  std::string reason;
  std::int64_t topics = 0;
  std::int64_t links = 0;
  std::int64_t errors = 0;
  std::int64_t warnings = 0;
  std::int64_t untold = 0;  // of the errors and warnings, those past CheckOptions::maxTold
  // For each of CheckOptions::searchOnly: whether the file has a topic of that name.
  std::vector<bool> searchOnlyFound;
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
