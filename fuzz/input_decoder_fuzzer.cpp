// SPDX-License-Identifier: MIT
// Fuzz target: what a terminal sends, as the terminal backend hands it to the input decoder
// (characters, the key codes curses recognised, resizes, the escape delay running out, pastes
// and their markers). Every event must be well formed, a sequence must not stay pending without bound, and after the
// escape delay nothing may stay pending at all.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "terminal/curses_wide.h"
#include "terminal/input_decoder.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "input_decoder_fuzzer: %s\n", what);
  std::abort();
}

constexpr int kKeyCodes[] = {
    KEY_UP,        KEY_DOWN,  KEY_LEFT,  KEY_RIGHT, KEY_HOME, KEY_END,   KEY_PPAGE,  KEY_NPAGE, KEY_IC,   KEY_DC,
    KEY_BACKSPACE, KEY_ENTER, KEY_BTAB,  KEY_SR,    KEY_SF,   KEY_SLEFT, KEY_SRIGHT, KEY_SHOME, KEY_SEND, KEY_F(1),
    KEY_F(12),     KEY_F(13), KEY_F(63), KEY_A1,    KEY_C3,   KEY_MOUSE, KEY_RESIZE, 0x200,     0x7FFF};

// A sequence longer than this is no terminal's input; the decoder must have given up on it
// before holding back so many items.
constexpr int kMaxHeld = 64;

void CheckEvent(const ui::terminal::DecodedEvent& e) {
  if (auto* k = std::get_if<ui::KeyEvent>(&e)) {
    if (k->key == ui::Key::kNone) Fail("a key event without a key");
    if (k->key != ui::Key::kChar && k->ch != 0) Fail("a non-character key with a character");
    if (k->mods & ~(ui::kShift | ui::kCtrl | ui::kAlt)) Fail("unknown modifier bits");
    if (k->cp != 0 && (k->key != ui::Key::kChar || k->ch != 0)) Fail("a character with a byte and a code point");
    if (k->cp != 0 && (k->cp < 0x80 || k->cp > 0x10FFFF)) Fail("a code point no character has");
  } else if (auto* p = std::get_if<ui::PasteEvent>(&e)) {
    if (p->text.empty()) Fail("an empty paste");
    if (p->text.size() > (std::size_t{1} << 20)) Fail("a paste past its cap");
  } else if (auto* m = std::get_if<ui::MouseEvent>(&e)) {
    if (m->x < 0 || m->y < 0) Fail("a mouse event at a negative cell");
    if (m->button != 0 && m->button != 1 && m->button != 2 && m->button != 4) Fail("an unknown mouse button");
  } else if (auto* r = std::get_if<ui::ResizeEvent>(&e)) {
    if (r->width < 0 || r->height < 0) Fail("a negative size");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ui::terminal::InputDecoder decoder(
      {{0x300, ui::KeyEvent{ui::Key::kHome, 0, ui::kCtrl}}, {0x301, ui::KeyEvent{ui::Key::kLeft, 0, ui::kShift}}});
  std::int64_t now = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    auto next = [&]() -> int { return i + 1 < size ? data[++i] : 0; };
    now += 3;
    switch (b) {
      case 0xFF: {  // a key code curses recognised
        int code = kKeyCodes[static_cast<std::size_t>(next()) % (sizeof kKeyCodes / sizeof kKeyCodes[0])];
        decoder.Feed(ui::terminal::InputItem::KeyCode(code), now);
        break;
      }
      case 0xFE: {  // the terminal's new size
        int w = next(), h = next();
        decoder.Feed(ui::terminal::InputItem::Resize(w, h), now);
        break;
      }
      case 0xFD:  // the escape delay ran out
        decoder.Timeout();
        if (decoder.Pending()) Fail("pending after the escape delay");
        break;
      case 0xFC: {  // a character beyond Latin-1, as wget_wch returns it
        int hi = next(), lo = next();
        decoder.Feed(ui::terminal::InputItem::Char((hi << 8) | lo), now);
        break;
      }
      default: decoder.Feed(ui::terminal::InputItem::Char(b), now); break;
    }
    if (decoder.Pending()) {
      // What is held back comes out when the delay runs out, at least one item an event.
      ui::terminal::InputDecoder probe = decoder;
      probe.Timeout();
      if (probe.TakeAll().size() > static_cast<std::size_t>(kMaxHeld)) Fail("input held back without bound");
    }
    while (decoder.HasEvent()) CheckEvent(decoder.TakeEvent());
  }
  decoder.Timeout();
  if (decoder.Pending()) Fail("pending after the final escape delay");
  while (decoder.HasEvent()) CheckEvent(decoder.TakeEvent());
  return 0;
}
