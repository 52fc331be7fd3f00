// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "services/services.h"
#include "ui/clipboard_export.h"

namespace {

using ui::services::Base64;
using ui::services::ClipboardSequence;
using ui::services::PrinterText;
using ui::services::Utf8Lines;
using ui::services::WriteClipboardSequence;

// Turns CP437 and escape bytes into plain ASCII so that a failing test prints something readable.
// The loop takes each byte as unsigned char: 0x82 is then 130 and comes out as \x82, where a
// signed char would be negative.
std::string Visible(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c >= 0x7f) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

TEST(PrinterText, LineEndsAndGlyphs) {
  struct Case {
    std::string cp437;
    std::string utf8;
  };
  // CR, LF and CR LF each end one line, but LF CR ends two. One more line feed closes the text, so
  // "last\r" gives two. The NUL case passes its length, because a plain literal would stop at "a".
  const Case cases[] = {
      {"", "\n"},
      {"Hello", "Hello\n"},
      {"one\rtwo", "one\ntwo\n"},
      {"one\r\ntwo", "one\ntwo\n"},
      {"one\ntwo", "one\ntwo\n"},
      {"one\r\rtwo", "one\n\ntwo\n"},
      {"one\n\rtwo", "one\n\ntwo\n"},
      {"last\r", "last\n\n"},
      {"\x10Go\x11", "\u25BAGo\u25C4\n"},
      {"\xC9\xCD\xBB", "\u2554\u2550\u2557\n"},
      {"caf\x82", "caf\u00E9\n"},
      {std::string("a\0b", 3), "a b\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrinterText(c.cp437), c.utf8) << "text \"" << Visible(c.cp437) << "\"";
  }
}

TEST(Base64, StandardAlphabetWithPadding) {
  struct Case {
    std::string bytes;
    std::string encoded;
  };
  // The lengths cover both kinds of padding and none. The last two reach the end of the alphabet:
  // FF FE FD splits into 63, 63, 59, 61, which is "//79".
  const Case cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"foobar", "Zm9vYmFy"},
      {"\xFF\xFE\xFD", "//79"},
      {"\xFB\xFF", "+/8="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Base64(c.bytes), c.encoded) << "bytes \"" << Visible(c.bytes) << "\"";
  }
}

TEST(ClipboardSequence, Osc52WithUtf8AndLineFeeds) {
  // "◄ Back", "Line", "End" on three lines.
  EXPECT_EQ(Visible(ClipboardSequence("\x11 Back\r\nLine\rEnd")), Visible("\x1b]52;c;4peEIEJhY2sKTGluZQpFbmQ=\x07"));
  // Unlike PrinterText, no line feed is added at the end, so an empty text has an empty payload.
  EXPECT_EQ(Visible(ClipboardSequence("")), Visible("\x1b]52;c;\x07"));
}

// A large text goes out in pieces as it is encoded; joined, they are the one sequence of the whole
// text, a CR LF or a multi-byte glyph on a piece's edge included, and the payload is as long as
// ui::ClipboardPayloadSize counts it.
TEST(ClipboardSequence, LargeTextsGoOutInPiecesThatJoinUpExactly) {
  // The CR is byte 49152 and the LF the first one after it; 3 * 16384 bytes encode to exactly
  // 65536 characters.
  const std::string edge = std::string(3 * 16384 - 1, 'a') + "\r\n\xC9\xCD" + std::string(5, 'b');
  const std::string glyphs(100000, '\xDB');  // three UTF-8 bytes each
  // "x\r" ends on a CR that might have been half of a CR LF.
  for (const std::string& text : {edge, glyphs, std::string(3 * 16384, 'c'), std::string("x\r")}) {
    std::vector<std::size_t> sizes;
    std::string joined;
    WriteClipboardSequence(text, [&](std::string_view piece) {
      sizes.push_back(piece.size());
      joined += piece;
    });
    EXPECT_EQ(joined, "\x1b]52;c;" + Base64(Utf8Lines(text)) + "\x07");
    // The frame taken off is 8 bytes: seven before the payload and the closing BEL.
    EXPECT_EQ(joined.size() - std::string_view("\x1b]52;c;\x07").size(), ui::ClipboardPayloadSize(text));
    for (std::size_t n : sizes) EXPECT_LE(n, 65536u);
  }
}

}  // namespace
