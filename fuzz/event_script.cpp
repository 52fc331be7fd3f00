// SPDX-License-Identifier: MIT
#include "event_script.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/viewer_session.h"
#include "engine/help.h"
#include "ui/application.h"

namespace zavo_fuzz {
namespace {

// Turns fuzz input into a script of user actions and plays it on a viewer session. DecodeScript
// reads a byte for viewer and screen size, a two-byte length, the help file and then the actions;
// EncodeScript writes the same layout back, and Describe prints it for people. Perform sends one
// action to the session as keys, mouse events, file changes or calls. An action's first byte holds
// its kind in the low four bits and a parameter in the high four. This table gives the argument
// bytes that follow, indexed by kind, so its order must match Action::Kind and the names in
// Describe.
constexpr std::array<int, 16> kArgCount = {1, 1, 2, 2, 2, 2, 4, 2, 2, 1, 0, 0, 1, 1, 2, 0};

// Chosen by three bits of the first byte, so there must be eight entries. Reordering them changes
// what existing inputs mean.
constexpr std::array<std::pair<int, int>, 8> kSizes = {
    {{80, 25}, {20, 6}, {100, 30}, {40, 12}, {132, 43}, {66, 22}, {1, 1}, {79, 24}}};

constexpr std::array<ui::Key, 16> kKeys = {
    ui::Key::kEnter,  ui::Key::kEscape,   ui::Key::kTab, ui::Key::kBackspace, ui::Key::kDelete, ui::Key::kInsert,
    ui::Key::kLeft,   ui::Key::kRight,    ui::Key::kUp,  ui::Key::kDown,      ui::Key::kHome,   ui::Key::kEnd,
    ui::Key::kPageUp, ui::Key::kPageDown, ui::Key::kF1,  ui::Key::kF4,
};

// Uses the low two bits; 0 and 1 both give button 1, so it comes up for half the values.
int Button(std::uint8_t param) {
  static constexpr std::array<int, 4> kButtons = {1, 1, 2, 4};
  return kButtons[param & 3];
}

std::uint8_t Mods(std::uint8_t bits) { return static_cast<std::uint8_t>(bits & 7); }

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates an existing file instead of replacing it, which keeps the inode that ChangeFile's
// in-place cases depend on.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Changes the help file under the running viewer: truncated, grown, rewritten in place (the
// same inode, so the open file sees it) or replaced by a new file (a new inode, which it does not).
void ChangeFile(ViewerSession& session, int how, std::uint8_t amount) {
  session.AllowFileChanges();
  const std::string path = session.FilePath();
  std::string bytes = ReadAll(path);
  switch (how & 3) {
    case 0:
      // Amount 0 empties the file, 128 halves it, and even 255 drops at least one byte of a file
      // that has any.
      bytes.resize(bytes.size() * amount / 256);
      WriteAll(path, bytes);
      break;
    case 1:
      // Appends amount + 1 bytes by cycling through the 22-byte text: 21 adds one whole topic, 0
      // just its first dot.
      for (int i = 0; i <= amount; ++i) bytes += ".TOPIC:\r\nGrown\r\nline\r\n"[i % 22];
      WriteAll(path, bytes);
      break;
    case 2:
      // The | 1 keeps the mask from being zero, so every byte changes while the length stays the
      // same.
      for (char& c : bytes) c = static_cast<char>(c ^ (amount | 1));
      WriteAll(path, bytes);
      break;
    default: {
      std::string fresh = path + ".new";
      bytes.resize(bytes.size() / 2);
      WriteAll(fresh, bytes);
      // With an error code the rename reports failure without throwing, and the old file then
      // stays in place.
      std::error_code ec;
      std::filesystem::rename(fresh, path, ec);
      break;
    }
  }
}

// What a kQuit with parameter 1-15 pastes: the keys that print, text in either encoding, the
// link markers, key sequences and signals' keys, invalid UTF-8, and a large paste.
std::string PastedText(std::uint8_t param) {
  // Some literals are split because a hex escape takes in every hex digit after it: joined, the C
  // of Contents would become part of \x11.
  static const std::array<std::string, 8> kPastes = {
      "p\t\t\t\r",
      "caf\xC3\xA9 \xCF\x89\r\nnext\n",
      "\x1b[A\x1b[201~\x03\x1a\x1b\x7f",
      "needle",
      "\x11Other\x10\r\n\x11"
      "Contents\x10",
      "\xFF\xFE\x80 \xE2\x80\xAE\xC2\x9B bad",
      "\t\r\r\n \r",
      [] {
        // Adds 22 bytes at a time until 64 KiB is reached, so the paste is 65538 bytes. The array
        // is static, so this is built once.
        std::string big;
        while (big.size() < 64 * 1024)
          big +=
              "p\t\t\t\r\x1b"
              "2 needle caf\xC3\xA9\r\n";
        return big;
      }(),
  };
  // Parameters 8 to 15 repeat the entries from 0 on; 7 and 15 both give the large paste.
  return kPastes[param % kPastes.size()];
}

}  // namespace

Script DecodeScript(const std::uint8_t* data, std::size_t size) {
  Script s;
  std::size_t i = 0;
  // Past the end it yields zeros, so any input decodes, and an action cut short gets zero
  // arguments.
  auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
  std::uint8_t config = next();
  // For example, 0x05 has bit 0 set for viewer 1 and size index 2, which is 100x30.
  s.viewer = (config & 1) ? 1 : 2;
  s.width = kSizes[(config >> 1) & 7].first;
  s.height = kSizes[(config >> 1) & 7].second;
  std::size_t len = next();
  len |= static_cast<std::size_t>(next()) << 8;
  // Cuts the stated length to the bytes left: a 10-byte input that claims 300 gets a file of 7 and
  // no actions.
  len = std::min(len, size - std::min(size, i));
  s.file.assign(reinterpret_cast<const char*>(data + i), len);
  i += len;
  while (i < size && s.actions.size() < kMaxActions) {
    std::uint8_t op = next();
    Action a;
    // For example, 0x16 is kind 6, a drag, with parameter 1 and four argument bytes to follow.
    a.kind = static_cast<Action::Kind>(op & 15);
    a.param = static_cast<std::uint8_t>(op >> 4);
    int n = kArgCount[op & 15];
    if (n > 0) a.a = next();
    if (n > 1) a.b = next();
    if (n > 2) a.c = next();
    if (n > 3) a.d = next();
    s.actions.push_back(a);
  }
  return s;
}

std::string EncodeScript(const Script& script) {
  std::string out;
  // A size that is not in kSizes is written as index 0, 80x25.
  int size = 0;
  for (std::size_t k = 0; k < kSizes.size(); ++k)
    if (kSizes[k].first == script.width && kSizes[k].second == script.height) size = static_cast<int>(k);
  out += static_cast<char>((script.viewer == 1 ? 1 : 0) | (size << 1));
  // Low byte first, as DecodeScript reads it: 300 is written as 0x2C, 0x01.
  out += static_cast<char>(script.file.size() & 0xFF);
  out += static_cast<char>((script.file.size() >> 8) & 0xFF);
  out += script.file.substr(0, 0xFFFF);
  for (const Action& a : script.actions) {
    out += static_cast<char>(a.kind | (a.param << 4));
    int n = kArgCount[a.kind];
    const std::uint8_t args[4] = {a.a, a.b, a.c, a.d};
    // Only the arguments the kind uses are written; an extra byte would be read back as the next
    // action.
    for (int k = 0; k < n; ++k) out += static_cast<char>(args[k]);
  }
  return out;
}

std::string Describe(const Script& script) {
  static constexpr const char* kNames[] = {
      "key",    "char",     "click", "double-click", "press",     "release",     "drag",       "wheel",
      "resize", "alt+char", "tab",   "enter/escape", "ctrl+char", "change-file", "show-topic", "quit"};
  std::ostringstream out;
  out << "viewer " << script.viewer << " at " << script.width << "x" << script.height << ", file of "
      << script.file.size() << " bytes\n";
  for (const Action& a : script.actions) {
    // The int conversions make the byte fields print as numbers, not characters.
    out << kNames[a.kind] << " param " << int{a.param} << " args " << int{a.a} << " " << int{a.b} << " " << int{a.c}
        << " " << int{a.d};
    if (a.kind == Action::kKey) out << " (key index " << (a.a & 15) << ", mods " << (a.param & 7) << ")";
    if (a.kind == Action::kQuit && a.param != 0) out << " (a paste of " << PastedText(a.param).size() << " bytes)";
    out << "\n";
  }
  return out.str();
}

bool Perform(ViewerSession& session, const Action& a) {
  if (!session.Running()) return false;
  ui::HeadlessDriver& d = session.Driver();
  // Read afresh for each action, since an earlier kResize may have changed the screen.
  const int w = d.Backend().Width(), h = d.Backend().Height();
  // Places a little past the screen's edges too: a report can race a resize.
  const int x = a.a % (w + 4), y = a.b % (h + 4);
  const std::int64_t clock = session.Tick();
  switch (a.kind) {
    case Action::kKey: session.Key(kKeys[a.a & 15], Mods(a.param)); break;
    case Action::kChar: session.Char(static_cast<char>(a.a)); break;
    case Action::kClick: {
      // The parameter's low two bits pick the button and the upper two the modifiers: 14 gives
      // button 2 and modifiers 3.
      session.Send(ui::MouseEvent{ui::MouseAction::kPress, Button(a.param), x, y, Mods(a.param >> 2), clock});
      session.Send(ui::MouseEvent{ui::MouseAction::kRelease, Button(a.param), x, y, Mods(a.param >> 2), clock + 10});
      break;
    }
    case Action::kDoubleClick:
      for (int k = 0; k < 2; ++k) {
        session.Send(ui::MouseEvent{ui::MouseAction::kPress, 1, x, y, ui::kModNone, clock + 100 * k});
        session.Send(ui::MouseEvent{ui::MouseAction::kRelease, 1, x, y, ui::kModNone, clock + 100 * k + 10});
      }
      break;
    case Action::kPress:
      // Nothing releases the button here, so it stays down over the following actions until a
      // kRelease comes.
      session.Send(ui::MouseEvent{ui::MouseAction::kPress, Button(a.param), x, y, ui::kModNone, clock});
      break;
    case Action::kRelease:
      session.Send(ui::MouseEvent{ui::MouseAction::kRelease, Button(a.param), x, y, ui::kModNone, clock});
      break;
    case Action::kDrag: {
      const int x2 = a.c % (w + 4), y2 = a.d % (h + 4);
      session.Send(ui::MouseEvent{ui::MouseAction::kPress, 1, x, y, ui::kModNone, clock});
      // At least 1, so a drag that ends where it began does not divide by zero.
      const int steps = std::max({std::abs(x2 - x), std::abs(y2 - y), 1});
      // Strides keep a long drag to at most 15 events. They may stop short of the end, which the
      // release then gives exactly: 20 steps go 1, 3, up to 19.
      for (int k = 1; k <= steps; k += std::max(1, steps / 8)) {
        session.Send(ui::MouseEvent{ui::MouseAction::kDrag, 1, x + (x2 - x) * k / steps, y + (y2 - y) * k / steps,
                                    ui::kModNone, clock + k});
      }
      session.Send(ui::MouseEvent{ui::MouseAction::kRelease, 1, x2, y2, ui::kModNone, clock + steps + 1});
      break;
    }
    case Action::kWheel:
      session.Send(ui::MouseEvent{(a.param & 1) ? ui::MouseAction::kWheelDown : ui::MouseAction::kWheelUp, 0, x, y,
                                  Mods(a.param >> 1), clock});
      break;
    // Adding 1 keeps both sides above zero: 1 to 200 columns by 1 to 70 rows.
    case Action::kResize: session.Send(ui::ResizeEvent{1 + a.a % 200, 1 + a.b % 70}); break;
    case Action::kAltChar: session.Char(static_cast<char>(a.a), ui::kAlt); break;
    case Action::kTab: session.Key(ui::Key::kTab, (a.param & 1) ? ui::kShift : ui::kModNone); break;
    case Action::kEnterEscape: session.Key((a.param & 1) ? ui::Key::kEscape : ui::Key::kEnter); break;
    case Action::kCtrlChar: session.Char(static_cast<char>('a' + a.a % 26), ui::kCtrl); break;
    case Action::kChangeFile: ChangeFile(session, a.param, a.a); break;
    case Action::kShowTopic: {
      // As program code on the page, never under a dialog.
      if (!session.MainShown() || d.App().ActiveForm() != &session.Forms().Main()) break;
      engine::HelpState& s = session.State();
      const helpfile::TopicNameTable& names = s.Session().Index().TopicNames;
      const std::size_t n = names.size();
      if (n < 2) break;
      // Skips entry 0, which the picker's count of topics leaves out too. With 5 entries, 258 % 4
      // = 2 picks entry 3. The name is copied so that the call does not depend on the table.
      std::string name(names[1 + (a.a | (a.b << 8)) % (n - 1)]);
      session.Call([&s, name] { engine::HelpShowTopic(s, name); });
      break;
    }
    case Action::kQuit:
      if (a.param == 0) {
        session.Send(ui::QuitEvent{});
      } else {
        session.Send(ui::PasteEvent{PastedText(a.param)});
      }
      break;
  }
  // False tells the caller that this action ended the viewer.
  return session.Running();
}

}  // namespace zavo_fuzz
