// SPDX-License-Identifier: MIT
#pragma once
// The input of the viewer-input fuzz target, decoded: which viewer, the screen size, the help
// file's bytes, and a script of user actions (keys, clicks, drags, the wheel, resizes, Ctrl+C)
// with a few program-side ones (showing a topic, changing the help file under the viewer), and
// pastes (kQuit with a parameter: one of a few pasted texts, control characters and all).
//
// Layout: byte 0 picks the viewer (bit 0: 1 = zavo1) and the screen size (bits 1-3); bytes 1-2
// the file's length, little-endian; the file; then actions, each an opcode byte (low 4 bits the
// action, high 4 bits a small parameter) and its argument bytes. Missing bytes read as 0, so
// every input is a valid script.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testutil {
class ViewerSession;
}  // namespace testutil

namespace zavo_fuzz {

using testutil::ViewerSession;

struct Action {
  enum Kind : std::uint8_t {
    kKey,
    kChar,
    kClick,
    kDoubleClick,
    kPress,
    kRelease,
    kDrag,
    kWheel,
    kResize,
    kAltChar,
    kTab,
    kEnterEscape,
    kCtrlChar,
    kChangeFile,
    kShowTopic,
    kQuit,
  };
  Kind kind = kKey;
  std::uint8_t param = 0;
  std::uint8_t a = 0, b = 0, c = 0, d = 0;
};

struct Script {
  int viewer = 2;
  int width = 80, height = 25;
  std::string file;
  std::vector<Action> actions;
};

constexpr std::size_t kMaxActions = 400;

Script DecodeScript(const std::uint8_t* data, std::size_t size);
// The bytes that decode to `script` (for writing seeds).
std::string EncodeScript(const Script& script);

// The script in words, one action a line (for turning a finding into a test).
std::string Describe(const Script& script);

// Performs one action on a running session. Returns false when the action ended the program.
bool Perform(ViewerSession& session, const Action& action);

}  // namespace zavo_fuzz
