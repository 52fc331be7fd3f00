// The help file's character set: its text as UTF-8 and back, and the upper-casing under which
// topic names compare, the same as the forms layer shows and compares them for every byte.

#include "helpfile/code_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "helpfile/format.h"
#include "ui/cp437.h"

namespace helpfile_test {
namespace {

TEST(CodePage, LinksAndAccentsAsTheScreenShowsThem) {
  const std::string link = std::string(1, helpfile::kLinkStart) + "Contents" + helpfile::kLinkEnd;
  EXPECT_EQ(helpfile::ToUtf8(link), "\u25C4Contents\u25BA");
  EXPECT_EQ(helpfile::ToUtf8("Caf\x82 \xB3"), "Caf\u00E9 \u2502");
  EXPECT_EQ(helpfile::FromUtf8("\u25C4Caf\u00E9\u25BA"), std::string(1, helpfile::kLinkStart) + "Caf\x82\x10");
  EXPECT_EQ(helpfile::FromUtf8("\u20AC"), "?");  // no euro sign in code page 437
  const auto& upper = helpfile::UpperCp850Table();
  EXPECT_EQ(upper['a'], 'A');
  EXPECT_EQ(upper[0x82], 0x90);  // é → É
  EXPECT_EQ(upper[0x98], 'Y');   // ÿ → Y
  EXPECT_EQ(upper['.'], '.');
}

TEST(CodePage, EveryByteAsTheFormsLayerHasIt) {
  const auto& upper = helpfile::UpperCp850Table();
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE("byte " + std::to_string(b));
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(upper[static_cast<std::size_t>(b)], ui::cp437::UpperCp850(static_cast<std::uint8_t>(b)));
    const std::string utf8 = helpfile::ToUtf8(byte);
    EXPECT_EQ(utf8, ui::cp437::ToUtf8(byte));
    EXPECT_EQ(helpfile::FromUtf8(utf8), ui::cp437::FromUtf8(utf8));
  }
}

}  // namespace
}  // namespace helpfile_test
