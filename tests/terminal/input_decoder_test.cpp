// SPDX-License-Identifier: MIT
// The input decoder on the byte strings and curses key codes terminals and curses produce.

#include "terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "describe.h"
#include "terminal/curses_wide.h"

namespace ui::terminal {
namespace {

using Items = std::vector<InputItem>;
using Events = std::vector<DecodedEvent>;

// One item per byte, the way a terminal delivers them. Going through unsigned char keeps bytes
// from 0x80 up as 128 to 255 instead of negative codes.
Items Bytes(std::string_view s) {
  Items items;
  for (unsigned char c : s) items.push_back(InputItem::Char(c));
  return items;
}
// Lets a case join typed bytes, key codes, wide characters and resizes into one input, in the
// order they are fed.
Items operator+(Items a, const Items& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// A key code and a character may carry the same kind of number; the item's kind tells the decoder
// which it is, so KEY_UP must come through here and not through Wide.
Items Code(int keyCode) { return {InputItem::KeyCode(keyCode)}; }
Items Wide(char32_t cp) { return {InputItem::Char(static_cast<int>(cp))}; }

KeyEvent K(Key k, std::uint8_t mods = kModNone) { return KeyEvent{k, 0, mods}; }
// The cast keeps a code page 437 byte such as '\x82' as 130. The code point stays unset, which
// tells this event from one made by U.
KeyEvent C(char ch, std::uint8_t mods = kModNone) { return KeyEvent{Key::kChar, static_cast<std::uint8_t>(ch), mods}; }
// For characters that have no usable code page byte: ch stays 0 and only cp names the character.
KeyEvent U(char32_t cp, std::uint8_t mods = kModNone) { return KeyEvent{Key::kChar, 0, mods, cp}; }
// Columns and rows count from 0, unlike the numbers in the terminal's reports. The time is left at
// its default, so expected events fit input fed at time 0.
MouseEvent M(MouseAction a, int button, int x, int y, std::uint8_t mods = kModNone) {
  MouseEvent m;
  m.action = a;
  m.button = button;
  m.x = x;
  m.y = y;
  m.mods = mods;
  return m;
}
constexpr std::uint8_t kCtrlShift = kCtrl | kShift;

using testing::Describe;
std::string Describe(const SuspendRequest&) { return "suspend"; }
// Being no template, this is preferred to the variant overload of describe.h, whose lookup would
// not reach the SuspendRequest overload above. Every kind of DecodedEvent needs an exact overload
// visible here: without one, the event would convert back to a DecodedEvent and this function
// would call itself without end.
std::string Describe(const DecodedEvent& e) {
  return std::visit([](const auto& ev) { return Describe(ev); }, e);
}

std::string Describe(const Events& events) {
  std::string s = "[";
  // The opening bracket already counts as one character, so a separator is added only from the
  // second event on; no events gives "[]".
  for (const auto& e : events) s += (s.size() > 1 ? ", " : "") + Describe(e);
  return s + "]";
}

std::string Describe(const Items& items) {
  std::string s;
  for (const auto& it : items) {
    // The kind is tested before the number, since a key code's value says nothing about a
    // printable character.
    if (it.kind == InputItem::Kind::kKeyCode) {
      s += "<key " + std::to_string(it.code) + ">";
    } else if (it.kind == InputItem::Kind::kResize) {
      s += "<resize>";
    } else if (it.code == 27) {
      s += "\\e";
    } else if (it.code < 32 || it.code >= 127) {
      // Decimal again, and also used for wide characters: U+03C9 shows as \x969.
      s += "\\x" + std::to_string(it.code);
    } else {
      s += static_cast<char>(it.code);
    }
  }
  return s;
}

// One input with the events it must give, complete and in order; an empty list means the input is
// swallowed.
struct Case {
  Items input;
  Events expected;
  bool timeout = false;  // the escape delay passes after the input
};

// All items are fed before any event is taken. The time is fixed at 0 because the text compared
// for mouse events includes it.
Events Decode(const Case& c, InputDecoder& decoder) {
  for (const auto& item : c.input) decoder.Feed(item, 0);
  if (c.timeout) decoder.Timeout();
  return decoder.TakeAll();
}

// A new decoder for each case keeps a half-read sequence, an open paste or a remembered mouse
// button from leaking into the next one. Results are compared as text, so a difference in a field
// that Describe does not print goes unnoticed.
void RunCases(const std::vector<Case>& cases, const ExtendedKeyTable& table = {}) {
  for (const auto& c : cases) {
    InputDecoder decoder(table);
    Events got = Decode(c, decoder);
    EXPECT_EQ(Describe(got), Describe(c.expected))
        << "input: " << Describe(c.input) << (c.timeout ? " (then the escape delay)" : "");
    // Right events are not enough: the decoder must also be back at rest. An input ending in an
    // unfinished sequence, such as ESC [ 1 ;, therefore needs the timeout flag to settle it.
    EXPECT_FALSE(decoder.Pending()) << "input left half-read: " << Describe(c.input);
  }
}

// A control byte stands for the letter 0x60 above it: 0x13 + 0x60 is 0x73, Ctrl+S. Bytes 8, 9, 10
// and 13 are the exceptions that become Backspace, Tab and Enter, while 3 and 26 become a quit and
// a suspend request instead of keys. A surrogate or a value beyond U+10FFFF gives no event.
TEST(InputDecoder, TypedCharactersAndControlKeys) {
  RunCases({
      {Bytes("a"), {C('a')}},
      {Bytes("Hi 5~"), {C('H'), C('i'), C(' '), C('5'), C('~')}},
      {Bytes("\r"), {K(Key::kEnter)}},
      {Bytes("\n"), {K(Key::kEnter)}},
      {Bytes("\t"), {K(Key::kTab)}},
      {Bytes("\x08"), {K(Key::kBackspace)}},
      {Bytes("\x7f"), {K(Key::kBackspace)}},
      {Code(KEY_BACKSPACE), {K(Key::kBackspace)}},
      {Code(KEY_ENTER), {K(Key::kEnter)}},
      {Bytes("\x01"), {C('a', kCtrl)}},
      {Bytes("\x13"), {C('s', kCtrl)}},
      {Bytes("\x18"), {C('x', kCtrl)}},
      {Bytes("\x03"), {QuitEvent{}}},
      {Bytes("\x1a"), {SuspendRequest{}}},
      // Wide characters as wget_wch returns them, into code page 437.
      {Wide(U'\u00E9'), {C('\x82')}},
      {Wide(U'\u00C7'), {C('\x80')}},
      {Wide(U'\u2591'), {C('\xB0')}},
      {Wide(U'\u00A3'), {C('\x9C')}},
      {Wide(U'?'), {C('?')}},
      // No such glyph on a PC, or only among its control bytes: the character itself, for a UTF-8
      // text; never the control key of its byte (☺ is byte 1, not Ctrl+A).
      {Wide(U'\u4E2D') + Bytes("x"), {U(U'\u4E2D'), C('x')}},
      {Wide(U'\u03C9'), {U(U'\u03C9')}},
      {Wide(U'\u20AC'), {U(U'\u20AC')}},
      {Wide(U'\u263A'), {U(U'\u263A')}},
      {Bytes("\x1b") + Wide(U'\u03C9'), {U(U'\u03C9', kAlt)}},
      {Wide(0xD800) + Wide(0x110000), {}},  // no character at all
  });
}

// Escape may be a key of its own or the first byte of a sequence, so the decoder holds it back:
// input is pending but no event is ready until Timeout decides for the key.
TEST(InputDecoder, EscapeAloneNeedsTheDelayToPass) {
  InputDecoder decoder;
  decoder.Feed(InputItem::Char(27), 0);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_FALSE(decoder.HasEvent());
  decoder.Timeout();
  EXPECT_EQ(Describe(decoder.TakeAll()), Describe(Events{K(Key::kEscape)}));
}

// What follows ESC decides its meaning. In ESC ESC x the first is the Escape key and the second
// makes Alt+X's lowercase form, yet ESC ESC [ A is one Alt+Up. An unfinished sequence is given
// back as typing: ESC [ 1 ; becomes Alt+[, then 1 and ;. If a curses key interrupts it, the same
// happens first and the key follows without Alt.
TEST(InputDecoder, EscapeAndAlt) {
  RunCases({
      {Bytes("\x1b"), {K(Key::kEscape)}, true},
      {Bytes("\x1b\x1b"), {K(Key::kEscape), K(Key::kEscape)}, true},
      {Bytes("\x1bx"), {C('x', kAlt)}},
      {Bytes("\x1bX"), {C('X', kAlt)}},
      {Bytes("\x1b\r"), {K(Key::kEnter, kAlt)}},
      {Bytes("\x1b\x7f"), {K(Key::kBackspace, kAlt)}},
      {Bytes("\x1b\x06"), {C('f', kCtrl | kAlt)}},
      {Bytes("\x1b\x1bx"), {K(Key::kEscape), C('x', kAlt)}},
      // A lone ESC [ or ESC O is Alt with that character, and what follows is typed.
      {Bytes("\x1b["), {C('[', kAlt)}, true},
      {Bytes("\x1bO"), {C('O', kAlt)}, true},
      {Bytes("\x1b[1;"), {C('[', kAlt), C('1'), C(';')}, true},
      // ESC before a key curses recognised.
      {Bytes("\x1b") + Code(KEY_UP), {K(Key::kUp, kAlt)}},
      {Bytes("\x1b\x1b") + Code(KEY_F(4)), {K(Key::kEscape), K(Key::kF4, kAlt)}},
      {Bytes("\x1b[1") + Code(KEY_UP), {C('[', kAlt), C('1'), K(Key::kUp)}},
      // ESC before a sequence (tmux's M-Up, xterm's metaSendsEscape).
      {Bytes("\x1b\x1b[A"), {K(Key::kUp, kAlt)}},
      {Bytes("\x1b\x1bOD"), {K(Key::kLeft, kAlt)}},
      {Bytes("\x1b\x1b[3~"), {K(Key::kDelete, kAlt)}},
      {Bytes("a\x1b[Ab"), {C('a'), K(Key::kUp), C('b')}},
  });
}

// For function keys, subtract 1 and divide by 12: the quotient picks the modifiers, the remainder
// the key. KEY_F(29) gives 28, so group 2 is Ctrl and remainder 4 is F5; KEY_F(61) gives 60, so
// group 5 is Alt+Shift and remainder 0 is F1.
TEST(InputDecoder, CursesKeyCodes) {
  RunCases({
      {Code(KEY_UP), {K(Key::kUp)}},
      {Code(KEY_DOWN), {K(Key::kDown)}},
      {Code(KEY_LEFT), {K(Key::kLeft)}},
      {Code(KEY_RIGHT), {K(Key::kRight)}},
      {Code(KEY_HOME), {K(Key::kHome)}},
      {Code(KEY_END), {K(Key::kEnd)}},
      {Code(KEY_PPAGE), {K(Key::kPageUp)}},
      {Code(KEY_NPAGE), {K(Key::kPageDown)}},
      {Code(KEY_IC), {K(Key::kInsert)}},
      {Code(KEY_DC), {K(Key::kDelete)}},
      {Code(KEY_BTAB), {K(Key::kTab, kShift)}},
      {Code(KEY_SLEFT), {K(Key::kLeft, kShift)}},
      {Code(KEY_SRIGHT), {K(Key::kRight, kShift)}},
      {Code(KEY_SR), {K(Key::kUp, kShift)}},
      {Code(KEY_SF), {K(Key::kDown, kShift)}},
      {Code(KEY_SHOME), {K(Key::kHome, kShift)}},
      {Code(KEY_SEND), {K(Key::kEnd, kShift)}},
      {Code(KEY_SNEXT), {K(Key::kPageDown, kShift)}},
      {Code(KEY_SPREVIOUS), {K(Key::kPageUp, kShift)}},
      {Code(KEY_SDC), {K(Key::kDelete, kShift)}},
      {Code(KEY_A1), {K(Key::kHome)}},
      {Code(KEY_C3), {K(Key::kPageDown)}},
      {Code(KEY_F(1)), {K(Key::kF1)}},
      {Code(KEY_F(12)), {K(Key::kF12)}},
      // ncurses numbers xterm's modified function keys in groups of twelve.
      {Code(KEY_F(16)), {K(Key::kF4, kShift)}},
      {Code(KEY_F(29)), {K(Key::kF5, kCtrl)}},
      {Code(KEY_F(48)), {K(Key::kF12, kCtrlShift)}},
      {Code(KEY_F(52)), {K(Key::kF4, kAlt)}},
      {Code(KEY_F(61)), {K(Key::kF1, kAlt | kShift)}},
      {Code(KEY_MOUSE) + Bytes("z"), {C('z')}},  // never enabled, and ignored
  });
}

// The digit ending a name is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4: kDN6 leaves 5, Ctrl+Shift,
// and kNXT7 leaves 6, Ctrl+Alt. A bare kUP means Shift. Names outside the scheme, like kHOME or
// kUP9, give kNone.
TEST(InputDecoder, ExtendedKeyNames) {
  struct Name {
    std::string cap;
    KeyEvent key;
  };
  const std::vector<Name> names = {
      {"kHOM5", K(Key::kHome, kCtrl)},
      {"kEND5", K(Key::kEnd, kCtrl)},
      {"kLFT5", K(Key::kLeft, kCtrl)},
      {"kRIT5", K(Key::kRight, kCtrl)},
      {"kUP5", K(Key::kUp, kCtrl)},
      {"kDN5", K(Key::kDown, kCtrl)},
      {"kHOM2", K(Key::kHome, kShift)},
      {"kEND2", K(Key::kEnd, kShift)},
      {"kLFT3", K(Key::kLeft, kAlt)},
      {"kUP", K(Key::kUp, kShift)},
      {"kDN6", K(Key::kDown, kCtrlShift)},
      {"kNXT7", K(Key::kPageDown, kCtrl | kAlt)},
      {"kPRV4", K(Key::kPageUp, kShift | kAlt)},
      {"kDC5", K(Key::kDelete, kCtrl)},
      {"kIC3", K(Key::kInsert, kAlt)},
      {"kf1", K(Key::kNone)},
      {"kHOME", K(Key::kNone)},
      {"kUP9", K(Key::kNone)},
  };
  for (const auto& n : names) {
    EXPECT_EQ(Describe(ExtendedKeyFor(n.cap)), Describe(n.key)) << n.cap;
  }
  const auto all = ExtendedKeyNames();
  // Only presence is checked, so the list may hold further names and in any order.
  for (const char* must : {"kHOM5", "kEND5", "kLFT5", "kRIT5", "kUP5", "kDN5", "kHOM2", "kEND2", "kLFT3"}) {
    EXPECT_NE(std::find(all.begin(), all.end(), must), all.end()) << must;
  }
}

TEST(InputDecoder, KeyCodesOfTheExtendedTable) {
  // Curses gives extended capabilities their numbers at run time, above KEY_MAX, so they have no
  // constants. These two numbers are picked for the test, and the table alone links them to keys.
  const int kHome5 = KEY_MAX + 10, kLeft3 = KEY_MAX + 11;
  ExtendedKeyTable table = {{kHome5, ExtendedKeyFor("kHOM5")}, {kLeft3, ExtendedKeyFor("kLFT3")}};
  RunCases(
      {
          {Code(kHome5), {K(Key::kHome, kCtrl)}},
          {Code(kLeft3), {K(Key::kLeft, kAlt)}},
          {Code(KEY_MAX + 12), {}},  // a code nobody told us about
          {Code(KEY_LEFT), {K(Key::kLeft)}},
      },
      table);
}

// The modifier parameter is 1 plus Shift 1, Alt 2, Ctrl 4: in ESC [ 1 ; 6 D, 6 leaves 5,
// Ctrl+Shift. With a letter at the end the letter names the key; with ~ the first number does, so
// 3;5~ is Ctrl+Delete. Home and End each have two such numbers, 1 or 7 and 4 or 8. In ESC O 5 D
// the single number is the modifier.
TEST(InputDecoder, CsiAndSs3KeysAsXtermAndTmuxSendThem) {
  RunCases({
      {Bytes("\x1b[1;5H"), {K(Key::kHome, kCtrl)}},
      {Bytes("\x1b[1;5F"), {K(Key::kEnd, kCtrl)}},
      {Bytes("\x1b[1;2A"), {K(Key::kUp, kShift)}},
      {Bytes("\x1b[1;2B"), {K(Key::kDown, kShift)}},
      {Bytes("\x1b[1;3C"), {K(Key::kRight, kAlt)}},
      {Bytes("\x1b[1;6D"), {K(Key::kLeft, kCtrlShift)}},
      {Bytes("\x1b[1;4A"), {K(Key::kUp, kShift | kAlt)}},
      {Bytes("\x1b[1;7A"), {K(Key::kUp, kCtrl | kAlt)}},
      {Bytes("\x1b[A"), {K(Key::kUp)}},
      {Bytes("\x1b[D"), {K(Key::kLeft)}},
      {Bytes("\x1b[H"), {K(Key::kHome)}},
      {Bytes("\x1b[F"), {K(Key::kEnd)}},
      {Bytes("\x1b[Z"), {K(Key::kTab, kShift)}},
      {Bytes("\x1b[1~"), {K(Key::kHome)}},
      {Bytes("\x1b[4~"), {K(Key::kEnd)}},
      {Bytes("\x1b[7~"), {K(Key::kHome)}},
      {Bytes("\x1b[8~"), {K(Key::kEnd)}},
      {Bytes("\x1b[2~"), {K(Key::kInsert)}},
      {Bytes("\x1b[3~"), {K(Key::kDelete)}},
      {Bytes("\x1b[5~"), {K(Key::kPageUp)}},
      {Bytes("\x1b[6~"), {K(Key::kPageDown)}},
      {Bytes("\x1b[1;5~"), {K(Key::kHome, kCtrl)}},
      {Bytes("\x1b[3;5~"), {K(Key::kDelete, kCtrl)}},
      {Bytes("\x1b[6;2~"), {K(Key::kPageDown, kShift)}},
      {Bytes("\x1b[5;3~"), {K(Key::kPageUp, kAlt)}},
      {Bytes("\x1bOH"), {K(Key::kHome)}},
      {Bytes("\x1bOF"), {K(Key::kEnd)}},
      {Bytes("\x1bOA"), {K(Key::kUp)}},
      {Bytes("\x1bOB"), {K(Key::kDown)}},
      {Bytes("\x1bOC"), {K(Key::kRight)}},
      {Bytes("\x1bOD"), {K(Key::kLeft)}},
      {Bytes("\x1bO5D"), {K(Key::kLeft, kCtrl)}},
      // The numeric keypad in application mode.
      {Bytes("\x1bOp\x1bOy\x1bOk\x1bOM"), {C('0'), C('9'), C('+'), K(Key::kEnter)}},
  });
}

// The numbers before ~ have gaps, so they cannot be turned into keys by one subtraction: 15 is F5
// but 17 is F6, and 21 is F10 but 23 is F11. The Linux console's form has a second bracket, which
// must not be taken for the end of the sequence.
TEST(InputDecoder, FunctionKeys) {
  RunCases({
      {Bytes("\x1bOP"), {K(Key::kF1)}},
      {Bytes("\x1bOQ"), {K(Key::kF2)}},
      {Bytes("\x1bOR"), {K(Key::kF3)}},
      {Bytes("\x1bOS"), {K(Key::kF4)}},
      {Bytes("\x1b[1;3S"), {K(Key::kF4, kAlt)}},
      {Bytes("\x1b[1;2P"), {K(Key::kF1, kShift)}},
      {Bytes("\x1b[11~"), {K(Key::kF1)}},
      {Bytes("\x1b[14;3~"), {K(Key::kF4, kAlt)}},
      {Bytes("\x1b[15~"), {K(Key::kF5)}},
      {Bytes("\x1b[17~"), {K(Key::kF6)}},
      {Bytes("\x1b[18~"), {K(Key::kF7)}},
      {Bytes("\x1b[19~"), {K(Key::kF8)}},
      {Bytes("\x1b[20~"), {K(Key::kF9)}},
      {Bytes("\x1b[21~"), {K(Key::kF10)}},
      {Bytes("\x1b[23~"), {K(Key::kF11)}},
      {Bytes("\x1b[24~"), {K(Key::kF12)}},
      {Bytes("\x1b[15;5~"), {K(Key::kF5, kCtrl)}},
      {Bytes("\x1b[24;2~"), {K(Key::kF12, kShift)}},
      {Bytes("\x1b[[A\x1b[[E"), {K(Key::kF1), K(Key::kF5)}},  // the Linux console
      {Bytes("\x1b\x1bOS"), {K(Key::kF4, kAlt)}},
  });
}

// An unknown sequence must be swallowed up to its final byte, with no part of it typed: after the
// device reply only the "a" remains. No case uses the timeout, so the decoder has to see the end
// by itself.
TEST(InputDecoder, SequencesOfNoKeyAreDropped) {
  RunCases({
      {Bytes("\x1b[?1;2c") + Bytes("a"), {C('a')}},  // a device attributes reply
      {Bytes("\x1b[I\x1b[O"), {}},                   // focus in, out
      {Bytes("\x1b[201~x"), {C('x')}},               // a paste's end without its start
      {Bytes("\x1b[99X"), {}},
      {Bytes("\x1bOz"), {}},
  });
}

PasteEvent P(std::string text) { return PasteEvent{std::move(text)}; }

// Bracketed paste: everything between the start and the end is one paste, text and never keys,
// whether it came in one read or byte by byte (the cases feed one item at a time).
TEST(InputDecoder, BracketedPasteIsOneEventOfText) {
  // Markers nest: in a, start, b, end, c, end, the inner pair is left out of the text and the
  // outer end closes the paste as "abc". An empty paste gives no event. A resize is reported
  // before the paste it falls into, because the paste is only delivered at its end. If time runs
  // out, a partly read end marker stays in the text, and ESC before a start marker is the Escape
  // key, not Alt.
  RunCases({
      {Bytes("\x1b[200~hello\x1b[201~"), {P("hello")}},
      // The keys that would print through the Copy dialog, pasted: text, no key.
      {Bytes("\x1b[200~p\t\t\t\r\x1b[201~"), {P("p\t\t\t\r")}},
      {Bytes("a\x1b[200~b\x1b[201~c"), {C('a'), P("b"), C('c')}},
      // Ctrl+C, Ctrl+Z, Escape and key sequences inside: text too.
      {Bytes("\x1b[200~\x03\x1a\x1b\x1b[A\x1bOP\x1b[20x\x1b[201~"), {P("\x03\x1a\x1b\x1b[A\x1bOP\x1b[20x")}},
      {Bytes("\x1b[200~") + Wide(U'\u03C9') + Wide(U'\u4E2D') + Bytes("\x1b[201~"), {P("\xCF\x89\xE4\xB8\xAD")}},
      // A key curses made of pasted bytes is no key; a resize comes through and the paste goes on.
      {Bytes("\x1b[200~a") + Code(KEY_UP) + Items{InputItem::Resize(90, 30)} + Bytes("b\x1b[201~"),
       {ResizeEvent{90, 30}, P("ab")}},
      // A paste holding markers of its own (passed on by the terminal) ends at its own end.
      {Bytes("\x1b[200~a\x1b[200~b\x1b[201~c\x1b[201~d"), {P("abc"), C('d')}},
      {Bytes("\x1b[200~\x1b[201~x"), {C('x')}},  // nothing pasted
      {Bytes("\x1b\x1b[200~x\x1b[201~"), {K(Key::kEscape), P("x")}},
      // Cut short: the pause ends it with what came, and what follows is typed again.
      {Bytes("\x1b[200~p\t\r\x1b[20"), {P("p\t\r\x1b[20")}, true},
      {Bytes("\x1b[200"), {C('[', kAlt), C('2'), C('0'), C('0')}, true},  // a start cut short
  });
  // The cases above see only the final events; this part looks between the steps. While the paste
  // is open nothing may be delivered, and after the timeout the same Tab and Enter bytes must be
  // keys again.
  InputDecoder decoder;
  for (const auto& item : Bytes("\x1b[200~p\t")) decoder.Feed(item, 0);
  EXPECT_TRUE(decoder.InPaste());
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(decoder.TakeAll().empty());
  decoder.Timeout();
  EXPECT_FALSE(decoder.InPaste());
  EXPECT_EQ(Describe(decoder.TakeAll()), Describe(Events{P("p\t")}));
  for (const auto& item : Bytes("\t\r")) decoder.Feed(item, 0);
  EXPECT_EQ(Describe(decoder.TakeAll()), Describe(Events{K(Key::kTab), K(Key::kEnter)}));
}

TEST(InputDecoder, AHugePasteKeepsItsFirstMegabyte) {
  InputDecoder decoder;
  for (const auto& item : Bytes("\x1b[200~")) decoder.Feed(item, 0);
  // 1000 bytes over the limit of 1048576, so the cut shows.
  const std::size_t total = (std::size_t{1} << 20) + 1000;
  // Every 64th byte is a newline, the rest x.
  for (std::size_t i = 0; i < total; ++i) decoder.Feed(InputItem::Char(i % 64 == 63 ? '\n' : 'x'), 0);
  for (const auto& item : Bytes("\x1b[201~q")) decoder.Feed(item, 0);
  Events got = decoder.TakeAll();
  // Exactly two events: the surplus bytes are thrown away, not typed as keys, and the end marker
  // is still recognised after the limit, or q would have been lost in the paste.
  ASSERT_EQ(got.size(), 2u);
  ASSERT_TRUE(std::holds_alternative<PasteEvent>(got[0]));
  EXPECT_EQ(std::get<PasteEvent>(got[0]).text.size(), std::size_t{1} << 20);
  EXPECT_EQ(Describe(got[1]), Describe(C('q')));
  EXPECT_FALSE(decoder.Pending());
}

// 200 digits with no final byte. How many come back as typing is not fixed here; the test asks
// only that the decoder comes to rest, that the first event is Alt+[ and that the last is a typed
// 1.
TEST(InputDecoder, AnEndlessSequenceIsNotBufferedForever) {
  InputDecoder decoder;
  for (const auto& item : Bytes("\x1b[" + std::string(200, '1'))) decoder.Feed(item, 0);
  decoder.Timeout();
  Events got = decoder.TakeAll();
  EXPECT_FALSE(decoder.Pending());
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(Describe(got.front()), Describe(C('[', kAlt)));
  EXPECT_EQ(Describe(got.back()), Describe(C('1')));
}

// The first number is a sum: button 0 to 2, Shift 4, Alt 8, Ctrl 16, motion 32, wheel 64. So 34 is
// a drag with button 2, 80 is 64 + 16, wheel up with Ctrl, and 35, motion with no button, is a
// plain move. Codes 0, 1 and 2 become buttons 1, 4 and 2. Positions count from 1 in the report, so
// 10;5 is cell 9,4. The final M or m tells a press from a release.
TEST(InputDecoder, SgrMouse) {
  using A = MouseAction;
  RunCases({
      {Bytes("\x1b[<0;10;5M"), {M(A::kPress, 1, 9, 4)}},
      {Bytes("\x1b[<0;10;5m"), {M(A::kRelease, 1, 9, 4)}},
      {Bytes("\x1b[<2;1;1M\x1b[<2;1;1m"), {M(A::kPress, 2, 0, 0), M(A::kRelease, 2, 0, 0)}},
      {Bytes("\x1b[<1;3;3M"), {M(A::kPress, 4, 2, 2)}},
      {Bytes("\x1b[<32;11;5M"), {M(A::kDrag, 1, 10, 4)}},
      {Bytes("\x1b[<34;11;6M"), {M(A::kDrag, 2, 10, 5)}},
      {Bytes("\x1b[<35;20;7M"), {M(A::kMove, 0, 19, 6)}},
      {Bytes("\x1b[<64;5;6M"), {M(A::kWheelUp, 0, 4, 5)}},
      {Bytes("\x1b[<65;5;6M"), {M(A::kWheelDown, 0, 4, 5)}},
      {Bytes("\x1b[<4;2;2M"), {M(A::kPress, 1, 1, 1, kShift)}},
      {Bytes("\x1b[<8;2;2M"), {M(A::kPress, 1, 1, 1, kAlt)}},
      {Bytes("\x1b[<16;2;2M"), {M(A::kPress, 1, 1, 1, kCtrl)}},
      {Bytes("\x1b[<80;2;2M"), {M(A::kWheelUp, 0, 1, 1, kCtrl)}},
      {Bytes("\x1b[<0;200;60M"), {M(A::kPress, 1, 199, 59)}},
      {Bytes("\x1b[<66;5;6M"), {}},  // a horizontal wheel
      {Bytes("\x1b\x1b[<0;10;5M"), {K(Key::kEscape), M(A::kPress, 1, 9, 4)}},
  });
}

TEST(InputDecoder, X10Mouse) {
  using A = MouseAction;
  // Builds the old form, three characters after ESC [ M, each raised by 32 to be printable;
  // positions also count from 1, hence 33. For b 0 at cell 9,4 they are 32, 42 and 37. They have
  // to be read by count, since nothing marks the end.
  auto report = [](int b, int x, int y) {
    return Bytes("\x1b[M") + Items{InputItem::Char(32 + b), InputItem::Char(33 + x), InputItem::Char(33 + y)};
  };
  // Code 3 is a release of any button, so press and release share one case and thus one decoder,
  // which must remember the button: after code 2 the release is reported for button 2.
  RunCases({
      // The release does not say which button: it is the one pressed.
      {report(0, 9, 4) + report(3, 9, 4), {M(A::kPress, 1, 9, 4), M(A::kRelease, 1, 9, 4)}},
      {report(2, 0, 0) + report(3, 1, 0), {M(A::kPress, 2, 0, 0), M(A::kRelease, 2, 1, 0)}},
      {report(32, 5, 5), {M(A::kDrag, 1, 5, 5)}},
      {report(64, 3, 2), {M(A::kWheelUp, 0, 3, 2)}},
      {report(65, 3, 2), {M(A::kWheelDown, 0, 3, 2)}},
  });
}

TEST(InputDecoder, MouseEventsCarryTheTimeTheyArrived) {
  InputDecoder decoder;
  // The clock moves one step per item. Each report is nine bytes long, so the first takes 1000 to
  // 1008 and the second 1009 to 1017.
  std::int64_t t = 1000;
  for (const auto& item : Bytes("\x1b[<0;1;1M\x1b[<0;1;1m")) decoder.Feed(item, t++);
  Events got = decoder.TakeAll();
  ASSERT_EQ(got.size(), 2u);
  // Each event is stamped when its last byte came.
  EXPECT_EQ(std::get<MouseEvent>(got[0]).timeMs, 1008);
  EXPECT_EQ(std::get<MouseEvent>(got[1]).timeMs, 1017);
}

// No timeout is used: the resize itself settles the waiting ESC as the Escape key, and that key
// comes out first to keep the order of arrival. An open paste behaves differently and goes on
// after a resize.
TEST(InputDecoder, ResizeEndsAHalfReadSequence) {
  RunCases({
      {Items{InputItem::Resize(100, 30)}, {ResizeEvent{100, 30}}},
      {Bytes("\x1b") + Items{InputItem::Resize(90, 20)}, {K(Key::kEscape), ResizeEvent{90, 20}}},
  });
}

}  // namespace
}  // namespace ui::terminal
