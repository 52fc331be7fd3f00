// SPDX-License-Identifier: MIT
#include "terminal/input_decoder.h"

#include <array>
#include <optional>
#include <string_view>

#include "terminal/curses_wide.h"
#include "ui/cp437.h"

namespace ui::terminal {
namespace {

constexpr int kEsc = 27;
// Longer than any sequence a terminal sends as input; past it the bytes are taken as typed.
constexpr size_t kMaxSequence = 40;
// What the terminal sends around pasted text once bracketed paste is on.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
// More than any text field here is for; the rest of a larger paste is dropped.
constexpr size_t kMaxPaste = size_t{1} << 20;

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
std::uint8_t ModsFromParam(int m) {
  if (m < 2) return kModNone;
  // A parameter of 6 leaves bits 5, which is Shift and Ctrl. Meta is folded into Alt, so 9 and 3
  // give the same result.
  int bits = m - 1;
  std::uint8_t mods = kModNone;
  if (bits & 1) mods |= kShift;
  if (bits & 2) mods |= kAlt;
  if (bits & 4) mods |= kCtrl;
  if (bits & 8) mods |= kAlt;
  return mods;
}

// Counts n from 1 and relies on the Key enumerators from kF1 on being consecutive.
Key FunctionKey(int n) { return static_cast<Key>(static_cast<int>(Key::kF1) + n - 1); }

// The keys of "CSI n ~" by n.
Key TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return Key::kHome;
    case 2: return Key::kInsert;
    case 3: return Key::kDelete;
    case 4:
    case 8: return Key::kEnd;
    case 5: return Key::kPageUp;
    case 6: return Key::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    // The numbering skips 16 and 22, so the offset grows by one after each gap: 15 is F5, 17 is
    // F6, 21 is F10 and 23 is F11.
    case 15: return FunctionKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return FunctionKey(n - 11);
    case 23:
    case 24: return FunctionKey(n - 12);
    default: return Key::kNone;
  }
}

// The keys of "CSI 1;m X" and "SS3 X" by their final letter.
Key LetterKey(int c) {
  switch (c) {
    case 'A': return Key::kUp;
    case 'B': return Key::kDown;
    case 'C': return Key::kRight;
    case 'D': return Key::kLeft;
    case 'H': return Key::kHome;
    case 'F': return Key::kEnd;
    case 'P': return Key::kF1;
    case 'Q': return Key::kF2;
    case 'R': return Key::kF3;
    case 'S': return Key::kF4;
    default: return Key::kNone;
  }
}

// The numeric keypad in application mode (which keypad_xmit turns on in xterm) sends SS3 plus
// a letter; these stand for the characters printed on the keys.
int KeypadChar(int c) {
  if (c >= 'p' && c <= 'y') return '0' + (c - 'p');
  switch (c) {
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    case 'M': return '\r';
    default: return -1;
  }
}

// What a character typed on its own (or after ESC, with Alt) stands for.
std::optional<DecodedEvent> CharEvent(int cp, std::uint8_t mods) {
  switch (cp) {
    case 3: return QuitEvent{};
    case 26: return SuspendRequest{};
    case '\r':
    case '\n': return KeyEvent{Key::kEnter, 0, mods};
    case '\t': return KeyEvent{Key::kTab, 0, mods};
    case 8:
    case 127: return KeyEvent{Key::kBackspace, 0, mods};
    case kEsc: return KeyEvent{Key::kEscape, 0, mods};
    case 0: return KeyEvent{Key::kChar, ' ', static_cast<std::uint8_t>(mods | kCtrl)};
    default: break;
  }
  if (cp >= 1 && cp <= 26) {
    return KeyEvent{Key::kChar, static_cast<std::uint8_t>('a' + cp - 1), static_cast<std::uint8_t>(mods | kCtrl)};
  }
  if (cp < 32 || (cp >= 0x80 && cp < 0xA0)) return std::nullopt;  // no key of the PC sends these
  if (cp < 0x80) return KeyEvent{Key::kChar, static_cast<std::uint8_t>(cp), mods};
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  std::uint8_t b = charset::cp437::FromCodePoint(static_cast<char32_t>(cp));
  // A character code page 437 cannot hold, or holds only among its control bytes (☺, ►): typed as
  // itself, never as the control key its byte would be.
  if (b == '?' || b < 0x20) return KeyEvent{Key::kChar, 0, mods, static_cast<char32_t>(cp)};
  return KeyEvent{Key::kChar, b, mods};
}

// Returns false and leaves `out` untouched for a code it does not know.
bool KeyFromCode(int code, KeyEvent& out) {
  auto set = [&](Key k, std::uint8_t mods = kModNone) {
    out = KeyEvent{k, 0, mods};
    return true;
  };
  if (code > KEY_F0 && code <= KEY_F0 + 63) {
    // ncurses numbers the modified function keys of xterm-like entries in groups of twelve:
    // F13–F24 Shift, F25–F36 Ctrl, F37–F48 Ctrl+Shift, F49–F60 Alt, F61–F63 Alt+Shift.
    static constexpr std::array<std::uint8_t, 6> kGroups = {kModNone,       kShift, kCtrl,
                                                            kCtrl | kShift, kAlt,   kAlt | kShift};
    // KEY_F0 + 18 gives n = 17, so key 17 % 12 + 1 = 6 in group 1: Shift+F6. The bound of 63 keeps
    // n at 62 or less, and 62 / 12 = 5 is the last group.
    int n = code - KEY_F0 - 1;
    return set(FunctionKey(n % 12 + 1), kGroups[static_cast<size_t>(n / 12)]);
  }
  switch (code) {
    case KEY_UP: return set(Key::kUp);
    case KEY_DOWN: return set(Key::kDown);
    case KEY_LEFT: return set(Key::kLeft);
    case KEY_RIGHT: return set(Key::kRight);
    case KEY_HOME:
    case KEY_A1: return set(Key::kHome);
    case KEY_END:
    case KEY_C1: return set(Key::kEnd);
    case KEY_PPAGE:
    case KEY_A3: return set(Key::kPageUp);
    case KEY_NPAGE:
    case KEY_C3: return set(Key::kPageDown);
    case KEY_IC: return set(Key::kInsert);
    case KEY_DC: return set(Key::kDelete);
    case KEY_BACKSPACE: return set(Key::kBackspace);
    case KEY_ENTER: return set(Key::kEnter);
    case KEY_BTAB: return set(Key::kTab, kShift);
    // Xterm-like terminfo entries describe Shift+Up and Shift+Down as the scroll keys, hence
    // KEY_SR and KEY_SF.
    case KEY_SR: return set(Key::kUp, kShift);
    case KEY_SF: return set(Key::kDown, kShift);
    case KEY_SLEFT: return set(Key::kLeft, kShift);
    case KEY_SRIGHT: return set(Key::kRight, kShift);
    case KEY_SHOME: return set(Key::kHome, kShift);
    case KEY_SEND: return set(Key::kEnd, kShift);
    case KEY_SPREVIOUS: return set(Key::kPageUp, kShift);
    case KEY_SNEXT: return set(Key::kPageDown, kShift);
    case KEY_SIC: return set(Key::kInsert, kShift);
    case KEY_SDC: return set(Key::kDelete, kShift);
    default: return false;
  }
}

// Names are kept without the leading "k" and the modifier digit. The parser and the name list both
// read this table, so a new row extends the two together.
struct ExtendedBase {
  std::string_view name;
  Key key;
};
constexpr std::array<ExtendedBase, 10> kExtendedBases = {{
    {"UP", Key::kUp},
    {"DN", Key::kDown},
    {"LFT", Key::kLeft},
    {"RIT", Key::kRight},
    {"HOM", Key::kHome},
    {"END", Key::kEnd},
    {"NXT", Key::kPageDown},
    {"PRV", Key::kPageUp},
    {"IC", Key::kInsert},
    {"DC", Key::kDelete},
}};

}  // namespace

KeyEvent ExtendedKeyFor(const std::string& capName) {
  std::string_view s = capName;
  if (s.size() < 3 || s[0] != 'k') return {};
  s.remove_prefix(1);
  int modParam = 2;  // no digit: the Shift variant (kLFT, kUP)
  // "kLFT5" becomes base "LFT" with parameter 5, Ctrl+Left. A digit outside 2 to 8 stays in the
  // name, which then matches no base.
  if (s.back() >= '2' && s.back() <= '8') {
    modParam = s.back() - '0';
    s.remove_suffix(1);
  }
  for (const auto& base : kExtendedBases) {
    if (base.name == s) return KeyEvent{base.key, 0, ModsFromParam(modParam)};
  }
  return {};
}

std::vector<std::string> ExtendedKeyNames() {
  std::vector<std::string> names;
  for (const auto& base : kExtendedBases) {
    names.push_back("k" + std::string(base.name));
    for (char d = '2'; d <= '8'; ++d) names.push_back("k" + std::string(base.name) + d);
  }
  return names;
}

void InputDecoder::Feed(const InputItem& item, std::int64_t timeMs) {
  now_ = timeMs;
  switch (item.kind) {
    case InputItem::Kind::kChar: FeedChar(item.code); break;
    case InputItem::Kind::kKeyCode: FeedKeyCode(item.code); break;
    case InputItem::Kind::kResize:
      if (!inPaste_) Timeout();  // a paste goes on across a resize
      Emit(ResizeEvent{item.width, item.height});
      break;
  }
}

// Call only when HasEvent is true; front and pop_front on an empty deque are undefined.
DecodedEvent InputDecoder::TakeEvent() {
  DecodedEvent e = events_.front();
  events_.pop_front();
  return e;
}

std::vector<DecodedEvent> InputDecoder::TakeAll() {
  std::vector<DecodedEvent> all(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
  events_.clear();
  return all;
}

void InputDecoder::PlainChar(int cp, std::uint8_t mods) {
  if (auto e = CharEvent(cp, mods)) Emit(*e);
}

void InputDecoder::FeedChar(int cp) {
  if (inPaste_) {
    FeedPaste(cp);
    return;
  }
  if (buffer_.empty()) {
    if (cp == kEsc) {
      buffer_.push_back(cp);
    } else {
      PlainChar(cp, kModNone);
    }
    return;
  }
  buffer_.push_back(cp);
  ParseBuffer();
}

void InputDecoder::FeedKeyCode(int code) {
  if (inPaste_) return;  // a key curses made of pasted bytes: text that is not kept
  std::uint8_t extra = kModNone;
  if (buffer_.size() == 1) {
    extra = kAlt;  // ESC before a key: Alt held
    buffer_.clear();
  } else if (buffer_.size() == 2 && buffer_[1] == kEsc) {
    EmitKey(Key::kEscape, kModNone);
    extra = kAlt;
    buffer_.clear();
  } else {
    Timeout();
  }
  KeyEvent k;
  auto it = extended_.find(code);
  if (it != extended_.end()) {
    k = it->second;
  } else if (!KeyFromCode(code, k)) {
    return;
  }
  k.mods |= extra;
  Emit(k);
}

void InputDecoder::Timeout() {
  if (inPaste_) EndPaste();
  while (!buffer_.empty()) {
    std::vector<int> rest;
    if (buffer_.size() == 1) {
      EmitKey(Key::kEscape, kModNone);
    } else if (buffer_[1] == kEsc) {
      EmitKey(Key::kEscape, kModNone);
      rest.assign(buffer_.begin() + 1, buffer_.end());
    } else {
      PlainChar(buffer_[1], kAlt);
      rest.assign(buffer_.begin() + 2, buffer_.end());
    }
    buffer_.clear();
    for (int c : rest) FeedChar(c);
  }
}

void InputDecoder::ParseBuffer() {
  std::vector<DecodedEvent> out;
  int used = ParseEscape(0, out);
  if (used == 0) return;
  std::vector<int> rest;
  if (used < 0) {
    PlainChar(buffer_[1], kAlt);
    rest.assign(buffer_.begin() + 2, buffer_.end());
  } else {
    for (const auto& e : out) Emit(e);
    rest.assign(buffer_.begin() + used, buffer_.end());
  }
  buffer_.clear();
  if (pasteStarts_) {
    pasteStarts_ = false;
    inPaste_ = true;
  }
  for (int c : rest) FeedChar(c);
}

void InputDecoder::FeedPaste(int cp) {
  auto addText = [this](std::string_view text) {
    if (paste_.size() + text.size() <= kMaxPaste) paste_ += text;
  };
  auto addChar = [&](int c) {
    if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
    std::string utf8;
    charset::cp437::AppendUtf8(utf8, static_cast<char32_t>(c));
    addText(utf8);
  };
  if (cp == kEsc) {
    addText(marker_);  // what an earlier ESC began was no marker
    marker_.assign(1, static_cast<char>(kEsc));
    return;
  }
  if (marker_.empty()) {
    addChar(cp);
    return;
  }
  if (cp >= 0x80) {
    addText(marker_);
    marker_.clear();
    addChar(cp);
    return;
  }
  marker_ += static_cast<char>(cp);
  if (marker_ == kPasteEnd) {
    marker_.clear();
    if (pasteDepth_ == 0) {
      EndPaste();
    } else {
      --pasteDepth_;
    }
  } else if (marker_ == kPasteStart) {
    // Pasted text that held markers of its own, passed on by the terminal: the paste ends at the
    // end that matches its start, so nothing of it is taken as keys.
    marker_.clear();
    if (static_cast<size_t>(pasteDepth_) < kMaxPaste) ++pasteDepth_;
  } else if (!kPasteEnd.starts_with(marker_) && !kPasteStart.starts_with(marker_)) {
    addText(marker_);
    marker_.clear();
  }
}

void InputDecoder::EndPaste() {
  if (paste_.size() + marker_.size() <= kMaxPaste) paste_ += marker_;
  if (!paste_.empty()) Emit(PasteEvent{std::move(paste_)});
  paste_.clear();
  marker_.clear();
  inPaste_ = false;
  pasteDepth_ = 0;
}

int InputDecoder::ParseEscape(size_t pos, std::vector<DecodedEvent>& out) {
  if (pos + 1 >= buffer_.size()) return 0;
  int next = buffer_[pos + 1];
  if (next == '[') return ParseCsi(pos, out);
  if (next == 'O') return ParseSs3(pos, out);
  if (next != kEsc) return -1;
  // A third ESC cannot belong to an Alt-prefixed sequence: the first one was the Escape key. So
  // a run of escapes never piles up (each would re-read the whole run).
  if (pos + 2 < buffer_.size() && buffer_[pos + 2] == kEsc) {
    out.emplace_back(KeyEvent{Key::kEscape, 0, kModNone});
    return 1;
  }
  // ESC before a sequence: Alt held with that key (tmux and xterm's metaSendsEscape).
  std::vector<DecodedEvent> inner;
  int used = ParseEscape(pos + 1, inner);
  if (used == 0) return 0;
  bool allKeys = used > 0 && !inner.empty();
  for (const auto& e : inner) allKeys = allKeys && std::holds_alternative<KeyEvent>(e);
  if (!allKeys) {
    pasteStarts_ = false;  // read again after the Escape
    out.emplace_back(KeyEvent{Key::kEscape, 0, kModNone});
    return 1;
  }
  for (auto& e : inner) {
    std::get<KeyEvent>(e).mods |= kAlt;
    out.emplace_back(e);
  }
  return used + 1;
}

int InputDecoder::ParseCsi(size_t pos, std::vector<DecodedEvent>& out) {
  size_t i = pos + 2;
  const size_t size = buffer_.size();
  if (i >= size) return 0;
  if (buffer_[i] == 'M') {
    // X10 mouse report: three bytes of button, column and row, each offset by 32.
    if (size < i + 4) return 0;
    int b = buffer_[i + 1] - 32;
    bool release = (b & 3) == 3;
    if (auto m = MouseFromReport(b, buffer_[i + 2] - 33, buffer_[i + 3] - 33, release, false)) {
      out.emplace_back(*m);
    }
    return static_cast<int>(i + 4 - pos);
  }
  if (buffer_[i] == '[') {
    // The Linux console's F1–F5: ESC [ [ A … E.
    if (size < i + 2) return 0;
    int c = buffer_[i + 1];
    if (c >= 'A' && c <= 'E') out.emplace_back(KeyEvent{FunctionKey(c - 'A' + 1), 0, kModNone});
    return static_cast<int>(i + 2 - pos);
  }
  char priv = 0;
  std::vector<int> params;
  int current = -1;
  bool inSub = false;
  size_t j = i;
  for (;; ++j) {
    if (j >= size) return j - pos > kMaxSequence ? -1 : 0;
    int c = buffer_[j];
    if (c >= '0' && c <= '9') {
      if (!inSub) current = (current < 0 ? 0 : current) * 10 + (c - '0');
      if (current > 100000) current = 100000;
    } else if (c == ';') {
      params.push_back(current);
      current = -1;
      inSub = false;
    } else if (c == ':') {
      inSub = true;
    } else if (c >= 0x3C && c <= 0x3F) {
      if (j == i) priv = static_cast<char>(c);
    } else if (c >= 0x20 && c <= 0x2F) {
      // an intermediate byte: no key we decode has one, but the sequence goes on
    } else if (c >= 0x40 && c <= 0x7E) {
      break;
    } else {
      return -1;  // not a sequence after all: ESC [ typed, then something else
    }
  }
  params.push_back(current);
  const int final = buffer_[j];
  const int used = static_cast<int>(j + 1 - pos);
  auto param = [&](size_t k, int def) { return k < params.size() && params[k] >= 0 ? params[k] : def; };
  if (priv == '<') {
    if ((final == 'M' || final == 'm') && params.size() >= 3) {
      bool release = final == 'm';
      if (auto m = MouseFromReport(param(0, 0), param(1, 1) - 1, param(2, 1) - 1, release, true)) {
        out.emplace_back(*m);
      }
    }
    return used;
  }
  if (priv != 0) return used;  // replies to queries we never make
  std::uint8_t mods = ModsFromParam(param(1, 1));
  Key k = Key::kNone;
  if (final == '~' && params.size() == 1 && param(0, 0) == 200) {
    pasteStarts_ = true;
    return used;
  }
  if (final == '~') {
    k = TildeKey(param(0, 0));
  } else if (final == 'Z') {
    k = Key::kTab;
    mods |= kShift;
  } else {
    k = LetterKey(final);
  }
  if (k != Key::kNone) out.emplace_back(KeyEvent{k, 0, mods});
  return used;
}

int InputDecoder::ParseSs3(size_t pos, std::vector<DecodedEvent>& out) {
  size_t i = pos + 2;
  int mod = 1;
  for (;; ++i) {
    if (i >= buffer_.size()) return i - pos > kMaxSequence ? -1 : 0;
    int c = buffer_[i];
    if (c >= '0' && c <= '9') {
      mod = c - '0';  // some terminals put the modifier here: ESC O 5 P
    } else if (c == ';') {
      continue;
    } else if (c >= 0x40 && c <= 0x7E) {
      break;
    } else {
      return -1;
    }
  }
  const int final = buffer_[i];
  const int used = static_cast<int>(i + 1 - pos);
  std::uint8_t mods = ModsFromParam(mod);
  Key k = LetterKey(final);
  if (k != Key::kNone) {
    out.emplace_back(KeyEvent{k, 0, mods});
    return used;
  }
  int ch = KeypadChar(final);
  if (ch >= 0) {
    if (auto e = CharEvent(ch, mods)) out.emplace_back(*e);
  }
  return used;
}

std::optional<MouseEvent> InputDecoder::MouseFromReport(int b, int x, int y, bool release, bool sgr) {
  MouseEvent m;
  m.x = x < 0 ? 0 : x;
  m.y = y < 0 ? 0 : y;
  m.timeMs = now_;
  // Mouse reports number the modifiers 4, 8 and 16, unlike the key parameter.
  if (b & 4) m.mods |= kShift;
  if (b & 8) m.mods |= kAlt;
  if (b & 16) m.mods |= kCtrl;
  // Indexed by the low two bits: left is 1, middle 4, right 2, and 3 means no button.
  static constexpr std::array<int, 4> kButtons = {1, 4, 2, 0};
  int bits = b & 3;
  // The wheel is tested first because its low bits, 0 for up and 1 for down, would otherwise read
  // as button presses and change heldButton_.
  if (b & 64) {
    if (release || bits > 1) return std::nullopt;  // horizontal wheels; wheels have no release
    m.action = bits == 0 ? MouseAction::kWheelUp : MouseAction::kWheelDown;
    m.button = 0;
  } else if (b & 32) {
    m.button = kButtons[static_cast<size_t>(bits)];
    m.action = m.button != 0 ? MouseAction::kDrag : MouseAction::kMove;
  } else if (release) {
    // SGR names the released button; X10 does not, so the latest press is used.
    m.button = sgr ? kButtons[static_cast<size_t>(bits)] : heldButton_;
    m.action = MouseAction::kRelease;
    heldButton_ = 0;
  } else {
    m.button = kButtons[static_cast<size_t>(bits)];
    m.action = MouseAction::kPress;
    heldButton_ = m.button;
  }
  return m;
}

}  // namespace ui::terminal
