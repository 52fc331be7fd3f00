// SPDX-License-Identifier: MIT
#include "helpfile/text_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "helpfile/byte_scan.h"
#include "helpfile/code_page.h"

namespace helpfile {
namespace {

// Finds a byte string, optionally under the code page 850 upper-casing: scan::FindEdges tests the
// needle's first and last bytes (every byte that upper-cases to them), and only where both agree
// is the whole needle compared.
class ByteFinder {
 public:
  ByteFinder() = default;
  ByteFinder(std::string_view needle, bool fold) : fold_(fold) {
    const auto& upper = UpperCp850Table();
    needle_.assign(needle);
    if (fold_)
      for (char& c : needle_) c = static_cast<char>(upper[static_cast<std::uint8_t>(c)]);
    if (needle_.empty()) return;
    auto variants = [&](std::uint8_t want, std::vector<std::uint8_t>& out) {
      for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<std::uint8_t>(b);
        if (fold_ ? upper[byte] == want : byte == want) out.push_back(byte);
      }
    };
    std::vector<std::uint8_t> first, last;
    variants(static_cast<std::uint8_t>(needle_.front()), first);
    variants(static_cast<std::uint8_t>(needle_.back()), last);
    edges_ = !first.empty() && !last.empty() && first.size() <= 4 && last.size() <= 4;
    for (std::size_t i = 0; edges_ && i < 4; ++i) {
      edgeBytes_.First[i] = first[std::min(i, first.size() - 1)];
      edgeBytes_.Last[i] = last[std::min(i, last.size() - 1)];
    }
  }

  std::size_t size() const { return needle_.size(); }

  // The first occurrence in [p, end), or end.
  const char* Find(const char* p, const char* end) const {
    const std::size_t m = needle_.size();
    if (m == 0) return p;
    if (static_cast<std::size_t>(end - p) < m) return end;
    const char* lastStart = end - m;
    if (edges_) {
      const char* at = scan::FindEdges(p, lastStart, m - 1, edgeBytes_, [this](const char* q) { return Equal(q); });
      return at != nullptr ? at : end;
    }
    for (; p <= lastStart; ++p)
      if (Equal(p)) return p;
    return end;
  }

 private:
  bool Equal(const char* at) const {
    if (!fold_) return std::memcmp(at, needle_.data(), needle_.size()) == 0;
    const auto& upper = UpperCp850Table();
    for (std::size_t i = 0; i < needle_.size(); ++i)
      if (upper[static_cast<std::uint8_t>(at[i])] != static_cast<std::uint8_t>(needle_[i])) return false;
    return true;
  }

  std::string needle_;
  bool fold_ = false;
  bool edges_ = false;  // few enough bytes upper-case to the first and the last for FindEdges
  scan::EdgeBytes edgeBytes_{};
};

// PCRE2's character tables with the code page 850 letter pairs made each other's case, so that a
// case-blind expression folds the accented letters as the topic lookup does. The first two
// tables of PCRE2's layout are lower-casing and case flipping, 256 bytes each.
std::vector<std::uint8_t> Cp850Tables() {
  const std::uint8_t* base = pcre2_maketables(nullptr);
  if (base == nullptr) return {};
  std::vector<std::uint8_t> tables(base, base + 1088);
  pcre2_maketables_free(nullptr, base);
  const auto& upper = UpperCp850Table();
  for (int b = 128; b < 256; ++b) {
    auto small = static_cast<std::uint8_t>(b);
    std::uint8_t capital = upper[small];
    if (capital == small || capital < 128 || upper[capital] != capital) continue;
    tables[capital] = small;        // lower-casing
    tables[256 + small] = capital;  // flipping
    tables[256 + capital] = small;
  }
  return tables;
}

const char* LineStart(const char* begin, const char* p) {
  while (p > begin && p[-1] != '\n' && p[-1] != '\r') --p;
  return p;
}

}  // namespace

struct TextPattern::Compiled {
  ByteFinder whole;  // the whole text, for a line as shown
  ByteFinder piece;  // its longest run without a space: what the raw bytes must hold
  std::vector<std::uint8_t> tables;
  pcre2_code* code = nullptr;
  // A literal text of a UTF-8 file compared without letter case: `code` finds the whole text and
  // this its longest run without a space, both as literal expressions of Unicode case.
  pcre2_code* pieceCode = nullptr;
  ~Compiled() {
    if (code != nullptr) pcre2_code_free(code);
    if (pieceCode != nullptr) pcre2_code_free(pieceCode);
  }
};

namespace {

// Compiles `text` with `flags`; nullptr with the reason in `error` when it does not compile.
pcre2_code* CompileExpression(std::string_view text, std::uint32_t flags, const std::uint8_t* tables,
                              std::string& error) {
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
  if (tables != nullptr) pcre2_set_character_tables(context, tables);
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), flags, &errorCode, &errorOffset, context);
  pcre2_compile_context_free(context);
  if (code == nullptr) {
    std::array<PCRE2_UCHAR, 256> message{};
    pcre2_get_error_message(errorCode, message.data(), message.size());
    error = std::string(reinterpret_cast<const char*>(message.data())) + " at " + std::to_string(errorOffset + 1);
    return nullptr;
  }
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // without a JIT the interpreter runs it
  return code;
}

// A UTF-8 text and the lines it is matched in: characters, not bytes, with Unicode's letter case;
// a line's invalid bytes match nothing.
constexpr std::uint32_t kUtf8Flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;

}  // namespace

TextPattern::TextPattern() = default;
TextPattern::~TextPattern() = default;
TextPattern::TextPattern(TextPattern&&) noexcept = default;
TextPattern& TextPattern::operator=(TextPattern&&) noexcept = default;

TextPattern TextPattern::Compile(std::string_view text, PatternOptions options) {
  TextPattern p;
  p.text_.assign(text);
  p.options_ = options;
  p.impl_ = std::make_unique<Compiled>();
  if (text.empty()) return p;
  const bool utf8 = options.encoding == charset::Encoding::kUtf8;
  if (!options.regex) {
    // A TAB becomes spaces on the page, so the raw bytes of a matching line hold every run of the
    // text between its spaces; the longest is the rarest.
    std::string_view best;
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t j = text.find(' ', i);
      if (j == std::string_view::npos) j = text.size();
      if (j - i > best.size()) best = text.substr(i, j - i);
      i = j + 1;
    }
    if (best.empty()) best = " ";
    if (utf8 && !options.matchCase) {
      // Unicode letter case changes a character's bytes, so no byte finder serves.
      const std::uint32_t flags = PCRE2_LITERAL | PCRE2_CASELESS | kUtf8Flags;
      p.impl_->code = CompileExpression(text, flags, nullptr, p.error_);
      if (p.impl_->code != nullptr) p.impl_->pieceCode = CompileExpression(best, flags, nullptr, p.error_);
      return p;
    }
    // Bytes as they are (a UTF-8 text in UTF-8 lines too), or under code page 850's letter case.
    p.impl_->whole = ByteFinder(text, !options.matchCase);
    p.impl_->piece = ByteFinder(best, !options.matchCase);
    return p;
  }
  std::uint32_t flags = PCRE2_MULTILINE;
  if (utf8) flags |= kUtf8Flags;
  if (!options.matchCase) {
    if (!utf8) p.impl_->tables = Cp850Tables();
    flags |= PCRE2_CASELESS;
  }
  p.impl_->code = CompileExpression(text, flags, p.impl_->tables.empty() ? nullptr : p.impl_->tables.data(), p.error_);
  return p;
}

namespace {

// The literal expressions of a UTF-8 text are matched as the expression of a regex is.
bool UsesExpression(const TextPattern& pattern) { return pattern.Impl()->code != nullptr; }

}  // namespace

struct TextMatcher::Data {
  pcre2_match_data* match = nullptr;
  ~Data() {
    if (match != nullptr) pcre2_match_data_free(match);
  }
};

TextMatcher::TextMatcher(const TextPattern& pattern) : pattern_(pattern), data_(std::make_unique<Data>()) {
  if (const auto* c = pattern_.Impl(); c != nullptr && c->code != nullptr)
    data_->match = pcre2_match_data_create_from_pattern(c->code, nullptr);
  // The piece of a literal text has no groups: the whole text's match data serves it too.
}

TextMatcher::~TextMatcher() = default;

std::optional<TextSpan> TextMatcher::FindInLine(std::string_view line, std::size_t from) {
  if (pattern_.MatchesNothing() || from > line.size()) return std::nullopt;
  const TextPattern::Compiled& c = *pattern_.Impl();
  if (!UsesExpression(pattern_)) {
    const char* end = line.data() + line.size();
    const char* at = c.whole.Find(line.data() + from, end);
    if (at == end && c.whole.size() > 0) return std::nullopt;
    return TextSpan{static_cast<std::size_t>(at - line.data()), c.whole.size()};
  }
  int rc = pcre2_match(c.code, reinterpret_cast<PCRE2_SPTR>(line.data()), line.size(), from, 0, data_->match, nullptr);
  if (rc < 0) return std::nullopt;
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data_->match);
  if (ov[1] < ov[0]) return std::nullopt;  // \K can put the end before the start
  return TextSpan{ov[0], ov[1] - ov[0]};
}

std::optional<TextSpan> TextMatcher::FindLastInLine(std::string_view line, std::size_t before) {
  std::optional<TextSpan> last;
  std::size_t from = 0;
  while (from < before && from <= line.size()) {
    auto m = FindInLine(line, from);
    if (!m || m->pos >= before) break;
    last = m;
    from = m->pos + 1;
  }
  return last;
}

const char* TextMatcher::NextCandidate(const char* begin, const char* from, const char* end) {
  if (pattern_.MatchesNothing()) return end;
  const TextPattern::Compiled& c = *pattern_.Impl();
  if (!UsesExpression(pattern_)) return c.piece.Find(from, end);
  // The subject starts at the candidate's line, so that ^ and look-behinds see the line's start.
  const char* start = LineStart(begin, from);
  int rc = pcre2_match(c.pieceCode != nullptr ? c.pieceCode : c.code, reinterpret_cast<PCRE2_SPTR>(start),
                       static_cast<std::size_t>(end - start), static_cast<std::size_t>(from - start), 0, data_->match,
                       nullptr);
  if (rc < 0) return end;
  return start + pcre2_get_ovector_pointer(data_->match)[0];
}

}  // namespace helpfile
