// SPDX-License-Identifier: MIT
// The two directions between UTF-8 and code page 437 on their own: every byte there and back,
// the line ends, the bundled sources there and back, and each kind of character refused with
// its place.

#include "converter/conversion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "charset/encoding.h"
#include "helpfile/format.h"

namespace {

using converter::Cp437ToUtf8;
using converter::LineEnd;
using converter::Utf8ToCp437;

// Every byte but the two line ends, in one line ended by CR LF.
std::string EveryByteButLineEnds() {
  std::string bytes;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 0; b < 256; ++b) {
    // CR and LF are left out because the conversion rewrites them as line ends, so they could not
    // come back as single bytes. That leaves 254 bytes before the closing CR LF.
    if (b != '\n' && b != '\r') bytes += static_cast<char>(b);
  }
  return bytes + "\r\n";
}

// Goes to UTF-8 with LF and back with CR LF. The closing line end is CR LF in the source, so
// asking for LF on the way back would fail the comparison even with all other bytes right.
TEST(Conversion, EveryCp437ByteComesBackFromUtf8AsItWas) {
  const std::string cp437 = EveryByteButLineEnds();
  const std::string utf8 = Cp437ToUtf8(cp437, LineEnd::kLf);
  ASSERT_TRUE(charset::utf8::IsValid(utf8));
  // Glyphs everywhere but the bytes kept as themselves.
  for (unsigned char c : utf8) {
    // Looking at single bytes is enough: in valid UTF-8 the bytes of a longer sequence are all
    // 0x80 or above, so a value below 0x20 is a real control character. Only TAB, NUL, 0x1A and
    // the rewritten line end may remain.
    if (c < 0x20) {
      EXPECT_TRUE(c == '\t' || c == 0 || c == '\x1a' || c == '\n') << static_cast<int>(c);
    }
  }
  const converter::Packed back = Utf8ToCp437(utf8, LineEnd::kCrLf);
  ASSERT_TRUE(back.problems.empty()) << back.problems.front().message;
  EXPECT_EQ(back.bytes, cp437);
}

TEST(Conversion, BytesBecomeTheCharactersOfTheirGlyphs) {
  struct Case {
    std::string cp437, utf8;
  };
  // Each row is checked in both directions, so the mapping has to be one to one. No row holds a
  // line end, which makes the LineEnd passed below irrelevant. The NUL row gives its length
  // because a plain "\0" literal would make an empty string.
  const Case cases[] = {
      {"\x11name\x10", std::string(helpfile::kLinkStartUtf8) + "name" + std::string(helpfile::kLinkEndUtf8)},
      {"\x11", "◄"},
      {"\x10", "►"},
      {"\x82t\x82", "été"},
      {"\xc4\xb3\xda\xbf", "─│┌┐"},
      {"\x01\x02\x7f", "☺☻⌂"},
      {"\xe1\xe3", "ßπ"},
      {"\xff", "\u00a0"},
      {"a\tb", "a\tb"},
      {std::string("\0", 1), std::string("\0", 1)},
      {"x\x1ay", "x\x1ay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Cp437ToUtf8(c.cp437, LineEnd::kLf), c.utf8);
    const converter::Packed packed = Utf8ToCp437(c.utf8, LineEnd::kLf);
    EXPECT_TRUE(packed.problems.empty());
    EXPECT_EQ(packed.bytes, c.cp437);
  }
}

TEST(Conversion, LineEndsAreReadAsTheViewersReadThemAndWrittenAsAsked) {
  struct Case {
    // Picks the direction, and with it which function the row goes through.
    bool toCp437;
    LineEnd lineEnd;
    std::string in, out;
  };
  // CR LF counts as one line end, but LF followed by CR as two: "x\ny\n\rz" comes out with an
  // empty line before z. The byte-order mark stands in a literal of its own because the a and b
  // after it are hex digits and would be read as part of the last escape.
  const Case cases[] = {
      {true, LineEnd::kCrLf, "a\nb\n", "a\r\nb\r\n"},
      {true, LineEnd::kLf, "a\r\nb\r\n", "a\nb\n"},
      {true, LineEnd::kCrLf, "a\rb\r\n\nc", "a\r\nb\r\n\r\nc"},  // CR alone is a line end; the last line keeps none
      {true, LineEnd::kCrLf, "\n\n", "\r\n\r\n"},
      {true, LineEnd::kCrLf, "", ""},
      {true, LineEnd::kCrLf, "\xEF\xBB\xBF", ""},
      {true, LineEnd::kLf,
       "\xEF\xBB\xBF"
       "ab\n",
       "ab\n"},  // the byte-order mark is dropped
      {false, LineEnd::kLf, "x\r\ny\r", "x\ny\n"},
      {false, LineEnd::kCrLf, "x\ny\n\rz", "x\r\ny\r\n\r\nz"},
      {false, LineEnd::kLf, "\r\n\r\n", "\n\n"},
      {false, LineEnd::kLf, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.toCp437 ? "to cp437: " : "to utf-8: ") + c.in);
    if (c.toCp437) {
      const converter::Packed packed = Utf8ToCp437(c.in, c.lineEnd);
      EXPECT_TRUE(packed.problems.empty());
      EXPECT_EQ(packed.bytes, c.out);
    } else {
      EXPECT_EQ(Cp437ToUtf8(c.in, c.lineEnd), c.out);
    }
  }
}

// Binary mode keeps the line ends as they are stored. A file that cannot be opened gives an empty
// string, which the caller's size check catches.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Conversion, AUtf8VolumeComesBackFromCp437AsItWas) {
  const std::vector<std::string> volumes = {
      std::string(ZAVO_DOCS_DIR) + "/src/zavo1.txt",
      std::string(ZAVO_DOCS_DIR) + "/src/zavo2.txt",
  };
  for (const std::string& path : volumes) {
    SCOPED_TRACE(path);
    const std::string utf8 = ReadFile(path);
    // An empty text would convert there and back without a difference, so a missing volume must
    // fail here first.
    ASSERT_GT(utf8.size(), 1000U);
    const converter::Packed packed = Utf8ToCp437(utf8, LineEnd::kCrLf);
    ASSERT_TRUE(packed.problems.empty()) << packed.problems.front().line << ": " << packed.problems.front().message;
    // The volume must hold at least one link, and its marker must have become the single byte; the
    // next check makes sure that no UTF-8 marker is left.
    EXPECT_NE(packed.bytes.find(helpfile::kLinkStart), std::string::npos);
    EXPECT_EQ(packed.bytes.find(helpfile::kLinkStartUtf8), std::string::npos);
    // This holds only while the volumes are stored with LF line ends and without a byte-order
    // mark, since the way through code page 437 keeps neither CR LF nor the mark.
    EXPECT_EQ(Cp437ToUtf8(packed.bytes, LineEnd::kLf), utf8);
  }
  // A small volume of our own: box lines, accented and Greek letters, both link markers, a TAB.
  const std::string small = ".TOPIC:\nContents\n╔══╗ Über ◄Straße►\n\tπ ± ½ ▒\n.TOPIC:\nStraße\nα, ß.\n";
  const converter::Packed packed = Utf8ToCp437(small, LineEnd::kCrLf);
  ASSERT_TRUE(packed.problems.empty()) << packed.problems.front().message;
  // The expected bytes are cut into several literals where a letter that is also a hex digit
  // follows an escape: "\x9a" and "ber" written together would be read as one longer escape.
  EXPECT_EQ(packed.bytes,
            ".TOPIC:\r\nContents\r\n\xc9\xcd\xcd\xbb \x9a"
            "ber \x11Stra\xe1"
            "e\x10\r\n\t\xe3 \xf1 \xab \xb1\r\n"
            ".TOPIC:\r\nStra\xe1"
            "e\r\n\xe0, \xe1.\r\n");
  EXPECT_EQ(Cp437ToUtf8(packed.bytes, LineEnd::kLf), small);
}

TEST(Conversion, RefusesWhatCodePage437CannotHoldWithItsPlace) {
  struct Case {
    std::string utf8;
    // Both count from 1, and the column counts characters, not bytes: "é" takes two bytes, yet the
    // bad byte after it is at column 2. A TAB counts as one column.
    std::size_t line, column;
    std::string message;
  };
  // The message quotes a character that can be shown and gives others by their number alone, as
  // with U+202E. Four glyphs do have a byte and are refused all the same, because that byte would
  // be read as a TAB, a line end or the end of the file. A text may hold more than one refused
  // character, like the quoted word; the row describes the first.
  const Case cases[] = {
      {"ok\nab\u2014c\n", 2, 3, "'\u2014' (U+2014) has no code page 437 byte"},
      {"\u201cquoted\u201d", 1, 1, "'\u201c' (U+201C) has no code page 437 byte"},
      {"\t日本", 1, 2, "'日' (U+65E5) has no code page 437 byte"},  // columns count characters
      {"é\xC3(", 1, 2, "invalid UTF-8: byte 0xC3"},
      {"ab\xFF", 1, 3, "invalid UTF-8: byte 0xFF"},
      {"\xC0\xAF", 1, 1, "invalid UTF-8: byte 0xC0"},      // an overlong '/'
      {"\xED\xA0\x80", 1, 1, "invalid UTF-8: byte 0xED"},  // a surrogate
      {"x\x01", 1, 2, "U+0001 is a control character; the glyph of byte 1 is '☺' (U+263A)"},
      {"\x1b[2J", 1, 1, "U+001B is a control character; the glyph of byte 27 is '←' (U+2190)"},
      {"\x7f", 1, 1, "U+007F is a control character; the glyph of byte 127 is '⌂' (U+2302)"},
      {"\xC2\x9B", 1, 1, "U+009B has no code page 437 byte"},  // a C1 control, never shown itself
      {"a\u202Eb", 1, 2, "U+202E has no code page 437 byte"},  // a bidirectional override
      {"e\u0301", 1, 2, "U+0301 has no code page 437 byte"},   // a combining mark, alone
      {"x\uFEFF", 1, 2, "U+FEFF has no code page 437 byte"},   // a byte-order mark not at the start
      {"○", 1, 1, "'○' (U+25CB) is the glyph of byte 9, which is read as a TAB, not shown"},
      {"◙", 1, 1, "'◙' (U+25D9) is the glyph of byte 10, which is read as a line end, not shown"},
      {"a\n\n♪", 3, 1, "'♪' (U+266A) is the glyph of byte 13, which is read as a line end, not shown"},
      {"1 → 2", 1, 3, "'→' (U+2192) is the glyph of byte 26, which ends the file, not shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const converter::Packed packed = Utf8ToCp437(c.utf8, LineEnd::kCrLf);
    // Has to stop the test, since problems[0] does not exist in an empty list.
    ASSERT_FALSE(packed.problems.empty());
    EXPECT_EQ(packed.problems[0].line, c.line);
    EXPECT_EQ(packed.problems[0].column, c.column);
    EXPECT_EQ(packed.problems[0].message, c.message);
    // One refused character is enough to give no bytes at all, so a caller never gets half a file.
    EXPECT_TRUE(packed.bytes.empty());
  }
}

TEST(Conversion, TellsEveryRefusedCharacterNotOnlyTheFirst) {
  const converter::Packed packed = Utf8ToCp437("a\u2014b\u2014\nok\n\xFF", LineEnd::kCrLf);
  ASSERT_EQ(packed.problems.size(), 3U);
  EXPECT_EQ(packed.problems[0].column, 2U);
  EXPECT_EQ(packed.problems[1].column, 4U);
  EXPECT_EQ(packed.problems[2].line, 3U);
  EXPECT_EQ(packed.problems[2].column, 1U);
}

}  // namespace
