// SPDX-License-Identifier: MIT
// Help files written in UTF-8: how their encoding is told (or named by the user), the byte-order
// mark before a marker line, names compared and sorted under Unicode simple case folding while
// code page 437 files keep their rule, and their text written out and searched in characters.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "charset/encoding.h"
#include "common/temp_dir.h"
#include "helpfile/help_file.h"
#include "helpfile/text_pattern.h"
#include "helpfile/topic_dump.h"
#include "helpfile/topic_index.h"
#include "index_check.h"
#include "topic_order.h"

namespace helpfile_test {
namespace {

using charset::Encoding;
using helpfile::HelpFile;
using helpfile::TextCharset;
using helpfile::TextOptions;

// UTF-8 text written as itself in the source.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// How the encoding is told

TEST(Utf8Files, TheEncodingIsToldFromTheFilesStart) {
  const std::size_t sniff = charset::kEncodingSniffBytes;
  const struct {
    const char* name;
    std::string head;
    Encoding encoding;
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF.TOPIC:\r\nA\r\n", Encoding::kUtf8},
      {"byte-order mark before bytes that are no UTF-8", "\xEF\xBB\xBF\x81\xFF", Encoding::kUtf8},
      {"valid, with a two-byte sequence", U8(u8".TOPIC:\r\nCaf\u00E9\r\n"), Encoding::kUtf8},
      {"valid, with a four-byte sequence", U8(u8"smile \U0001F600"), Encoding::kUtf8},
      {"valid, with the link marker characters", U8(u8"\u25C4Links\u25BA"), Encoding::kUtf8},
      {"ASCII only", ".TOPIC:\r\nContents\r\nplain\r\n", Encoding::kCp437},
      {"empty", "", Encoding::kCp437},
      {"code page 437 letters",
       ".TOPIC:\r\n\x81"
       "ber\r\n\xC9\xCD\xBB\r\n",
       Encoding::kCp437},
      {"one invalid sequence after valid ones", U8(u8"\u00E9\u00E9") + "\xC3(", Encoding::kCp437},
      {"a stray continuation byte", U8(u8"\u00E9") + "\x80", Encoding::kCp437},
      {"overlong slash", U8(u8"\u00E9") + "\xC0\xAF", Encoding::kCp437},
      {"overlong three-byte NUL", U8(u8"\u00E9") + "\xE0\x80\x80", Encoding::kCp437},
      {"surrogate U+D800", U8(u8"\u00E9") + "\xED\xA0\x80", Encoding::kCp437},
      {"past U+10FFFF", U8(u8"\u00E9") + "\xF4\x90\x80\x80", Encoding::kCp437},
      {"a sequence cut by the sniffed head's end", std::string(sniff - 1, 'x').replace(0, 2, "\xC3\xA9") + "\xE2",
       Encoding::kUtf8},
      {"a sequence cut by the head's end, only ASCII before", std::string(sniff - 2, 'x') + "\xE2\x97",
       Encoding::kUtf8},
      {"an invalid byte past the head does not count", std::string(sniff, 'x').replace(0, 2, "\xC3\xA9") + "\xFF",
       Encoding::kUtf8},
  };
  testutil::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(charset::DetectEncoding(std::string_view(c.head).substr(0, sniff)), c.encoding);
    // Registration decides as the head tells; the file needs a marker line to be indexed.
    const std::string path = dir.Write("H.TXT", c.head + "\r\n.TOPIC:\r\nLast\r\n");
    HelpFile file;
    helpfile::TopicIndex index;
    ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
    EXPECT_EQ(file.HeadEncoding(), c.encoding);
    ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
    EXPECT_EQ(index.encoding, c.encoding);
  }
}

TEST(Utf8Files, TheUsersEncodingOverridesTheFilesStartBothWays) {
  testutil::TempDir dir;
  const std::string utf8 = dir.Write("U.TXT", U8(u8".TOPIC:\r\n\u00C9t\u00E9\r\nbody\r\n"));
  const std::string cp437 = dir.Write("C.TXT", ".TOPIC:\r\n\x90t\x82\r\nbody\r\n");
  const struct {
    const std::string& path;
    std::optional<Encoding> forced;
    Encoding encoding;
    const char* finds;  // a name found only under the encoding's own letter case
  } cases[] = {
      {utf8, std::nullopt, Encoding::kUtf8, "\xC3\xA9T\xC3\x89"},  // éTÉ
      {utf8, Encoding::kCp437, Encoding::kCp437, "\xC3\x89T\xC3\xA9"},
      {cp437, std::nullopt, Encoding::kCp437, "\x82T\x82"},
      {cp437, Encoding::kUtf8, Encoding::kUtf8, "\x90t\x82"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.forced ? std::string(" as ") + charset::EncodingName(*c.forced) : ""));
    HelpFile file;
    helpfile::TopicIndex index;
    helpfile::ScanOptions options;
    options.forcedEncoding = c.forced;
    ASSERT_EQ(file.Open(c.path), HelpFile::Status::kOk);
    ASSERT_EQ(file.BuildIndex(index, options), HelpFile::Status::kOk);
    EXPECT_EQ(index.encoding, c.encoding);
    EXPECT_EQ(index.Find(c.finds), 1);
  }
  // Under its own rule a UTF-8 name does not fold as code page 850 bytes would, and the reverse.
  HelpFile file;
  helpfile::TopicIndex index;
  ASSERT_EQ(file.Open(utf8), HelpFile::Status::kOk);
  helpfile::ScanOptions asCp437;
  asCp437.forcedEncoding = Encoding::kCp437;
  ASSERT_EQ(file.BuildIndex(index, asCp437), HelpFile::Status::kOk);
  EXPECT_EQ(index.Find("\xC3\xA9T\xC3\x89"), 0);
}

TEST(Utf8Files, AByteOrderMarkBeforeAMarkerLineOnLineOne) {
  const std::string bom(charset::utf8::kByteOrderMark);
  const struct {
    const char* name;
    std::string bytes;
    std::int32_t linesBefore;
    std::vector<ExpectedTopic> topics;
  } cases[] = {
      {"mark, then the marker", bom + ".TOPIC:\r\nContents\r\nline\r\n", 0, {{"Contents", {"line"}}}},
      // Long enough for the wide loops of the scan, which look at the byte before a block.
      {"mark, then the marker, long lines",
       bom + ".TOPIC:\r\nContents\r\n" + std::string(300, 'x') + "\r\n.TOPIC:\r\nB\r\n" + std::string(300, 'y'),
       0,
       {{"Contents", {std::string(300, 'x')}}, {"B", {std::string(300, 'y')}}}},
      {"mark alone on line 1", bom + "\r\n.TOPIC:\r\nA\r\n", 1, {{"A", {}}}},
      {"mark, then text", bom + "intro\n.TOPIC:\nA\nx\n", 1, {{"A", {"x"}}}},
      // A mark further on is text like any other.
      {"mark on line 2", "\r\n" + bom + ".TOPIC:\r\n.TOPIC:\r\nB\r\n", 2, {{"B", {}}}},
  };
  testutil::TempDir dir;
  for (const auto& c : cases) {
    const std::string path = dir.Write("B.TXT", c.bytes);
    for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{4}, HelpFile::kDefaultBlockSize}) {
      SCOPED_TRACE(testing::Message() << c.name << ", block " << block);
      HelpFile file(block);
      helpfile::TopicIndex index;
      ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
      ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
      EXPECT_EQ(index.encoding, Encoding::kUtf8);
      ExpectIndexHolds(file, index, c.linesBefore, c.topics);
    }
  }
  // Read as code page 437, the mark is three glyphs of line 1, which then is no marker line.
  const std::string path = dir.Write("B.TXT", bom + ".TOPIC:\r\nA\r\n");
  HelpFile file;
  helpfile::TopicIndex index;
  helpfile::ScanOptions asCp437;
  asCp437.forcedEncoding = Encoding::kCp437;
  ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
  EXPECT_EQ(file.BuildIndex(index, asCp437), HelpFile::Status::kNoTopics);
}

// Names

TEST(Utf8Files, NamesCompareBySimpleCaseFolding) {
  const struct {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"Contents", "CONTENTS", true},
      {U8(u8"\u00E9t\u00E9"), U8(u8"\u00C9T\u00C9"), true},  // été, ÉTÉ
      {U8(u8"\u00DF"), "ss", false},                         // simple folding: ß is not ss
      {U8(u8"\u00DF"), "SS", false},
      {U8(u8"\u1E9E"), U8(u8"\u00DF"), true},  // capital sharp s folds to ß
      {U8(u8"stra\u00DFe"), U8(u8"STRASSE"), false},
      {"I", "i", true},              // plain folding, no Turkish rule
      {U8(u8"\u0130"), "i", false},  // İ has no simple folding
      {U8(u8"\u0130"), "I", false},
      {U8(u8"\u0131"), "i", false},  // ı stays ı
      {U8(u8"\u0131"), "I", false},
      {U8(u8"\u03A3"), U8(u8"\u03C3"), true},                                                  // Σ σ
      {U8(u8"\u03C2"), U8(u8"\u03C3"), true},                                                  // final ς folds to σ
      {U8(u8"\u03A3\u039F\u03A6\u039F\u03A3"), U8(u8"\u03C3\u03BF\u03C6\u03BF\u03C2"), true},  // ΣΟΦΟΣ σοφος
      {U8(u8"\u212A"), "k", true},             // the Kelvin sign: 3 bytes to 1
      {U8(u8"\u0416"), U8(u8"\u0436"), true},  // Ж ж
      {"a b", "a  b", false},                  // spaces count
      {"\xC3", "\xC3", true},                  // an invalid byte equals itself
      {"\xC3", "\xE3", false},                 // ... and no other
      {"", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + Escaped(c.a) + "\" vs \"" + Escaped(c.b) + "\"");
    EXPECT_EQ(helpfile::TopicNamesEqual(c.a, c.b, Encoding::kUtf8), c.equal);
    EXPECT_EQ(helpfile::TopicNamesEqual(c.b, c.a, Encoding::kUtf8), c.equal);
    if (c.equal) {
      EXPECT_EQ(helpfile::TopicNameHash(c.a, Encoding::kUtf8), helpfile::TopicNameHash(c.b, Encoding::kUtf8));
    }
  }
  // The same bytes in a code page 437 file keep code page 850's rule: é (0x82) and É (0x90).
  EXPECT_TRUE(helpfile::TopicNamesEqual("\x82t\x82", "\x90T\x90"));
  EXPECT_FALSE(helpfile::TopicNamesEqual(U8(u8"\u00E9"), U8(u8"\u00C9")));  // bytes C3 A9, C3 89
}

helpfile::TopicIndex Utf8IndexOf(const std::vector<std::string>& names) {
  helpfile::TopicIndex index;
  index.encoding = Encoding::kUtf8;
  index.Topics.push_back({});
  index.TopicNames.push_back("");
  for (const std::string& n : names) {
    index.Topics.push_back({});
    index.TopicNames.push_back(n);
  }
  return index;
}

TEST(Utf8Files, TheSearchListSortsByTheFoldedNameThenByBytes) {
  // In file order; the Search list's order is the folded names' code points, ties by bytes.
  const std::vector<std::string> names = {
      U8(u8"\u00E9t\u00E9"),  // 1 été
      "zebra",                // 2
      U8(u8"\u00C9t\u00E9"),  // 3 Été: equal folded, its bytes C3 89 before C3 A9
      "Zebra",                // 4 before zebra by its bytes
      "ete",                  // 5
      U8(u8"\u03C3\u03BF"),   // 6 σο
      U8(u8"\u03A3\u039F"),   // 7 ΣΟ
      U8(u8"\u00DF"),         // 8 ß: U+00DF, after z
      "ss",                   // 9
      "e",                    // 10 a prefix first
      U8(u8"\u0131"),         // 11 ı, U+0131
      "i",                    // 12
  };
  const std::vector<std::uint32_t> want = {10, 5, 12, 9, 4, 2, 8, 3, 1, 11, 7, 6};
  helpfile::TopicIndex index = Utf8IndexOf(names);
  std::span<const std::uint32_t> order = index.SortedOrder();
  EXPECT_EQ(std::vector<std::uint32_t>(order.begin(), order.end()), want);
  std::vector<std::string_view> listed = helpfile::TopicNamesInOrder(index, true);
  ASSERT_EQ(listed.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(listed[i], names[want[i] - 1]) << "place " << i;
  // Equal names keep the file's order.
  helpfile::TopicIndex twins = Utf8IndexOf({"b", "a", "A", "a"});
  order = twins.SortedOrder();
  EXPECT_EQ(std::vector<std::uint32_t>(order.begin(), order.end()), (std::vector<std::uint32_t>{3, 2, 4, 1}));
}

TEST(Utf8Files, TheLookupAgreesWithReadingTheNamesInOrder) {
  std::mt19937 rng(13);
  // Letters whose folding changes bytes or length, both cases, invalid bytes, long shared prefixes.
  const std::vector<std::string> pieces = {"a",  "A",    U8(u8"\u00E9"),  U8(u8"\u00C9"), U8(u8"\u00DF"),
                                           "ss", "k",    U8(u8"\u212A"),  U8(u8"\u03A3"), U8(u8"\u03C2"),
                                           " ",  "\xC3", "Topic 0000000", U8(u8"\u0130")};
  std::vector<std::string> names;
  for (int k = 0; k < 20'000; ++k) {
    std::string name;
    for (std::size_t i = rng() % 5; i > 0; --i) name += pieces[rng() % pieces.size()];
    names.push_back(name);
  }
  helpfile::TopicIndex index = Utf8IndexOf(names);
  auto byScan = [&](const std::string& name) {
    for (std::size_t k = 1; k < index.TopicNames.size(); ++k)
      if (helpfile::TopicNamesEqual(index.TopicNames[k], name, Encoding::kUtf8)) return static_cast<std::int32_t>(k);
    return std::int32_t{0};
  };
  index.BuildLookup();
  ASSERT_TRUE(index.HasLookup());
  std::span<const std::uint32_t> order = index.SortedOrder();
  for (std::size_t i = 1; i < order.size(); ++i) {
    ASSERT_LE(helpfile::CompareTopicNames(index.TopicNames[order[i - 1]], index.TopicNames[order[i]], Encoding::kUtf8),
              0)
        << "place " << i;
  }
  for (int q = 0; q < 3'000; ++q) {
    std::string probe;
    for (std::size_t i = rng() % 5; i > 0; --i) probe += pieces[rng() % pieces.size()];
    SCOPED_TRACE("\"" + Escaped(probe) + "\"");
    ASSERT_EQ(index.Find(probe), byScan(probe));
  }
}

TEST(Utf8Files, ALinkToAnUpperCasedNameFindsItsTopic) {
  testutil::TempDir dir;
  const std::string path = dir.Write(
      "L.TXT",
      U8(u8".TOPIC:\r\nContents\r\nSee \u25C4\u00C9T\u00C9\u25BA and \x11\u03A3\u039F\u03A6\u039F\u03A3\x10.\r\n"
         u8".TOPIC:\r\n\u00E9t\u00E9\r\nsummer\r\n.TOPIC:\r\n\u03C3\u03BF\u03C6\u03BF\u03C2\r\nwise\r\n"));
  HelpFile file;
  helpfile::TopicIndex index;
  ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
  ASSERT_EQ(file.BuildIndex(index), HelpFile::Status::kOk);
  ASSERT_EQ(index.encoding, Encoding::kUtf8);
  EXPECT_EQ(index.Find(U8(u8"\u00C9T\u00C9")), 2);  // twice: in order, then from the lookup
  EXPECT_EQ(index.Find(U8(u8"\u00C9T\u00C9")), 2);
  EXPECT_EQ(index.Find(U8(u8"\u03A3\u039F\u03A6\u039F\u03A3")), 3);
  EXPECT_EQ(index.Find("ETE"), 0);
}

// Text out

class StringSink : public helpfile::TextSink {
 public:
  bool Write(std::string_view text) override {
    text_.append(text);
    return true;
  }
  std::string text_;
};

TEST(Utf8Files, TextOutWritesCharactersAndNeverAControlCode) {
  const struct {
    const char* name;
    std::string bytes;
    TextCharset charset;
    bool keep;
    std::string text;
  } cases[] = {
      {"letters as they are", U8(u8"Caf\u00E9 \u2554\u2550\u2557"), TextCharset::kUtf8, false,
       U8(u8"Caf\u00E9 \u2554\u2550\u2557\n")},
      {"a non-UTF-8 locale: one ? a character", U8(u8"Caf\u00E9 \u4E2D!"), TextCharset::kAscii, false, "Caf? ?!\n"},
      {"markers as bytes", "See \x11Links\x10.", TextCharset::kUtf8, false, "See [Links].\n"},
      {"markers as characters", U8(u8"See \u25C4Links\u25BA."), TextCharset::kUtf8, false, "See [Links].\n"},
      {"markers kept",
       U8(u8"\u25C4A\u25BA \x11"
          "B\x10"),
       TextCharset::kUtf8, true, U8(u8"\u25C4A\u25BA \u25C4B\u25BA\n")},
      {"markers kept, ASCII",
       U8(u8"\u25C4A\u25BA \x11"
          "B\x10"),
       TextCharset::kAscii, true, "<A> <B>\n"},
      {"C0 controls as their pictures",
       "a\x01"
       "b\x1B[2J\x7F",
       TextCharset::kUtf8, false, U8(u8"a\u2401b\u241B[2J\u2421\n")},
      {"C1 control",
       "a\xC2\x9B"
       "31m",
       TextCharset::kUtf8, false, U8(u8"a\uFFFD31m\n")},
      {"bidirectional override", U8(u8"a\u202Eb"), TextCharset::kUtf8, false, U8(u8"a\uFFFDb\n")},
      {"zero-width space", U8(u8"a\u200Bb"), TextCharset::kUtf8, false, U8(u8"a\uFFFDb\n")},
      {"controls in ASCII",
       "a\x01\x7F"
       "b",
       TextCharset::kAscii, false, "a??b\n"},
      {"invalid bytes, one U+FFFD each", "x\xC3(\x80\xFF", TextCharset::kUtf8, false, U8(u8"x\uFFFD(\uFFFD\uFFFD\n")},
      {"an overlong form", "\xC0\xAF", TextCharset::kUtf8, false, U8(u8"\uFFFD\uFFFD\n")},
      {"a sequence cut by the line's end", "ab\xE2\x97", TextCharset::kUtf8, false, U8(u8"ab\uFFFD\uFFFD\n")},
      {"a TAB after a wide character counts its cells", U8(u8"\u4E2D\tx"), TextCharset::kUtf8, false,
       U8(u8"\u4E2D x\n")},
      {"a TAB after an accented letter", U8(u8"\u00E9\tx"), TextCharset::kUtf8, false, U8(u8"\u00E9  x\n")},
      {"a combining mark takes no cell", U8(u8"e\u0301\tx"), TextCharset::kUtf8, false, U8(u8"e\u0301  x\n")},
      {"a TAB in ASCII counts what is written", U8(u8"\u4E2D\tx"), TextCharset::kAscii, false, "?  x\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StringSink sink;
    helpfile::TopicTextWriter out(sink,
                                  {.charset = c.charset, .keepLinkMarkers = c.keep, .fileEncoding = Encoding::kUtf8});
    out.Line(c.bytes);
    out.Flush();
    EXPECT_EQ(sink.text_, c.text);
  }
  // The heading's rule is as wide as the name shows.
  StringSink sink;
  helpfile::TopicTextWriter out(sink, {.fileEncoding = Encoding::kUtf8});
  out.Heading(U8(u8"\u00C9t\u00E9 \u4E2D"));
  out.Flush();
  EXPECT_EQ(sink.text_, U8(u8"\u00C9t\u00E9 \u4E2D\n======\n"));
}

// Every topic through the index, one by one, as --dump writes each.
std::string ThroughTheIndex(const std::string& path, const TextOptions& options) {
  HelpFile file;
  helpfile::TopicIndex index;
  if (file.Open(path) != HelpFile::Status::kOk || file.BuildIndex(index) != HelpFile::Status::kOk) return "<index>";
  StringSink sink;
  helpfile::TopicTextWriter out(sink, options);
  for (std::size_t k = 1; k < index.TopicNames.size(); ++k) {
    out.Heading(index.TopicNames[k]);
    EXPECT_EQ(helpfile::WriteTopicText(file, index, static_cast<std::int32_t>(k), out), HelpFile::Status::kOk);
  }
  out.Flush();
  return sink.text_;
}

TEST(Utf8Files, EveryTopicInOnePassAgreesWithTheIndexWhereverBlocksCutACharacter) {
  const std::string file =
      U8(u8"\uFEFF.TOPIC:\r\nContents\r\n\u2554\u2550\u2557 \u25C4\u00C9t\u00E9\u25BA\r\n"
         u8"\u4E2D\t\U0001F600\tend\r\n.TOPIC:\r\n\u00E9t\u00E9\r\ncut \xE2\x97\r\n\x01\r\n");
  const std::string want =
      U8(u8"Contents\n========\n\u2554\u2550\u2557 [\u00C9t\u00E9]\n\u4E2D \U0001F600  end\n\n"
         u8"\u00E9t\u00E9\n===\ncut \uFFFD\uFFFD\n\u2401\n");
  testutil::TempDir dir;
  const std::string path = dir.Write("A.TXT", file);
  const TextOptions options{.fileEncoding = Encoding::kUtf8};
  EXPECT_EQ(ThroughTheIndex(path, options), want);
  for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{4096}}) {
    for (std::size_t part : {std::size_t{5}, std::size_t{1} << 20}) {
      SCOPED_TRACE(testing::Message() << "block " << block << ", part " << part);
      StringSink sink;
      helpfile::TopicTextWriter out(sink, options);
      ASSERT_EQ(helpfile::WriteAllTopicsText(path, out, {.blockSize = block, .partSize = part, .threads = 2}),
                HelpFile::Status::kOk);
      out.Flush();
      EXPECT_EQ(sink.text_, want);
    }
  }
}

// Find in text

TEST(Utf8Files, FindWithoutMatchCaseFoldsEveryLetter) {
  using helpfile::PatternOptions;
  const PatternOptions utf8{.encoding = Encoding::kUtf8};
  const PatternOptions utf8Case{.matchCase = true, .encoding = Encoding::kUtf8};
  const PatternOptions utf8Regex{.regex = true, .encoding = Encoding::kUtf8};
  const struct {
    const char* name;
    std::string pattern;
    PatternOptions options;
    std::string line;
    int pos;  // byte of the first match; -1 none
    int len;
  } cases[] = {
      {"accented capitals", U8(u8"\u00C9T\u00C9"), utf8, U8(u8"un \u00E9t\u00E9 chaud"), 3, 5},
      {"Greek", U8(u8"\u03C3\u03BF\u03C6\u03BF\u03C2"), utf8, U8(u8"\u03A3\u039F\u03A6\u039F\u03A3!"), 0, 10},
      {"Cyrillic", U8(u8"\u0416"), utf8, U8(u8"a\u0436"), 1, 2},
      {"match case keeps them apart", U8(u8"\u00C9T\u00C9"), utf8Case, U8(u8"un \u00E9t\u00E9"), -1, 0},
      {"match case finds the same bytes", U8(u8"\u00E9t\u00E9"), utf8Case, U8(u8"un \u00E9t\u00E9"), 3, 5},
      {"ASCII letters", "SUMMER", utf8, "early summer", 6, 6},
      {"invalid bytes in the line match nothing and stop nothing", U8(u8"\u00E9"), utf8, "\xFF\xC3 \xC3\xA9", 3, 2},
      {"an expression works in characters", U8(u8"^.t.$"), utf8Regex, U8(u8"\u00C9t\u00E9"), 0, 5},
      {"an expression folds non-ASCII letters", U8(u8"\u00C9+"), utf8Regex, U8(u8"x\u00E9\u00C9"), 1, 4},
      {"an expression over invalid bytes", "b.", utf8Regex,
       "a\xFF"
       "b\xFF"
       "bc",
       4, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    helpfile::TextPattern p = helpfile::TextPattern::Compile(c.pattern, c.options);
    ASSERT_TRUE(p.Valid()) << p.Error();
    helpfile::TextMatcher m(p);
    auto span = m.FindInLine(c.line);
    if (c.pos < 0) {
      EXPECT_FALSE(span.has_value());
    } else {
      ASSERT_TRUE(span.has_value());
      EXPECT_EQ(span->pos, static_cast<std::size_t>(c.pos));
      EXPECT_EQ(span->len, static_cast<std::size_t>(c.len));
      // The scan's candidate over the raw bytes is on the line too.
      EXPECT_NE(m.NextCandidate(c.line.data(), c.line.data(), c.line.data() + c.line.size()),
                c.line.data() + c.line.size());
      // The last match before the line's end, found stepping on from inside characters.
      EXPECT_TRUE(m.FindLastInLine(c.line, c.line.size()).has_value());
    }
  }
  // A pattern that is no UTF-8 is refused with its reason, as a bad expression is.
  for (const PatternOptions& o : {utf8, utf8Regex}) {
    helpfile::TextPattern bad = helpfile::TextPattern::Compile("caf\xE9", o);
    EXPECT_FALSE(bad.Valid());
    EXPECT_NE(bad.Error().find("UTF-8"), std::string::npos) << bad.Error();
  }
  // In a code page 437 file the same pattern bytes fold as code page 850 bytes do.
  helpfile::TextPattern cp = helpfile::TextPattern::Compile("\x90T\x90");
  helpfile::TextMatcher m(cp);
  EXPECT_TRUE(m.FindInLine("\x82t\x82").has_value());
}

}  // namespace
}  // namespace helpfile_test
