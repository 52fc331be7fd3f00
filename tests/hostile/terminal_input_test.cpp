// SPDX-License-Identifier: MIT
// What a terminal (or a paste into it) can send that no key does: runs of escapes, sequences
// that never end, numbers too large for any field, mouse reports off the screen. The decoder
// must turn each into well-formed events and never hold input back without bound.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "terminal/input_decoder.h"

namespace hostile {
namespace {

using ui::terminal::DecodedEvent;
using ui::terminal::InputDecoder;
using ui::terminal::InputItem;

std::vector<DecodedEvent> Decode(const std::string& bytes, bool timeoutAtEnd = true) {
  InputDecoder d;
  std::int64_t t = 0;
  for (unsigned char c : bytes) d.Feed(InputItem::Char(c), ++t);
  if (timeoutAtEnd) d.Timeout();
  EXPECT_FALSE(d.Pending());
  return d.TakeAll();
}

std::size_t CountKeys(const std::vector<DecodedEvent>& events, ui::Key key, std::uint8_t mods = ui::kModNone) {
  std::size_t n = 0;
  for (const auto& e : events)
    if (auto* k = std::get_if<ui::KeyEvent>(&e); k && k->key == key && k->mods == mods) ++n;
  return n;
}

// Found by the input decoder's fuzz target: every ESC of a run re-read the run before it, so a
// pasted run of escapes froze the viewer and a long one overflowed the stack.
TEST(HostileTerminalInput, AMillionEscapesAreAMillionEscapeKeys) {
  const std::size_t n = 1'000'000;
  std::vector<DecodedEvent> events = Decode(std::string(n, '\x1b'));
  EXPECT_EQ(events.size(), n);
  EXPECT_EQ(CountKeys(events, ui::Key::kEscape), n);
}

TEST(HostileTerminalInput, EscapesBeforeASequenceLeaveOneAltPrefix) {
  // ESC ESC ESC [ A: a lone Escape, then Alt+Up; the decoder holds no more than it needs.
  std::vector<DecodedEvent> events = Decode("\x1b\x1b\x1b[A");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(CountKeys(events, ui::Key::kEscape), 1u);
  EXPECT_EQ(CountKeys(events, ui::Key::kUp, ui::kAlt), 1u);
  InputDecoder d;
  for (int i = 0; i < 1000; ++i) d.Feed(InputItem::Char(27), i);
  EXPECT_EQ(d.TakeAll().size(), 998u) << "all but the last two escapes are out before the delay";
}

TEST(HostileTerminalInput, ASequenceThatNeverEndsIsGivenUpAndTypedAsText) {
  // ESC [ and then 100,000 digits: past any real sequence it is Alt+[ and the digits as typed.
  std::string digits(100'000, '7');
  std::vector<DecodedEvent> events = Decode("\x1b[" + digits + "x");
  std::size_t chars = 0;
  for (const auto& e : events)
    if (auto* k = std::get_if<ui::KeyEvent>(&e); k && k->key == ui::Key::kChar && k->mods == ui::kModNone) ++chars;
  EXPECT_GE(chars, digits.size() - 64);
  // Intermediate bytes without end, then a key: the key still comes through.
  events = Decode("\x1b[" + std::string(5000, '+') + "\x1b[A");
  EXPECT_EQ(CountKeys(events, ui::Key::kUp), 1u);
}

TEST(HostileTerminalInput, NumbersTooLargeForAnyFieldAreClamped) {
  const std::string huge = "99999999999999999999999999999";
  for (const std::string& seq : {"\x1b[" + huge + ";" + huge + "H", "\x1b[" + huge + "~", "\x1b[1;" + huge + "A",
                                 "\x1b[<" + huge + ";" + huge + ";" + huge + "M"}) {
    SCOPED_TRACE(seq);
    for (const auto& e : Decode(seq + "z")) {
      if (auto* m = std::get_if<ui::MouseEvent>(&e)) {
        EXPECT_GE(m->x, 0);
        EXPECT_GE(m->y, 0);
      }
    }
  }
}

TEST(HostileTerminalInput, MouseReportsOffTheScreenAreClampedToIt) {
  // SGR reports at column 0 and row 0 (1-based, so one before the first cell) and X10 reports
  // with bytes below the offset.
  std::vector<DecodedEvent> events = Decode("\x1b[<0;0;0M\x1b[<0;0;0m\x1b[M\x20\x10\x05");
  ASSERT_FALSE(events.empty());
  for (const auto& e : events) {
    auto* m = std::get_if<ui::MouseEvent>(&e);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->x, 0);
    EXPECT_EQ(m->y, 0);
  }
}

}  // namespace
}  // namespace hostile
