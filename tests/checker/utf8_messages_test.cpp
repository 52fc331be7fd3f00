// SPDX-License-Identifier: MIT
// The findings of UTF-8 files where their text and columns are hardest to get right: names too
// long to be shown whole, cut in a message before a character rather than through it; and a line
// of tens of thousands of links, each told at its column in characters.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "charset/cp437.h"
#include "charset/encoding.h"
#include "checker/zavocheck_cli.h"
#include "fixture.h"

namespace {

using checker::FindingKind;
using checker::KindBit;
using checker_test::Utf8Lines;

// A name and the bytes of it a message shows: of a UTF-8 name at most 60 bytes of whole
// characters.
struct CutCase {
  const char* Label;
  std::string Name;
  std::string Shown;
};

std::string Repeat(std::string_view s, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += s;
  return out;
}

std::vector<CutCase> Utf8CutCases() {
  const std::string a58(58, 'a');
  const std::string a59(59, 'a');
  const std::string a57(57, 'a');
  const std::string a56(56, 'a');
  return {
      {"ASCII", std::string(70, 'a'), std::string(60, 'a')},
      {"2-byte character on bytes 59-60", a59 + Repeat("é", 5), a59},
      {"2-byte character ending at byte 60", a58 + Repeat("é", 5), a58 + "é"},
      {"3-byte character on bytes 59-61", a58 + Repeat("日", 4), a58},
      {"3-byte character on bytes 60-62", a59 + Repeat("日", 4), a59},
      {"3-byte character ending at byte 60", a57 + Repeat("日", 4), a57 + "日"},
      {"4-byte character on bytes 58-61", a57 + Repeat("𝄞", 3), a57},
      {"4-byte character on bytes 60-63", a59 + Repeat("𝄞", 3), a59},
      {"4-byte character ending at byte 60", a56 + Repeat("𝄞", 3), a56 + "𝄞"},
      {"only 3-byte characters", Repeat("日", 30), Repeat("日", 20)},
      {"only 4-byte characters", Repeat("𝄞", 20), Repeat("𝄞", 15)},
      {"2-byte characters from byte 2 on", "a" + Repeat("é", 40), "a" + Repeat("é", 29)},
  };
}

std::string BrokenLinkMessage(const std::string& shown) {
  return "link to '" + shown + "...', which is not a topic of this file";
}

// Every finding of the file, as "KIND: LINE:COL: error|warning: message", each checked to be UTF-8.
std::vector<std::string> NamedFindings(const std::string& bytes) {
  std::vector<std::string> out;
  checker_test::TempDir dir;
  std::string path = dir.Write("HELP.TXT", bytes);
  checker::CheckOptions options;
  options.disabled = KindBit(FindingKind::kLongName) | KindBit(FindingKind::kWideLine);
  checker::CheckHelpFile(path, options, [&](const checker::Finding& f) {
    EXPECT_TRUE(charset::utf8::IsValid(f.message)) << checker_test::Describe(f);
    out.push_back(std::string(checker::KindName(f.check)) + ": " + checker_test::Describe(f));
  });
  return out;
}

// A link to a long name that is no topic, in a file whose names are all short (only the link's
// start is kept) and in one with a longer name (its text is kept whole); and an unreached topic
// of that name.
TEST(CheckerUtf8Messages, LongNamesAreCutBeforeACharacter) {
  for (const CutCase& c : Utf8CutCases()) {
    SCOPED_TRACE(c.Label);
    const std::string shortNames = Utf8Lines({".TOPIC:", "Contents", "é ◄" + c.Name + "►"});
    EXPECT_EQ(NamedFindings(shortNames),
              std::vector<std::string>{"broken-link: 3:3: error: " + BrokenLinkMessage(c.Shown)});
    const std::string longer(100, 'q');
    const std::string longNames =
        Utf8Lines({".TOPIC:", "Contents", "é ◄" + c.Name + "► ◄" + longer + "►", ".TOPIC:", longer, "x"});
    EXPECT_EQ(NamedFindings(longNames),
              std::vector<std::string>{"broken-link: 3:3: error: " + BrokenLinkMessage(c.Shown)});
    const std::string unreached = Utf8Lines({".TOPIC:", "Contents", "é", ".TOPIC:", c.Name, "x"});
    EXPECT_EQ(NamedFindings(unreached),
              std::vector<std::string>{"unreached: 5:1: warning: topic '" + c.Shown +
                                       "...' is not reached by any link from Contents: only the Search list finds it"});
  }
}

// A code page 437 file is cut at byte 60 as it always was: every byte is a character there.
TEST(CheckerUtf8Messages, Cp437NamesAreCutAtTheByte) {
  const std::string name = std::string(59, 'a') + "éèê";  // in code page 437 one byte each
  checker_test::Report r = checker_test::CheckBytes(checker_test::Lines({".TOPIC:", "Contents", "◄" + name + "►"}));
  EXPECT_EQ(r.Findings, std::vector<std::string>{"3:1: error: " + BrokenLinkMessage(std::string(59, 'a') + "é")});
}

// The JSON lines of the same files are UTF-8 and carry the cut name as it is, no U+FFFD at
// the cut; text output likewise.
TEST(CheckerUtf8Messages, JsonCarriesTheCutName) {
  for (const CutCase& c : Utf8CutCases()) {
    SCOPED_TRACE(c.Label);
    checker_test::TempDir dir;
    std::string path = dir.Write("HELP.TXT", Utf8Lines({".TOPIC:", "Contents", "é ◄" + c.Name + "►"}));
    for (const char* format : {"--format=json", "--format=text"}) {
      SCOPED_TRACE(format);
      std::ostringstream out, err;
      EXPECT_EQ(checker::ZavocheckMain({format, path}, out, err), 1);
      const std::string text = out.str();
      EXPECT_TRUE(charset::utf8::IsValid(text));
      EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;
      const std::string quoted = std::string(format) == "--format=json"
                                     ? "\"message\":\"" + BrokenLinkMessage(c.Shown) + "\""
                                     : ":3:3: error: " + BrokenLinkMessage(c.Shown) + "\n";
      EXPECT_NE(text.find(quoted), std::string::npos) << text;
    }
  }
}

// A UTF-8 line built piece by piece, with the column in characters where each piece starts.
class LongLine {
 public:
  // Appends `text` of `chars` characters; returns the column of its first character.
  std::int64_t Add(std::string_view text, std::int64_t chars) {
    const std::int64_t at = column_;
    bytes_ += text;
    column_ += chars;
    return at;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::int64_t column_ = 1;
};

// A line of 40,000 links between letters of one to four bytes, every third broken, some written
// with the bytes 17 and 16, some bytes no UTF-8 past the first 64 KiB (which tell the file is
// UTF-8); then a line whose links all open in its first bytes and close a megabyte on. The lines
// come in several pieces; every finding is told at its column in characters.
TEST(CheckerUtf8Messages, ColumnsOfALineOfManyLinks) {
  const std::vector<std::pair<std::string, std::int64_t>> fillers = {{"a", 1}, {"é", 1},   {"日本", 2},
                                                                     {"𝄞", 1}, {" \t", 2}, {"x►", 2}};
  LongLine line;
  std::vector<std::string> expected;
  std::vector<std::string> invalid;
  std::int64_t links = 0;
  for (int i = 0; i < 40000; ++i) {
    const auto& [filler, fillerChars] = fillers[static_cast<std::size_t>(i) % fillers.size()];
    const std::int64_t fillerAt = line.Add(filler, fillerChars);
    if (filler == "x►") expected.push_back("3:" + std::to_string(fillerAt + 1) + ": warning: stray-end");
    const std::string name = i % 3 == 0 ? "Nope " + std::to_string(i) : "Ötzi";
    const auto nameChars = static_cast<std::int64_t>(i % 3 == 0 ? name.size() : 4);
    const std::int64_t at =
        i % 5 == 0 ? line.Add("\x11" + name + "\x10", nameChars + 2) : line.Add("◄" + name + "►", nameChars + 2);
    ++links;
    if (i % 3 == 0) expected.push_back("3:" + std::to_string(at) + ": error: broken-link " + name);
    if (i > 5000 && i % 997 == 0)
      invalid.push_back("3:" + std::to_string(line.Add("\xFF", 1)) + ": warning: invalid-utf8");
  }
  // A line's invalid bytes are told at its end.
  expected.insert(expected.end(), invalid.begin(), invalid.end());
  LongLine opens;
  opens.Add("é", 1);
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t at = opens.Add("◄", 1);
    expected.push_back("4:" + std::to_string(at) + ": error: broken-link (cut)");
    ++links;
  }
  opens.Add(Repeat("日", 400000), 400000);
  opens.Add("►", 1);

  checker_test::TempDir dir;
  std::string path =
      dir.Write("HELP.TXT", Utf8Lines({".TOPIC:", "Contents", line.Bytes(), opens.Bytes(), ".TOPIC:", "Ötzi", "x"}));
  std::vector<std::string> found;
  checker::CheckOptions options;
  options.disabled = KindBit(FindingKind::kWideLine);
  checker::CheckResult r = checker::CheckHelpFile(path, options, [&](const checker::Finding& f) {
    std::string shown = std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
                        (f.kind == checker::Severity::kError ? "error: " : "warning: ") +
                        std::string(checker::KindName(f.check));
    if (f.check == FindingKind::kBrokenLink) {
      const std::string_view m = f.message;
      const bool cut = m.find("...'") != std::string_view::npos;
      shown += cut ? " (cut)" : " " + std::string(m.substr(9, m.find('\'', 9) - 9));
    }
    found.push_back(shown);
  });
  EXPECT_EQ(r.links, links);
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    ASSERT_EQ(found[i], expected[i]) << "finding " << i;
  }
}

}  // namespace
