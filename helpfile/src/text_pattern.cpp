// SPDX-License-Identifier: MIT
#include "helpfile/text_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "charset/encoding.h"
#include "helpfile/byte_scan.h"

namespace helpfile {
namespace {

// Finds a byte string, optionally under the code page 850 upper-casing and with a TAB taken for
// a space: scan::FindEdges tests the needle's first and last bytes (every byte that maps to them),
// and only where both agree is the whole needle compared.
class ByteFinder {
 public:
  ByteFinder() = default;
  ByteFinder(std::string_view needle, bool fold, bool tabIsSpace = false) : mapped_(fold || tabIsSpace) {
    const auto& upper = charset::cp437::UpperCp850Table();
    for (int b = 0; b < 256; ++b) map_[static_cast<std::size_t>(b)] = fold ? upper[b] : static_cast<std::uint8_t>(b);
    if (tabIsSpace) map_['\t'] = ' ';
    needle_.assign(needle);
    for (char& c : needle_) c = static_cast<char>(map_[static_cast<std::uint8_t>(c)]);
    if (needle_.empty()) return;
    auto variants = [&](std::uint8_t want, std::vector<std::uint8_t>& out) {
      for (int b = 0; b < 256; ++b)
        if (map_[static_cast<std::size_t>(b)] == want) out.push_back(static_cast<std::uint8_t>(b));
    };
    std::vector<std::uint8_t> first, last;
    variants(static_cast<std::uint8_t>(needle_.front()), first);
    variants(static_cast<std::uint8_t>(needle_.back()), last);
    edges_ = !first.empty() && !last.empty() && first.size() <= 4 && last.size() <= 4;
    for (std::size_t i = 0; edges_ && i < 4; ++i) {
      edgeBytes_.first[i] = first[std::min(i, first.size() - 1)];
      edgeBytes_.last[i] = last[std::min(i, last.size() - 1)];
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
    if (!mapped_) return std::memcmp(at, needle_.data(), needle_.size()) == 0;
    for (std::size_t i = 0; i < needle_.size(); ++i)
      if (map_[static_cast<std::uint8_t>(at[i])] != static_cast<std::uint8_t>(needle_[i])) return false;
    return true;
  }

  std::string needle_;
  bool mapped_ = false;  // bytes are compared through map_
  std::array<std::uint8_t, 256> map_{};
  bool edges_ = false;  // few enough bytes map to the first and the last for FindEdges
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
  const auto& upper = charset::cp437::UpperCp850Table();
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

const char* LineEnd(const char* p, const char* end) {
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return p;
}

// The code page 437 byte of `cp`, or nothing when the code page has no glyph for it.
std::optional<std::uint8_t> Cp437Byte(char32_t cp) {
  if (cp < 0x80) return static_cast<std::uint8_t>(cp);
  std::uint8_t b = charset::cp437::FromCodePoint(cp);
  if (b == '?') return std::nullopt;
  return b;
}

// Notes a character no code page 437 byte shows, once.
void NoteUnheld(std::string& unheld, char32_t cp) {
  std::string c;
  charset::cp437::AppendUtf8(c, cp);
  if (unheld.find(c) == std::string::npos) unheld += c;
}

// A class of no byte: what a character the code page cannot hold becomes in an expression.
constexpr std::string_view kNoByte = "[^\\x00-\\xff]";

void AppendHexByte(std::string& out, std::uint8_t b) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 15];
}

// A backslash escape that names a character by its number (\x{20AC}, \xE9, \o{20254},
// \N{U+20AC}) at the start of `s`: the character and the escape's length; nothing for any other
// escape, or for a number no character has (for PCRE2 to refuse).
struct NamedCharacter {
  char32_t cp = 0;
  std::size_t length = 0;
};

std::optional<NamedCharacter> NamedEscape(std::string_view s) {
  if (s.size() < 3 || s[0] != '\\') return std::nullopt;
  auto number = [&](std::size_t from, int base, std::size_t most, bool braced) -> std::optional<NamedCharacter> {
    std::uint32_t value = 0;
    std::size_t i = from;
    for (; i < s.size() && i - from < most; ++i) {
      const char c = s[i];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0 || digit >= base) break;
      value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
      if (value > 0x10FFFF) return std::nullopt;
    }
    if (i == from) return std::nullopt;
    if (braced) {
      if (i >= s.size() || s[i] != '}') return std::nullopt;
      ++i;
    }
    if (value >= 0xD800 && value <= 0xDFFF) return std::nullopt;
    return NamedCharacter{static_cast<char32_t>(value), i};
  };
  if (s[1] == 'x' && s[2] == '{') return number(3, 16, 8, true);
  if (s[1] == 'x') return number(2, 16, 2, false);
  if (s[1] == 'o' && s[2] == '{') return number(3, 8, 11, true);
  if (s.substr(1, 4) == "N{U+") return number(5, 16, 8, true);
  return std::nullopt;
}

// An expression as one for code page 437 bytes. Written in UTF-8 (a command line's), its
// characters past ASCII become their bytes (escaped, so that a byte such as 0x10 stays a
// literal); written in the file's bytes (a text box's), those bytes stand as they are. Either
// way an escape naming a character past ASCII becomes that character's byte, as a typed one does.
// A character the code page cannot hold matches no byte; a class range with a character past
// ASCII holds the bytes whose glyphs fall in it, as it would in a UTF-8 file. Everything else is
// copied as it stands, for PCRE2 to read (and to refuse).
class Cp437Expression {
 public:
  enum class Written { kUtf8, kFileBytes };
  Cp437Expression(std::string_view text, Written written, std::string& unheld)
      : s_(text), utf8_(written == Written::kUtf8), unheld_(unheld) {}

  // Why the expression cannot be put into bytes; empty when it can.
  const std::string& Error() const { return error_; }

  std::string Translate() {
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (quoted_) {
        Quoted();
      } else if (auto named = NamedEscape(s_.substr(i_)); named && named->cp >= 0x80) {
        i_ += named->length;
        Character(named->cp);
      } else if (c == '\\') {
        Escape(out_);
      } else if (c == '[') {
        Class();
      } else if (static_cast<std::uint8_t>(c) < 0x80 || !utf8_) {
        out_ += c;
        ++i_;
      } else {
        Character(Next());
      }
    }
    return std::move(out_);
  }

 private:
  // A character past ASCII outside a class: its byte, or no byte.
  void Character(char32_t cp) {
    if (auto b = Cp437Byte(cp)) {
      AppendHexByte(out_, *b);
    } else {
      NoteUnheld(unheld_, cp);
      out_ += kNoByte;
    }
  }

  char32_t Next() {
    charset::utf8::Decoded d = charset::utf8::DecodeAt(s_, i_);
    i_ += d.length;
    return d.cp;  // an invalid byte is U+FFFD, which no byte shows
  }

  // \Q...\E: the text as it stands, a character the code page cannot hold let out of it.
  void Quoted() {
    if (s_.substr(i_, 2) == "\\E") {
      out_ += "\\E";
      i_ += 2;
      quoted_ = false;
    } else if (static_cast<std::uint8_t>(s_[i_]) < 0x80 || !utf8_) {
      out_ += s_[i_++];
    } else {
      char32_t cp = Next();
      if (auto b = Cp437Byte(cp)) {
        out_ += static_cast<char>(*b);
      } else {
        NoteUnheld(unheld_, cp);
        out_ += "\\E";
        out_ += kNoByte;
        out_ += "\\Q";
      }
    }
  }

  // A backslash and what it escapes: an ASCII escape is copied; before a character past ASCII
  // the backslash only says "this character", which it is anyway.
  void Escape(std::string& out) {
    if (i_ + 1 >= s_.size() || (utf8_ && static_cast<std::uint8_t>(s_[i_ + 1]) >= 0x80)) {
      ++i_;
      if (i_ >= s_.size()) out += '\\';
      return;
    }
    if (s_[i_ + 1] == 'Q' && &out == &out_) quoted_ = true;
    // \cX takes the next character as it stands, a backslash too.
    const std::size_t length = s_[i_ + 1] == 'c' && i_ + 2 < s_.size() ? 3 : 2;
    out.append(s_.substr(i_, length));
    i_ += length;
  }

  // A class member that is one character: its code point, or nothing for an escape of no one
  // character. `asIs` says that its text stands for itself in the class: ASCII, or a byte of
  // the file's.
  std::optional<char32_t> Member(std::string& text, bool& asIs) {
    text.clear();
    asIs = false;
    if (auto named = NamedEscape(s_.substr(i_))) {
      text.assign(s_.substr(i_, named->length));
      i_ += named->length;
      asIs = named->cp < 0x80;
      return named->cp;
    }
    if (s_[i_] == '\\' && (i_ + 1 >= s_.size() || !utf8_ || static_cast<std::uint8_t>(s_[i_ + 1]) < 0x80)) {
      Escape(text);
      return std::nullopt;
    }
    if (s_[i_] == '\\') ++i_;
    std::size_t start = i_;
    char32_t cp = 0;
    if (utf8_) {
      cp = Next();
    } else {
      const auto byte = static_cast<std::uint8_t>(s_[i_++]);
      cp = byte < 0x80 ? byte : charset::cp437::ToCodePoint(byte);
    }
    text.assign(s_.substr(start, i_ - start));
    asIs = cp < 0x80 || !utf8_;
    return cp;
  }

  void Class() {
    const std::size_t start = i_;
    std::string cls = "[";
    ++i_;
    const bool negated = i_ < s_.size() && s_[i_] == '^';
    if (negated) cls += s_[i_++];
    int members = 0;
    bool first = true;
    std::string text, hiText;
    while (i_ < s_.size() && (s_[i_] != ']' || first)) {
      first = false;
      if (s_.substr(i_, 2) == "[:") {  // [:alpha:]
        std::size_t close = s_.find(":]", i_ + 2);
        if (close != std::string_view::npos) {
          cls.append(s_.substr(i_, close + 2 - i_));
          i_ = close + 2;
          ++members;
          continue;
        }
      }
      bool loAsIs = false, hiAsIs = false;
      const std::size_t rangeStart = i_;
      std::optional<char32_t> lo = Member(text, loAsIs);
      if (i_ + 1 < s_.size() && s_[i_] == '-' && s_[i_ + 1] != ']') {
        ++i_;
        std::optional<char32_t> hi = Member(hiText, hiAsIs);
        if (lo && hi && (*lo >= 0x80 || *hi >= 0x80) && !(loAsIs && hiAsIs)) {
          // A range past ASCII: the bytes whose glyphs lie in it.
          if (*lo > *hi) {  // said in PCRE2's words, at the range as written
            if (error_.empty()) error_ = "range out of order in character class at " + std::to_string(rangeStart + 1);
            continue;
          }
          for (int b = 1; b < 256; ++b) {
            char32_t g = charset::cp437::ToCodePoint(static_cast<std::uint8_t>(b));
            if (g < *lo || g > *hi) continue;
            AppendHexByte(cls, static_cast<std::uint8_t>(b));
            ++members;
          }
          continue;
        }
        cls.append(text).append(1, '-').append(hiText);
        ++members;
        continue;
      }
      if (!lo || loAsIs) {
        cls += text;
        ++members;
      } else if (auto b = Cp437Byte(*lo)) {
        AppendHexByte(cls, *b);
        ++members;
      } else {
        NoteUnheld(unheld_, *lo);
      }
    }
    if (i_ >= s_.size()) {  // no closing bracket: PCRE2 says so
      out_.append(s_.substr(start));
      return;
    }
    ++i_;
    if (members > 0) {
      out_ += cls + "]";
    } else {
      out_ += negated ? "[\\x00-\\xff]" : kNoByte;  // every member let out
    }
  }

  std::string_view s_;
  bool utf8_;
  std::string& unheld_;
  std::size_t i_ = 0;
  bool quoted_ = false;
  std::string out_;
  std::string error_;
};

}  // namespace

struct TextPattern::Compiled {
  ByteFinder whole;           // the whole text, for a line as shown
  ByteFinder piece;           // its longest run without a space: what the raw bytes must hold
  bool pieceIsWhole = false;  // the piece is the whole text (a TAB for each lone space)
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

// A text with spaces, each between two characters that are neither a space nor a TAB.
bool SpacesStandAlone(std::string_view text) {
  if (text.find(' ') == std::string_view::npos || text.find('\t') != std::string_view::npos) return false;
  return text.front() != ' ' && text.back() != ' ' && text.find("  ") == std::string_view::npos;
}

// An expression for a text of lone spaces that matches it with a space or a TAB for each: every
// other ASCII character but a letter or a digit escaped, the rest (characters past ASCII too)
// standing for themselves.
std::string SpacedExpression(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == ' ') {
      out += "[ \\t]";
    } else if (b < 0x80 && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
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
  if (!options.regex || options.encoding == charset::Encoding::kUtf8) return CompileAsIs(text, options);
  std::string unheld;
  Cp437Expression expression(text, Cp437Expression::Written::kFileBytes, unheld);
  TextPattern p = CompileAsIs(expression.Translate(), options);
  p.text_.assign(text);
  p.unheld_ = std::move(unheld);
  if (!expression.Error().empty()) p.Refuse(expression.Error());
  return p;
}

void TextPattern::Refuse(std::string error) {
  error_ = std::move(error);
  impl_ = std::make_unique<Compiled>();
}

TextPattern TextPattern::CompileAsIs(std::string_view text, PatternOptions options) {
  TextPattern p;
  p.text_.assign(text);
  p.options_ = options;
  p.impl_ = std::make_unique<Compiled>();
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
    if (best.empty() && !text.empty()) best = " ";
    if (utf8 && !options.matchCase && !text.empty()) {
      // Unicode letter case changes a character's bytes, so no byte finder serves.
      const std::uint32_t flags = PCRE2_LITERAL | PCRE2_CASELESS | kUtf8Flags;
      p.impl_->code = CompileExpression(text, flags, nullptr, p.error_);
      if (p.impl_->code == nullptr) return p;
      // As for bytes below: the whole text, a space or a TAB for each lone space.
      std::string unused;
      if (SpacesStandAlone(text))
        p.impl_->pieceCode = CompileExpression(SpacedExpression(text), PCRE2_CASELESS | kUtf8Flags, nullptr, unused);
      if (p.impl_->pieceCode == nullptr) p.impl_->pieceCode = CompileExpression(best, flags, nullptr, p.error_);
      return p;
    }
    // Bytes as they are (a UTF-8 text in UTF-8 lines too), or under code page 850's letter case.
    p.impl_->whole = ByteFinder(text, !options.matchCase);
    // When each space of the text stands alone between two other characters, the raw bytes of a
    // matching line hold the whole text with a space or a TAB (one that shows as a space) for
    // each: a far rarer candidate than any one run.
    if (SpacesStandAlone(text)) {
      p.impl_->piece = ByteFinder(text, !options.matchCase, true);
    } else {
      p.impl_->piece = ByteFinder(best, !options.matchCase);
    }
    // A text with a line end in it is found across lines in the raw bytes, never on one.
    p.impl_->pieceIsWhole =
        !text.empty() && text.find_first_of("\r\n") == std::string_view::npos && p.impl_->piece.size() == text.size();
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

TextPattern TextPattern::CompileUtf8(std::string_view utf8, PatternOptions options) {
  if (options.encoding == charset::Encoding::kUtf8) return Compile(utf8, options);
  std::string unheld;
  std::string bytes;
  std::string error;
  if (options.regex) {
    Cp437Expression expression(utf8, Cp437Expression::Written::kUtf8, unheld);
    bytes = expression.Translate();
    error = expression.Error();
  } else {
    for (std::size_t i = 0; i < utf8.size();) {
      charset::utf8::Decoded d = charset::utf8::DecodeAt(utf8, i);
      i += d.length;
      if (auto b = Cp437Byte(d.cp)) {
        bytes += static_cast<char>(*b);
      } else {
        NoteUnheld(unheld, d.cp);
      }
    }
  }
  TextPattern p = CompileAsIs(bytes, options);
  p.unheld_ = std::move(unheld);
  p.never_ = !options.regex && !p.unheld_.empty();
  if (!error.empty()) p.Refuse(std::move(error));
  return p;
}

namespace {

// The literal expressions of a UTF-8 text are matched as the expression of a regex is.
bool UsesExpression(const TextPattern& pattern) { return pattern.Impl()->code != nullptr; }

// PCRE2's words for a match that gave up ("match limit exceeded").
std::string MatchError(int rc) {
  std::array<PCRE2_UCHAR, 256> message{};
  pcre2_get_error_message(rc, message.data(), message.size());
  return reinterpret_cast<const char*>(message.data());
}

}  // namespace

// The JIT's stack for one matcher: PCRE2's own 32 KiB gives up on a plain "(a|b)*c" over a line
// of 10,000 characters; this one grows as a deep match needs it.
constexpr std::size_t kJitStackStart = std::size_t{32} << 10;
constexpr std::size_t kJitStackMax = std::size_t{8} << 20;

struct TextMatcher::Data {
  pcre2_match_data* match = nullptr;
  pcre2_jit_stack* stack = nullptr;
  pcre2_match_context* context = nullptr;
  // The region whose search as a whole gave up: it is searched a line at a time.
  const char* byLineBegin = nullptr;
  const char* byLineEnd = nullptr;
  ~Data() {
    if (match != nullptr) pcre2_match_data_free(match);
    if (context != nullptr) pcre2_match_context_free(context);
    if (stack != nullptr) pcre2_jit_stack_free(stack);
  }
};

TextMatcher::TextMatcher(const TextPattern& pattern) : pattern_(pattern), data_(std::make_unique<Data>()) {
  if (const auto* c = pattern_.Impl(); c != nullptr && c->code != nullptr) {
    data_->match = pcre2_match_data_create_from_pattern(c->code, nullptr);
    data_->context = pcre2_match_context_create(nullptr);
    data_->stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
    if (data_->context != nullptr && data_->stack != nullptr)
      pcre2_jit_stack_assign(data_->context, nullptr, data_->stack);
  }
  // The piece of a literal text has no groups: the whole text's match data serves it too.
}

TextMatcher::~TextMatcher() = default;

std::optional<TextSpan> TextMatcher::FindInLine(std::string_view line, std::size_t from) {
  gaveUp_.clear();
  if (pattern_.MatchesNothing() || from > line.size()) return std::nullopt;
  const TextPattern::Compiled& c = *pattern_.Impl();
  if (!UsesExpression(pattern_)) {
    const char* end = line.data() + line.size();
    const char* at = c.whole.Find(line.data() + from, end);
    if (at == end && c.whole.size() > 0) return std::nullopt;
    return TextSpan{static_cast<std::size_t>(at - line.data()), c.whole.size()};
  }
  int rc = pcre2_match(c.code, reinterpret_cast<PCRE2_SPTR>(line.data()), line.size(), from, 0, data_->match,
                       data_->context);
  if (rc < 0) {
    if (rc != PCRE2_ERROR_NOMATCH) gaveUp_ = MatchError(rc);
    return std::nullopt;
  }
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
  if (begin == data_->byLineBegin && end == data_->byLineEnd) return NextCandidateByLine(begin, from, end);
  // The subject starts at the candidate's line, so that ^ and look-behinds see the line's start.
  const char* start = LineStart(begin, from);
  int rc = pcre2_match(c.pieceCode != nullptr ? c.pieceCode : c.code, reinterpret_cast<PCRE2_SPTR>(start),
                       static_cast<std::size_t>(end - start), static_cast<std::size_t>(from - start), 0, data_->match,
                       data_->context);
  if (rc == PCRE2_ERROR_NOMATCH) return end;
  if (rc < 0) {
    // Past a limit somewhere in the region: the rest of it a line at a time, so that only the
    // lines that themselves give up are lost (and told).
    data_->byLineBegin = begin;
    data_->byLineEnd = end;
    return NextCandidateByLine(begin, from, end);
  }
  return start + pcre2_get_ovector_pointer(data_->match)[0];
}

bool TextMatcher::CandidateIsMatch() const {
  return !pattern_.MatchesNothing() && !UsesExpression(pattern_) && pattern_.Impl()->pieceIsWhole;
}

const char* TextMatcher::NextCandidateByLine(const char* begin, const char* from, const char* end) {
  const TextPattern::Compiled& c = *pattern_.Impl();
  pcre2_code* code = c.pieceCode != nullptr ? c.pieceCode : c.code;
  for (const char* ls = LineStart(begin, from); ls < end;) {
    const char* le = LineEnd(ls, end);
    const auto offset = static_cast<std::size_t>(from > ls ? from - ls : 0);
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(ls), static_cast<std::size_t>(le - ls), offset, 0,
                         data_->match, data_->context);
    if (rc >= 0) return ls + pcre2_get_ovector_pointer(data_->match)[0];
    if (rc != PCRE2_ERROR_NOMATCH) return std::max(ls, from);  // its check gives up and tells it
    ls = le;
    if (ls < end) ls += (*ls == '\r' && ls + 1 < end && ls[1] == '\n') ? 2 : 1;
  }
  return end;
}

}  // namespace helpfile
