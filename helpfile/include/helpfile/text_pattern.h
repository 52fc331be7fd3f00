// SPDX-License-Identifier: MIT
#pragma once
// What a text search looks for: a literal text, by default compared under the letter case rule
// topic names compare under (code page 850 upper-casing, or Unicode's in a UTF-8 file), or a regular expression (PCRE2,
// compiled once and run by its JIT). A pattern is matched against one line at a time, the line as the page shows it
// (tabs expanded, link markers as they stand), so a match never spans two lines.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "charset/encoding.h"

namespace helpfile {

struct PatternOptions {
  bool matchCase = false;  // compare bytes as they are
  bool regex = false;      // the text is a regular expression (^ and $ anchor at the line's ends)
  // What the text and the lines are written in. In a UTF-8 file the pattern is UTF-8 too, letter
  // case is Unicode's, an expression works in characters, and invalid bytes of a line match
  // nothing (but never stop the search).
  charset::Encoding encoding = charset::Encoding::kCp437;
};

// A match in a line: its first byte and its length (0-based, on the line as shown).
struct TextSpan {
  std::size_t pos = 0;
  std::size_t len = 0;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

class TextPattern {
 public:
  // A pattern of no text that matches nothing (Compile("") matches every line).
  TextPattern();
  ~TextPattern();
  TextPattern(TextPattern&&) noexcept;
  TextPattern& operator=(TextPattern&&) noexcept;
  TextPattern(const TextPattern&) = delete;
  TextPattern& operator=(const TextPattern&) = delete;

  // An expression that does not compile gives a pattern that matches nothing and says why. The
  // text is in the lines' encoding. An empty text matches every line, as in grep. An escape that
  // names a character by its number (\x{E9}) names it, not a byte: for a code page 437 file its
  // byte, or no byte when the code page cannot hold it (Unheld() names it).
  static TextPattern Compile(std::string_view text, PatternOptions options = {});
  // A text in UTF-8 (a command line's) for lines of `options.encoding`. A UTF-8 file takes it as
  // it is. For a code page 437 file each character becomes its byte, and a character the code
  // page has no glyph for matches nothing: in an expression that character alone (in a class, it
  // adds nothing), in a literal text the whole text. Unheld() names those characters.
  static TextPattern CompileUtf8(std::string_view utf8, PatternOptions options = {});

  bool Valid() const { return error_.empty(); }
  // Why the expression did not compile ("missing closing parenthesis at 3"); empty when valid.
  const std::string& Error() const { return error_; }
  // No line can match: an invalid expression, or a literal text with a character the file's code
  // page cannot hold.
  bool MatchesNothing() const { return !Valid() || impl_ == nullptr || never_; }
  // The characters of a text (or of an expression's escapes) that the file's code page has no
  // glyph for, in UTF-8, each once, in the text's order; empty when there are none.
  const std::string& Unheld() const { return unheld_; }
  const std::string& Text() const { return text_; }
  PatternOptions Options() const { return options_; }

  // For the scan: whether a line with a TAB must be looked at as shown although its raw bytes
  // hold no candidate. A literal text's runs between spaces stand in the raw bytes as they are
  // (a TAB only becomes spaces), so only a text of nothing but spaces needs it; an expression may
  // match the spaces of a TAB in any way.
  bool MayMatchSpaces() const {
    return options_.regex || (!text_.empty() && text_.find_first_not_of(' ') == std::string::npos);
  }

  struct Compiled;  // the literal finders and the compiled expression
  const Compiled* Impl() const { return impl_.get(); }

 private:
  // Compile without putting a code page 437 expression's escapes into bytes first.
  static TextPattern CompileAsIs(std::string_view text, PatternOptions options);
  // Makes this a pattern that does not compile, for `error`.
  void Refuse(std::string error);

  std::string text_;
  PatternOptions options_;
  std::string error_;
  std::string unheld_;
  bool never_ = false;
  std::unique_ptr<Compiled> impl_;
};

// One thread's use of a pattern (an expression needs match data of its own per thread). The
// pattern outlives it.
class TextMatcher {
 public:
  explicit TextMatcher(const TextPattern& pattern);
  ~TextMatcher();
  TextMatcher(const TextMatcher&) = delete;
  TextMatcher& operator=(const TextMatcher&) = delete;

  const TextPattern& Pattern() const { return pattern_; }

  // The first match in `line` (one line as shown, no line end in it) at or after byte `from`.
  // An empty match counts (an expression such as "x*" matches every line). Nothing, with
  // GaveUp() set, when the expression went past its match, depth or stack limit on the line.
  std::optional<TextSpan> FindInLine(std::string_view line, std::size_t from = 0);
  // Why the last FindInLine found nothing without knowing whether the line matches ("match limit
  // exceeded"); empty when it searched the line to its end.
  const std::string& GaveUp() const { return gaveUp_; }
  // The last match in `line` that starts before byte `before`.
  std::optional<TextSpan> FindLastInLine(std::string_view line, std::size_t before);

  // For the scan over raw file bytes [begin, end), which hold whole lines: a byte at or after
  // `from` in the line on which a match may start, or end when no line from `from` on can hold
  // one. A candidate is checked on its line as shown with FindInLine; every line that can match
  // yields a candidate (lines with a TAB aside, which the scan checks itself when
  // MayMatchSpaces()). A line on which an expression gives up is a candidate, so that its
  // FindInLine tells it and the lines after it are still searched.
  const char* NextCandidate(const char* begin, const char* from, const char* end);
  // Whether a candidate is the text itself: on a line without a TAB, the first candidate from
  // the line's start is then the line's first match, as long as the text.
  bool CandidateIsMatch() const;

 private:
  const char* NextCandidateByLine(const char* begin, const char* from, const char* end);

  const TextPattern& pattern_;
  std::string gaveUp_;
  struct Data;
  std::unique_ptr<Data> data_;
};

}  // namespace helpfile
