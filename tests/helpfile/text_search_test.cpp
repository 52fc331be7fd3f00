// SPDX-License-Identifier: MIT
// The matching rules of the text search, and its scan of every topic over ranges, reads and
// threads cut anywhere.

#include "helpfile/text_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "helpfile/byte_scan.h"
#include "helpfile/help_file.h"
#include "helpfile/text_pattern.h"
#include "helpfile/text_rules.h"

namespace {

using helpfile::PatternOptions;
using helpfile::TextPattern;

// Tests the text search at two levels: which text a compiled pattern matches in one line, and
// which lines a scan of a whole file reports. TextPattern::Compile makes the pattern, and a
// TextMatcher applies it to a line whose tabs are already expanded. For a scan, the test writes a
// file, opens it and builds its index, then gives ScanTopicText the path, index and pattern; hits
// arrive in batches at a sink's OnHits, and the result carries the total. The index must come from
// the same bytes that the scan reads.
struct LineCase {
  const char* name;
  std::string pattern;
  PatternOptions options;
  std::string line;  // raw bytes of one topic line
  int column;        // 1-based column of the first match on the line as shown; 0 = none
  // Counted in the expanded line, so a tab counts as its spaces: "a  b" found in "a\tb" has length
  // 4. Not looked at when column is 0.
  int length;
};

class MatchRules : public ::testing::TestWithParam<LineCase> {};

// Every rule holds for the page's find (a line as shown) and for the scan of the file (raw bytes,
// tabs expanded when a line is looked at).
TEST_P(MatchRules, OnTheLineAsShownAndInTheFile) {
  const LineCase& c = GetParam();
  TextPattern p = TextPattern::Compile(c.pattern, c.options);
  ASSERT_TRUE(p.Valid()) << p.Error();
  helpfile::TextMatcher m(p);
  auto span = m.FindInLine(helpfile::ExpandTabs(c.line));
  if (c.column == 0) {
    EXPECT_FALSE(span.has_value());
  } else {
    ASSERT_TRUE(span.has_value());
    EXPECT_EQ(span->pos + 1, static_cast<std::size_t>(c.column));
    EXPECT_EQ(span->len, static_cast<std::size_t>(c.length));
  }

  testutil::TempDir dir;
  dir.Write("T.TXT", ".TOPIC:\r\nOne\r\n" + c.line + "\r\n");
  helpfile::HelpFile file;
  helpfile::TopicIndex index;
  std::string path = (dir.path() / "T.TXT").string();
  ASSERT_EQ(file.Open(path), helpfile::HelpFile::Status::kOk);
  ASSERT_EQ(file.BuildIndex(index), helpfile::HelpFile::Status::kOk);
  struct Sink final : helpfile::TextHitSink {
    std::vector<helpfile::TextHit> hits;
    void OnHits(std::vector<helpfile::TextHit>& h, std::int64_t, std::int64_t, std::int64_t) override {
      hits.insert(hits.end(), h.begin(), h.end());
    }
  } sink;
  auto r = helpfile::ScanTopicText(path, index, p, sink);
  ASSERT_EQ(sink.hits.size(), c.column == 0 ? 0u : 1u);
  EXPECT_EQ(r.matched, c.column == 0 ? 0 : 1);
  if (c.column != 0) {
    EXPECT_EQ(sink.hits[0].column, c.column);
    EXPECT_EQ(sink.hits[0].line, 1);
    EXPECT_EQ(sink.hits[0].text, helpfile::ExpandTabs(c.line));
  }
}

const PatternOptions kLiteral{};
const PatternOptions kCase{.matchCase = true};
const PatternOptions kRegex{.regex = true};
const PatternOptions kRegexCase{.matchCase = true, .regex = true};
const PatternOptions kUtf8{.encoding = charset::Encoding::kUtf8};

INSTANTIATE_TEST_SUITE_P(
    Table, MatchRules,
    ::testing::Values(
        LineCase{"AsciiFoldsByDefault", "hello", kLiteral, "Say HeLLo there", 5, 5},
        LineCase{"MatchCaseKeepsCase", "hello", kCase, "Say HeLLo there", 0, 0},
        LineCase{"MatchCaseFindsExact", "HeLLo", kCase, "Say HeLLo there", 5, 5},
        // A TAB at column 2 becomes 2 spaces, at column 1 three.
        // ä (0x84) and Ä (0x8E) are a code page 850 pair; ÿ (0x98) upper-cases to Y, ª (0xA6) to A.
        LineCase{"Cp850PairFolds", "\x84rger", kLiteral, "Das \x8eRGER", 5, 5},
        LineCase{"Cp850OneWayFold", "y", kLiteral, "ma\x98", 3, 1},
        LineCase{"Cp850OrdinalFoldsToA", "a", kLiteral, "1\xa6", 2, 1},
        LineCase{"Cp850MatchCaseApart", "\x84", kCase, "\x8e", 0, 0},
        LineCase{"TabExpandedBeforeMatching", "a  b", kLiteral, "a\tb", 1, 4},
        LineCase{"TabColumnsAsShown", "word", kLiteral, "\tword", 4, 4},
        LineCase{"TabIsNoText", "\t", kLiteral, "a\tb", 0, 0},
        // A TAB after 2, 6, ... characters shows as one space: it stands for a text's lone space.
        LineCase{"TabOfOneSpaceBetweenWords", "ab cd ef", kLiteral, "xy, ab\tCD ef", 5, 8},
        LineCase{"TabOfOneSpaceMatchCase", "ab cd", kCase, "AB cd,  ab\tcd", 9, 5},
        LineCase{"WideTabIsNoLoneSpace", "ab cd", kLiteral, "xab\tcd", 0, 0},
        LineCase{"LoneSpacesBesideAWiderTab", "b cd", kLiteral, "xab\tcd b cd", 11, 4},
        LineCase{"LeadingSpaceInATab", " cd", kLiteral, "x\tcd", 3, 3},
        LineCase{"SpacesAroundATab", "b  c", kLiteral, "b \tc", 1, 4},
        // The same in a UTF-8 file, whose letter case is Unicode's.
        LineCase{"Utf8TabOfOneSpace", "\xCE\xA9 b", kUtf8, "\xCF\x89\tB", 1, 4},
        LineCase{"Utf8WideTabIsNoLoneSpace", "\xCF\x89 b", kUtf8, "x\xCF\x89\tb", 0, 0},
        LineCase{"Utf8SignsOfTheTextAsTheyAre", "+A c", kUtf8, "+a\tc", 1, 4},
        LineCase{"Utf8DotIsADot", "a.b c", kUtf8, "axb c", 0, 0},
        LineCase{"LinkNameAsRead", "other topic", kLiteral, "See \x11Other Topic\x10 now", 6, 11},
        LineCase{"NoMatchAcrossMarker", "see other", kLiteral, "See \x11Other\x10", 0, 0},
        LineCase{"RegexFolds", "h.l+o", kRegex, "say HELLO", 5, 5},
        LineCase{"RegexCp850Fold", "\x84rger", kRegex, "\x8eRGER", 1, 5},
        LineCase{"RegexMatchCase", "h.l+o", kRegexCase, "say HELLO", 0, 0},
        LineCase{"RegexAnchorsAtLineEnds", "^end$", kRegex, "end", 1, 3},
        LineCase{"RegexAnchorNotMidLine", "^end", kRegex, "the end", 0, 0},
        LineCase{"RegexSpacesOfTab", "a {2}b", kRegex, "a\tb", 1, 4},
        LineCase{"LongLineFindsLateMatch", "needle", kLiteral, std::string(5000, 'x') + "NEEDLE", 5001, 6},
        // Deeper than PCRE2's own JIT stack holds, well within its limits.
        LineCase{"DeepExpressionOnALongLine", "(a|b)*c", kRegex, std::string(10000, 'a') + "c", 1, 10001},
        // As in grep, nothing to look for is found at every line's start.
        LineCase{"EmptyTextMatchesEveryLine", "", kLiteral, "any line", 1, 0},
        LineCase{"EmptyTextMatchesAnEmptyLine", "", kCase, "", 1, 0},
        LineCase{"EmptyExpressionMatchesEveryLine", "", kRegex, "any line", 1, 0},
        LineCase{"ResetStartMatchesEveryLine", "\\K", kRegex, "any line", 1, 0},
        LineCase{"Utf8EmptyTextMatchesEveryLine", "", {.encoding = charset::Encoding::kUtf8}, "\xCF\x89 line", 1, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// The searched line equals the pattern's own text, so falling back to a literal search after the
// error would be caught.
TEST(TextPattern, InvalidExpressionSaysWhyAndMatchesNothing) {
  TextPattern p = TextPattern::Compile("(abc", {.regex = true});
  EXPECT_FALSE(p.Valid());
  EXPECT_NE(p.Error().find("parenthesis"), std::string::npos) << p.Error();
  EXPECT_TRUE(p.MatchesNothing());
  helpfile::TextMatcher m(p);
  EXPECT_FALSE(m.FindInLine("(abc").has_value());
}

// A pattern typed in UTF-8 (on the command line) compiled for the file's encoding: as it is for a
// UTF-8 file; for a code page 437 file each character as its byte, and a character the code page
// has no glyph for (here €) matching nothing, and named.
struct TypedCase {
  const char* name;
  std::string pattern;  // UTF-8
  PatternOptions options;
  std::string line;  // in the file's encoding
  int column;        // 1-based; 0 = no match
  int length;
  std::string unheld;
};

class TypedPatterns : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedPatterns, CompiledForTheFilesEncoding) {
  const TypedCase& c = GetParam();
  TextPattern p = TextPattern::CompileUtf8(c.pattern, c.options);
  ASSERT_TRUE(p.Valid()) << p.Error();
  EXPECT_EQ(p.Unheld(), c.unheld);
  helpfile::TextMatcher m(p);
  auto span = m.FindInLine(c.line);
  if (c.column == 0) {
    EXPECT_FALSE(span.has_value()) << "at " << span->pos;
    return;
  }
  ASSERT_TRUE(span.has_value());
  EXPECT_EQ(span->pos + 1, static_cast<std::size_t>(c.column));
  EXPECT_EQ(span->len, static_cast<std::size_t>(c.length));
  const char* end = c.line.data() + c.line.size();
  EXPECT_NE(m.NextCandidate(c.line.data(), c.line.data(), end), end);
}

const PatternOptions kUtf8Regex{.regex = true, .encoding = charset::Encoding::kUtf8};

INSTANTIATE_TEST_SUITE_P(
    Table, TypedPatterns,
    ::testing::Values(TypedCase{"Utf8ExpressionOfAGreekLetter", "\u03C9", kUtf8Regex, "\xCF\x89 and \xC3\xA9", 1, 2,
                                ""},
                      TypedCase{"Utf8ClassOfCharacters", "[\u03C9\u00E9]+", kUtf8Regex, "x\xC3\xA9\xCF\x89", 2, 4, ""},
                      TypedCase{"Cp437UnheldIsNoQuestionMark", "x\u20AC", kRegex, "x? here", 0, 0, "\u20AC"},
                      TypedCase{"Cp437UnheldMatchesNothing", "k\u20AC", kRegex, "k? k\x80 k", 0, 0, "\u20AC"},
                      TypedCase{"Cp437UnheldLiteralMatchesNothing", "k\u20AC", kLiteral, "k? k\x80 k", 0, 0, "\u20AC"},
                      TypedCase{"Cp437UnheldOptionalMatchesWithout", "k\u20AC?", kRegex, "a k", 3, 1, "\u20AC"},
                      TypedCase{"Cp437HeldLetterIsItsByte", "\u00E9t\u00E9", kLiteral, "\x90T\x90", 1, 3, ""},
                      TypedCase{"Cp437HeldLetterInAnExpression", "\u00E9+", kRegex, "a\x82\x90", 2, 2, ""},
                      TypedCase{"Cp437ClassKeepsWhatItHolds", "[\u00E9\u20AC]t", kRegex, "\x82t", 1, 2, "\u20AC"},
                      TypedCase{"Cp437ClassOfNothingHeld", "a[\u20AC\u2603]", kRegex, "a? a", 0, 0, "\u20AC\u2603"},
                      TypedCase{"Cp437NegatedClassOfNothingHeld", "a[^\u20AC]", kRegex, "ab", 1, 2, "\u20AC"},
                      // à..é holds æ (U+00E6, byte 0x91) though 0x91 lies outside the bytes 0x85..0x82.
                      TypedCase{"Cp437RangeByGlyphs", "[\u00E0-\u00E9]", kRegexCase, "x\x91", 2, 1, ""},
                      TypedCase{"Cp437QuotedUnheld", "\\Q\u00E9\u20AC\\E|z", kRegex, "\x82? z", 4, 1, "\u20AC"},
                      TypedCase{"Cp437MarkerStaysLiteral", "\u25C4\\w+\u25BA", kRegex, "see \x11It\x10", 5, 4, ""},
                      TypedCase{"Cp437EscapedCharacter", "\\\u00E9", kRegex, "\x82", 1, 1, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// An escape that names a character by its number names it as a typed one does, whether the
// expression comes in UTF-8 (a command line's) or in the file's bytes (a text box's): for a code
// page 437 file the character's byte, or no byte when the code page has none for it.
struct EscapeCase {
  const char* name;
  std::string pattern;  // ASCII: the same text either way
  PatternOptions options;
  std::string line;  // in the file's encoding
  int column;        // 1-based; 0 = no match
  int length;
  std::string unheld;
};

class EscapedCharacters : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedCharacters, NameTheirCharacter) {
  const EscapeCase& c = GetParam();
  for (bool typedInUtf8 : {true, false}) {
    SCOPED_TRACE(typedInUtf8 ? "in UTF-8" : "in the file's bytes");
    TextPattern p =
        typedInUtf8 ? TextPattern::CompileUtf8(c.pattern, c.options) : TextPattern::Compile(c.pattern, c.options);
    ASSERT_TRUE(p.Valid()) << p.Error();
    EXPECT_EQ(p.Unheld(), c.unheld);
    helpfile::TextMatcher m(p);
    auto span = m.FindInLine(c.line);
    if (c.column == 0) {
      EXPECT_FALSE(span.has_value()) << "at " << span->pos;
      continue;
    }
    ASSERT_TRUE(span.has_value());
    EXPECT_EQ(span->pos + 1, static_cast<std::size_t>(c.column));
    EXPECT_EQ(span->len, static_cast<std::size_t>(c.length));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EscapedCharacters,
    ::testing::Values(
        // é is 0x82 in code page 437; the byte 0xE9 is Θ.
        EscapeCase{"Cp437BracedIsItsByte", "\\x{00E9}", kRegexCase, "\xE9\x82", 2, 1, ""},
        EscapeCase{"Cp437TwoDigitsPastAsciiNameACharacter", "\\xE9", kRegexCase, "\xE9\x82", 2, 1, ""},
        EscapeCase{"Cp437OctalBraced", "\\o{351}", kRegexCase, "\xE9\x82", 2, 1, ""},
        EscapeCase{"Cp437UnicodeName", "\\N{U+00E9}", kRegexCase, "\xE9\x82", 2, 1, ""},
        EscapeCase{"Cp437ShadeRepeated", "\\x{2592}+", kRegexCase, "x\xB1\xB1", 2, 2, ""},
        EscapeCase{"Cp437LetterCaseOfAnEscape", "\\x{00E9}t", kRegex, "\x90T", 1, 2, ""},
        EscapeCase{"Cp437AsciiStaysAsWritten", "\\x41\\x{62}", kRegexCase, "ab Ab", 4, 2, ""},
        EscapeCase{"Cp437UnheldMatchesNothing", "k\\x{20AC}", kRegex, "k? k\x80 k", 0, 0, "\u20AC"},
        EscapeCase{"Cp437UnheldOptional", "k\\x{20AC}?", kRegex, "a k", 3, 1, "\u20AC"},
        EscapeCase{"Cp437ClassKeepsWhatItHolds", "[\\x{00E9}\\x{20AC}]t", kRegex, "\xE9t\x82t", 3, 2, "\u20AC"},
        EscapeCase{"Cp437NegatedClassOfNothingHeld", "a[^\\x{20AC}]", kRegex, "ab", 1, 2, "\u20AC"},
        // à..é by glyphs holds æ (0x91), not α (0xE0) that a byte range 0xE0..0xE9 would.
        EscapeCase{"Cp437RangeByGlyphs", "[\\x{00E0}-\\x{00E9}]", kRegexCase, "\xE0\x91", 2, 1, ""},
        EscapeCase{"Cp437RangeFromAscii", "[\\x{7A}-\\x{00E9}]+", kRegexCase, "y\xE0z\x82", 3, 2, ""},
        EscapeCase{"Cp437EscapedBackslashIsNoEscape", "\\\\x{00E9}", kRegexCase, "\\x{00E9}", 1, 8, ""},
        EscapeCase{"Cp437QuotedIsNoEscape", "\\Q\\xE9\\E", kRegexCase, "\x82\\xE9", 2, 4, ""},
        EscapeCase{"Utf8BracedIsTheCharacter", "\\x{00E9}", kUtf8Regex, "\xE9 \xC3\xA9", 3, 2, ""},
        EscapeCase{"Utf8Euro", "\\x{20AC}", kUtf8Regex, "k \xE2\x82\xAC", 3, 3, ""},
        EscapeCase{"Utf8TwoDigits", "\\xE9", kUtf8Regex, "\xC3\xA9", 1, 2, ""},
        EscapeCase{"Utf8Range", "[\\x{00E0}-\\x{00FF}]", kUtf8Regex, "a\xC3\xA9", 2, 2, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// An escape no character has, or a range out of order, is refused as PCRE2 words it.
TEST(EscapedCharacters, OutOfReachIsAnError) {
  for (const char* pattern : {"\\x{110000}", "[\\x{00E9}-\\x{00E0}]"}) {
    for (const PatternOptions& options : {kRegex, kUtf8Regex}) {
      SCOPED_TRACE(options.encoding == charset::Encoding::kUtf8 ? "UTF-8" : "code page 437");
      TextPattern p = TextPattern::Compile(pattern, options);
      EXPECT_EQ(TextPattern::CompileUtf8(pattern, options).Error(), p.Error());
      EXPECT_FALSE(p.Valid()) << pattern;
      EXPECT_TRUE(p.MatchesNothing()) << pattern;
      EXPECT_TRUE(p.Error().find("too large") != std::string::npos ||
                  p.Error().find("out of order") != std::string::npos)
          << pattern << ": " << p.Error();
    }
  }
  // Typed out of order as characters, a range is refused too, not taken for a class of nothing.
  TextPattern typed = TextPattern::CompileUtf8("[\u00E9-\u00E0]", kRegex);
  EXPECT_FALSE(typed.Valid());
  EXPECT_NE(typed.Error().find("out of order"), std::string::npos) << typed.Error();
}

// Matches start at 0, 3 and 6. The limit is 0-based and exclusive, so the one at 6 is out and 3 is
// the last.
TEST(TextPattern, LastMatchBeforeAColumn) {
  TextPattern p = TextPattern::Compile("ab");
  helpfile::TextMatcher m(p);
  auto last = m.FindLastInLine("ab ab ab", 6);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->pos, 3u);
}

// Each LF counts, and each CR that no LF follows: 4 in the first text, 3 in the second. Both texts
// end in LF, so repeating them joins no CR to an LF, and 20 copies have exactly 20 times as many.
// The first text is 10 bytes long, so its pairs drift against 16-byte blocks: one has its CR at
// byte 31 and its LF at byte 32.
TEST(LineEnds, CountedAsTheFormatEndsLines) {
  for (const char* text : {"a\r\nb\rc\nd\r\n", "\r\r\n\n"}) {
    std::string s(text);
    std::int64_t expect = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (s[i] == '\n' || (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'))) ++expect;
    std::string big;
    for (int k = 0; k < 20; ++k) big += s;  // past the 16-byte blocks
    EXPECT_EQ(helpfile::CountLineEnds(big.data(), big.data() + big.size()), expect * 20) << text;
  }
}

// A file of many topics, scanned with ranges, reads and threads of every size: the same lines
// found, once each, in the order of the file, with their topics and line numbers; the marker and
// name lines and the lines before the first marker are no text.
struct ScanCut {
  std::size_t rangeBytes;
  std::size_t readBytes;
  // With more than one, ranges can finish out of order, yet the hits must still arrive in file
  // order.
  unsigned threads;
};

class ScanCuts : public ::testing::TestWithParam<ScanCut> {};

// The file of the cuts, and the lines of "needle" in it (topic, line).
std::string CutsFile(std::vector<std::pair<int, int>>& expect) {
  std::string file = "needle before the first marker\n";
  for (int t = 1; t <= 40; ++t) {
    file += ".TOPIC:\r\n";
    file += t % 7 == 0 ? "Needle name\r\n" : "Topic " + std::to_string(t) + "\r\n";
    int lines = 1 + (t * 5) % 9;
    for (int l = 1; l <= lines; ++l) {
      bool hit = (t + l) % 3 == 0;
      std::string text = std::string(static_cast<std::size_t>((t * l) % 50), '.') + (hit ? "a NEEDLE b" : "hay");
      // Line ends of every kind, a CR LF split wherever a read may end.
      file += text + (l % 3 == 0 ? "\r" : l % 3 == 1 ? "\r\n" : "\n");
      if (hit) expect.emplace_back(t, l);
    }
  }
  file += "\x1a needle after the end";
  return file;
}

TEST_P(ScanCuts, SameHitsWhereverTheScanIsCut) {
  std::vector<std::pair<int, int>> expect;  // topic, line
  testutil::TempDir dir;
  dir.Write("S.TXT", CutsFile(expect));
  std::string path = (dir.path() / "S.TXT").string();
  helpfile::HelpFile hf;
  helpfile::TopicIndex index;
  ASSERT_EQ(hf.Open(path), helpfile::HelpFile::Status::kOk);
  ASSERT_EQ(hf.BuildIndex(index), helpfile::HelpFile::Status::kOk);

  struct Sink final : helpfile::TextHitSink {
    std::vector<std::pair<int, int>> got;
    void OnHits(std::vector<helpfile::TextHit>& h, std::int64_t, std::int64_t, std::int64_t) override {
      for (auto& x : h) got.emplace_back(x.topic, x.line);
    }
  } sink;
  const ScanCut& c = GetParam();
  TextPattern p = TextPattern::Compile("needle");
  auto r = helpfile::ScanTopicText(path, index, p, sink,
                                   {.threads = c.threads, .rangeBytes = c.rangeBytes, .readBytes = c.readBytes});
  EXPECT_EQ(sink.got, expect);
  EXPECT_EQ(r.matched, static_cast<std::int64_t>(expect.size()));
}

// A sink that writes its hits out turns them into text on the scanning threads, a range at a
// time: the text comes to it in the order of the file however the scan is cut, and the hits it
// leaves come after their range's text.
TEST_P(ScanCuts, TextMadeOnTheScanningThreadsComesInFileOrder) {
  std::vector<std::pair<int, int>> expect;
  testutil::TempDir dir;
  dir.Write("S.TXT", CutsFile(expect));
  std::string path = (dir.path() / "S.TXT").string();
  helpfile::HelpFile hf;
  helpfile::TopicIndex index;
  ASSERT_EQ(hf.Open(path), helpfile::HelpFile::Status::kOk);
  ASSERT_EQ(hf.BuildIndex(index), helpfile::HelpFile::Status::kOk);

  struct Sink final : helpfile::TextHitSink {
    std::string log;
    std::size_t texts = 0;
    // Formats the hits up to the first on a line that is a multiple of 4.
    void FormatHits(std::vector<helpfile::TextHit>& h, std::string& text) const override {
      auto stop = std::find_if(h.begin(), h.end(), [](const auto& x) { return x.line % 4 == 0; });
      for (auto x = h.begin(); x != stop; ++x) text += std::to_string(x->topic) + ":" + std::to_string(x->line) + " ";
      h.erase(h.begin(), stop);
    }
    void OnText(std::string& text) override {
      log += text;
      ++texts;
    }
    void OnHits(std::vector<helpfile::TextHit>& h, std::int64_t, std::int64_t, std::int64_t) override {
      for (auto& x : h) log += std::to_string(x.topic) + ":" + std::to_string(x.line) + " ";
    }
  } sink;
  const ScanCut& c = GetParam();
  TextPattern p = TextPattern::Compile("needle");
  auto r = helpfile::ScanTopicText(path, index, p, sink,
                                   {.threads = c.threads, .rangeBytes = c.rangeBytes, .readBytes = c.readBytes});
  std::string want;
  for (auto [topic, line] : expect) want += std::to_string(topic) + ":" + std::to_string(line) + " ";
  EXPECT_EQ(sink.log, want);
  EXPECT_GT(sink.texts, 0u);
  EXPECT_EQ(r.matched, static_cast<std::int64_t>(expect.size()));
}

// A range of many hits is turned into text a part at a time as the hits pile up; a hit the sink
// leaves, and every hit after it, still comes after the range's text, in order.
TEST(TextScan, ManyHitsOfARangeFormattedInOrder) {
  std::string file = ".TOPIC:\r\nMany\r\n";
  for (int l = 1; l <= 2000; ++l) file += "needle " + std::to_string(l) + "\r\n";
  testutil::TempDir dir;
  dir.Write("M.TXT", file);
  std::string path = (dir.path() / "M.TXT").string();
  helpfile::HelpFile hf;
  helpfile::TopicIndex index;
  ASSERT_EQ(hf.Open(path), helpfile::HelpFile::Status::kOk);
  ASSERT_EQ(hf.BuildIndex(index), helpfile::HelpFile::Status::kOk);
  struct Sink final : helpfile::TextHitSink {
    std::string log;
    int texts = 0;
    void FormatHits(std::vector<helpfile::TextHit>& h, std::string& text) const override {
      auto stop = std::find_if(h.begin(), h.end(), [](const auto& x) { return x.line == 1500; });
      for (auto x = h.begin(); x != stop; ++x) text += std::to_string(x->line) + " ";
      h.erase(h.begin(), stop);
    }
    void OnText(std::string& text) override {
      log += text;
      ++texts;
    }
    void OnHits(std::vector<helpfile::TextHit>& h, std::int64_t, std::int64_t, std::int64_t) override {
      for (auto& x : h) log += std::to_string(x.line) + " ";
    }
  } sink;
  auto r = helpfile::ScanTopicText(path, index, TextPattern::Compile("needle"), sink, {.threads = 2});
  std::string want;
  for (int l = 1; l <= 2000; ++l) want += std::to_string(l) + " ";
  EXPECT_EQ(sink.log, want);
  EXPECT_EQ(sink.texts, 1);
  EXPECT_EQ(r.matched, 2000);
}

// The 1 << 20 row takes the whole file in one range and one read, on one thread; the others cut
// it, down to single bytes.
INSTANTIATE_TEST_SUITE_P(Cuts, ScanCuts,
                         ::testing::Values(ScanCut{1, 1, 1}, ScanCut{1, 7, 4}, ScanCut{100, 13, 3},
                                           ScanCut{333, 4096, 8}, ScanCut{1 << 20, 1 << 20, 1}, ScanCut{50, 2, 16}));

// An expression that passes PCRE2's match limit on a line: that line is told as given up on, and
// the lines after it (in the same range too) are still searched, however the scan is cut. A line
// that PCRE2 can tell has no match stays a line without one.
class GiveUpCuts : public ::testing::TestWithParam<ScanCut> {};

TEST_P(GiveUpCuts, TheLineIsToldAndLaterLinesSearched) {
  const std::string xs(25, 'x');
  testutil::TempDir dir;
  dir.Write("G.TXT", ".TOPIC:\r\nContents\r\n" + xs + "\r\nxxy here\r\n" + xs + " then xxy\r\nxxy again\r\n" +
                         ".TOPIC:\r\nOther\r\n\txxy\r\n");
  std::string path = (dir.path() / "G.TXT").string();
  helpfile::HelpFile hf;
  helpfile::TopicIndex index;
  ASSERT_EQ(hf.Open(path), helpfile::HelpFile::Status::kOk);
  ASSERT_EQ(hf.BuildIndex(index), helpfile::HelpFile::Status::kOk);
  struct Sink final : helpfile::TextHitSink {
    std::vector<std::string> got;
    void OnHits(std::vector<helpfile::TextHit>& h, std::int64_t, std::int64_t, std::int64_t) override {
      for (auto& x : h)
        got.push_back(std::to_string(x.topic) + ":" + std::to_string(x.line) + ":" + std::to_string(x.column) + "+" +
                      std::to_string(x.length) + (x.error.empty() ? "" : " gave up: " + x.error));
    }
  } sink;
  TextPattern p = TextPattern::Compile("(x+x+)+y", {.regex = true});
  const ScanCut& c = GetParam();
  auto r = helpfile::ScanTopicText(path, index, p, sink,
                                   {.threads = c.threads, .rangeBytes = c.rangeBytes, .readBytes = c.readBytes});
  helpfile::TextMatcher alone(p);
  ASSERT_FALSE(alone.FindInLine(xs + " then xxy").has_value());
  const std::string why = alone.GaveUp();
  ASSERT_FALSE(why.empty());
  EXPECT_EQ(sink.got, (std::vector<std::string>{"1:2:1+3", "1:3:0+0 gave up: " + why, "1:4:1+3", "2:1:4+3"}));
  EXPECT_EQ(r.matched, 3);
  EXPECT_EQ(r.gaveUp, 1);
  // The next line searched says nothing of the last one.
  EXPECT_TRUE(alone.FindInLine("xxy").has_value());
  EXPECT_TRUE(alone.GaveUp().empty());
}

INSTANTIATE_TEST_SUITE_P(Cuts, GiveUpCuts,
                         ::testing::Values(ScanCut{1 << 20, 1 << 20, 1}, ScanCut{1, 7, 4}, ScanCut{40, 13, 2}));

// An expression that names a line end can match from the LF of a CR LF in the raw bytes: the
// line counted there is the one the CR ends, and the lines after it keep their numbers.
TEST(TextScan, AMatchFromTheMiddleOfCrLfKeepsTheLineCount) {
  testutil::TempDir dir;
  dir.Write("L.TXT", ".TOPIC:\r\nT\r\na\r\nb\r\nc\r\n.TOPIC:\r\nU\r\nb\r\n");
  std::string path = (dir.path() / "L.TXT").string();
  helpfile::HelpFile hf;
  helpfile::TopicIndex index;
  ASSERT_EQ(hf.Open(path), helpfile::HelpFile::Status::kOk);
  ASSERT_EQ(hf.BuildIndex(index), helpfile::HelpFile::Status::kOk);
  struct Sink final : helpfile::TextHitSink {
    std::vector<std::pair<int, int>> got;
    void OnHits(std::vector<helpfile::TextHit>& h, std::int64_t, std::int64_t, std::int64_t) override {
      for (auto& x : h) got.emplace_back(x.topic, x.line);
    }
  } sink;
  TextPattern p = TextPattern::Compile("(\\n)?[bc]", {.regex = true});
  helpfile::ScanTopicText(path, index, p, sink, {.threads = 1});
  EXPECT_EQ(sink.got, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 1}}));
}

TEST(TextScan, CapListsTheFirstAndCountsAll) {
  std::string file;
  for (int t = 1; t <= 10; ++t) file += ".TOPIC:\nT" + std::to_string(t) + "\nx\nmatch\nmatch here\n";
  testutil::TempDir dir;
  dir.Write("C.TXT", file);
  std::string path = (dir.path() / "C.TXT").string();
  helpfile::HelpFile hf;
  helpfile::TopicIndex index;
  ASSERT_EQ(hf.Open(path), helpfile::HelpFile::Status::kOk);
  ASSERT_EQ(hf.BuildIndex(index), helpfile::HelpFile::Status::kOk);
  struct Sink final : helpfile::TextHitSink {
    std::vector<helpfile::TextHit> hits;
    std::int64_t matched = 0;
    void OnHits(std::vector<helpfile::TextHit>& h, std::int64_t m, std::int64_t, std::int64_t) override {
      hits.insert(hits.end(), h.begin(), h.end());
      matched = m;
    }
  } sink;
  TextPattern p = TextPattern::Compile("MATCH");
  auto r = helpfile::ScanTopicText(path, index, p, sink, {.threads = 4, .rangeBytes = 16, .listCap = 5});
  EXPECT_EQ(r.matched, 20);
  EXPECT_EQ(sink.matched, 20);
  ASSERT_EQ(sink.hits.size(), 5u);
  EXPECT_EQ(sink.hits[4].topic, 3);
  EXPECT_EQ(sink.hits[4].line, 2);
}

TEST(TextScan, CancelledBeforeARangeGivesNothingMore) {
  std::string file;
  for (int t = 1; t <= 6; ++t) file += ".TOPIC:\nT" + std::to_string(t) + "\nfind me\n";
  testutil::TempDir dir;
  dir.Write("X.TXT", file);
  std::string path = (dir.path() / "X.TXT").string();
  helpfile::HelpFile hf;
  helpfile::TopicIndex index;
  ASSERT_EQ(hf.Open(path), helpfile::HelpFile::Status::kOk);
  ASSERT_EQ(hf.BuildIndex(index), helpfile::HelpFile::Status::kOk);
  struct Sink final : helpfile::TextHitSink {
    std::size_t count = 0;
    void OnHits(std::vector<helpfile::TextHit>& h, std::int64_t, std::int64_t, std::int64_t) override {
      count += h.size();
    }
  } sink;
  std::atomic<bool> cancel{false};
  TextPattern p = TextPattern::Compile("find");
  helpfile::TextScanOptions o{.threads = 1, .rangeBytes = 1};
  o.beforeRange = [&](std::size_t range, const std::atomic<bool>*) {
    if (range == 2) cancel = true;  // the user's Escape while range 2 is about to be read
  };
  auto r = helpfile::ScanTopicText(path, index, p, sink, o, &cancel);
  EXPECT_EQ(sink.count, 2u);
  EXPECT_TRUE(r.cancelled);
}

}  // namespace
