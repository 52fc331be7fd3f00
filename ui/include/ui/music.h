// SPDX-License-Identifier: MIT
#pragma once
// The PC music macro notation (the BASIC PLAY language) parsed into a schedule of tones.

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// One step of a tune: a tone of `hz` (0 = a rest) sounding for `soundMs`, then silence for `silentMs`.
struct Tone {
  int hz = 0;
  double soundMs = 0;
  double silentMs = 0;
  friend bool operator==(const Tone&, const Tone&) = default;
};

// Parses a music string: L, O, T, notes A–G with # + -, N, P, dots, < >, MN/ML/MS, MF/MB.
// Defaults: octave 4, length 4, tempo 120, normal articulation (7/8).
// Unknown characters and spaces are skipped, as the PC did.
std::vector<Tone> ParseMusic(std::string_view music);

// Frequency of note `n` (1 = C of octave 0 … 84 = B of octave 6) in whole hertz:
// the top octave's C is 4186 Hz, halved per octave below, rounded half up.
int NoteFrequency(int n);

}  // namespace ui
