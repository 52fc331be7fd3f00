// SPDX-License-Identifier: MIT
// The help file's character set: its text as UTF-8 and back, and the upper-casing under which
// topic names compare.

#include <gtest/gtest.h>

#include <string>

#include "charset/cp437.h"
#include "helpfile/format.h"

namespace helpfile_test {
namespace {

TEST(CodePage, LinksAndAccentsAsTheScreenShowsThem) {
  const std::string link = std::string(1, helpfile::kLinkStart) + "Contents" + helpfile::kLinkEnd;
  EXPECT_EQ(charset::cp437::ToUtf8(link), "\u25C4Contents\u25BA");
  EXPECT_EQ(charset::cp437::ToUtf8("Caf\x82 \xB3"), "Caf\u00E9 \u2502");
  EXPECT_EQ(charset::cp437::FromUtf8("\u25C4Caf\u00E9\u25BA"), std::string(1, helpfile::kLinkStart) + "Caf\x82\x10");
  EXPECT_EQ(charset::cp437::FromUtf8("\u20AC"), "?");  // no euro sign in code page 437
  const auto& upper = charset::cp437::UpperCp850Table();
  EXPECT_EQ(upper['a'], 'A');
  EXPECT_EQ(upper[0x82], 0x90);  // é → É
  EXPECT_EQ(upper[0x98], 'Y');   // ÿ → Y
  EXPECT_EQ(upper['.'], '.');
}

TEST(CodePage, EveryByteComesBackFromItsGlyph) {
  // Every byte has a glyph of its own, so text copied out of a page and typed back (a topic name
  // in the Search box) is the same bytes.
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE("byte " + std::to_string(b));
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(charset::cp437::FromUtf8(charset::cp437::ToUtf8(byte)), byte);
  }
}

}  // namespace
}  // namespace helpfile_test
