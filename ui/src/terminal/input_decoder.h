// SPDX-License-Identifier: MIT
#pragma once
// Turns what curses hands over (key codes it recognised, and characters it did not) into the
// forms layer's input events. Pure: no terminal, no clock, so it is tested on byte strings.
//
// Curses recognises the sequences its terminfo entry lists; everything else (the xterm and tmux
// sequences an older entry lacks, SGR mouse reports, Alt as an ESC prefix) arrives one character
// at a time and is parsed here.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/input.h"

namespace ui::terminal {

// Ctrl+Z or SIGTSTP: the backend stops the program the way a shell expects.
struct SuspendRequest {
  friend bool operator==(const SuspendRequest&, const SuspendRequest&) = default;
};

using DecodedEvent = std::variant<KeyEvent, MouseEvent, ResizeEvent, QuitEvent, SuspendRequest, PasteEvent>;

// One unit of input as wget_wch returns it.
struct InputItem {
  enum class Kind : std::uint8_t { kChar, kKeyCode, kResize };
  Kind kind = Kind::kChar;
  int code = 0;               // kChar: a code point (or a byte); kKeyCode: a curses KEY_* code
  int width = 0, height = 0;  // kResize: the new screen size

  static InputItem Char(int cp) { return {Kind::kChar, cp, 0, 0}; }
  static InputItem KeyCode(int code) { return {Kind::kKeyCode, code, 0, 0}; }
  static InputItem Resize(int w, int h) { return {Kind::kResize, 0, w, h}; }
};

// Key codes curses assigns at run time to the terminfo entry's extended keys (kHOM5, kLFT3, …):
// code → the key they stand for.
using ExtendedKeyTable = std::map<int, KeyEvent>;

// The key an extended key name stands for, by the xterm naming: a base (kUP, kDN, kLFT, kRIT,
// kHOM, kEND, kNXT, kPRV, kIC, kDC) and a modifier digit (none = Shift, 2 Shift, 3 Alt,
// 4 Shift+Alt, 5 Ctrl, 6 Shift+Ctrl, 7 Alt+Ctrl, 8 all three). Returns Key::kNone otherwise.
KeyEvent ExtendedKeyFor(const std::string& capName);
// Every name ExtendedKeyFor knows, for looking them up in the terminfo entry.
std::vector<std::string> ExtendedKeyNames();

class InputDecoder {
 public:
  explicit InputDecoder(ExtendedKeyTable extended = {}) : extended_(std::move(extended)) {}

  void Feed(const InputItem& item, std::int64_t timeMs);
  // The escape delay passed without more input: a partial sequence is taken as typed (a lone
  // ESC is the Escape key, ESC x is Alt+x). In a paste (InPaste) the paste delay passed: the
  // paste ends there, cut short, with what came of it.
  void Timeout();
  // A sequence is partly read: the caller waits at most the escape delay (the paste delay while
  // InPaste), then calls Timeout.
  bool Pending() const { return !buffer_.empty() || inPaste_; }
  // Between the terminal's paste start (ESC [ 200 ~) and its end (ESC [ 201 ~): every character
  // is text of the paste, none a key.
  bool InPaste() const { return inPaste_; }

  bool HasEvent() const { return !events_.empty(); }
  DecodedEvent TakeEvent();
  std::vector<DecodedEvent> TakeAll();

 private:
  void FeedChar(int cp);
  // A character inside a paste: text, or part of a start or end marker.
  void FeedPaste(int cp);
  void EndPaste();
  void FeedKeyCode(int code);
  void PlainChar(int cp, std::uint8_t mods);
  // Reads the escape sequence at the front of the buffer once it is complete.
  void ParseBuffer();
  // How many items of buffer_ from `pos` (which holds ESC) form a complete sequence, with the
  // events it stands for in `out`; 0 when more input is needed; -1 when it is no sequence at all
  // (ESC followed by an ordinary character: Alt with that character).
  int ParseEscape(size_t pos, std::vector<DecodedEvent>& out);
  int ParseCsi(size_t pos, std::vector<DecodedEvent>& out);
  int ParseSs3(size_t pos, std::vector<DecodedEvent>& out);
  void Emit(const DecodedEvent& e) {
    events_.push_back(e);
    if (auto* key = std::get_if<KeyEvent>(&events_.back())) key->timeMs = now_;  // the time it was read
  }
  void EmitKey(Key k, std::uint8_t mods) { Emit(KeyEvent{k, 0, mods}); }
  // A mouse report: b the button byte (less 32), x and y from 0.
  std::optional<MouseEvent> MouseFromReport(int b, int x, int y, bool release, bool sgr);

  ExtendedKeyTable extended_;
  std::vector<int> buffer_;  // characters of a sequence begun by ESC
  std::deque<DecodedEvent> events_;
  std::int64_t now_ = 0;
  int heldButton_ = 0;        // the X10 encoding does not say which button was released
  bool pasteStarts_ = false;  // the sequence just read was a paste start
  bool inPaste_ = false;
  int pasteDepth_ = 0;  // starts within the paste (a terminal that passes pasted markers on)
  std::string paste_;   // the text so far, UTF-8, at most kMaxPaste bytes
  std::string marker_;  // an ESC in the paste and what followed it, while it may begin a marker
};

}  // namespace ui::terminal
