#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "services/services.h"

namespace {

using ui::services::Base64;
using ui::services::ClipboardSequence;
using ui::services::PrinterText;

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
  EXPECT_EQ(Visible(ClipboardSequence("")), Visible("\x1b]52;c;\x07"));
}

}  // namespace
