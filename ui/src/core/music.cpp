// SPDX-License-Identifier: MIT
#include "ui/music.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <optional>

namespace ui {
namespace {

constexpr int kTopOctave = 6;
constexpr double kTopC = 4186.01;  // C of octave 6
constexpr int kNotes = 84;         // N1 … N84: C of octave 0 … B of octave 6

// Semitone above C of each letter A–G.
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

// Reads the characters of a tune one by one, blanks already dropped.
class MusicReader {
 public:
  explicit MusicReader(std::string_view music) {
    text_.reserve(music.size());
    for (char c : music) {
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
        text_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
    }
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  char Next() { return AtEnd() ? '\0' : text_[pos_++]; }
  bool Accept(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }

  // A decimal number, if one follows. Long digit runs are read to their end but saturate, so
  // the value stays far above every range and is clamped by the caller.
  std::optional<int> Number() {
    if (!std::isdigit(static_cast<unsigned char>(Peek()))) return std::nullopt;
    int value = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = std::min(value * 10 + (Next() - '0'), 1'000'000);
    }
    return value;
  }

  int Dots() {
    int dots = 0;
    while (Accept('.')) ++dots;
    return dots;
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

struct PlayState {
  int octave = 4;
  int length = 4;
  int tempo = 120;
  double articulation = 7.0 / 8.0;
};

// A note of length 1/length at the state's tempo, each dot adding half of the previous addition.
double LengthMs(const PlayState& state, int length, int dots) {
  double ms = 60000.0 / state.tempo * 4.0 / length;
  double addition = ms / 2;
  for (int i = 0; i < dots && addition > 0; ++i) {
    ms += addition;
    addition /= 2;
  }
  return ms;
}

void AddNote(std::vector<Tone>& tones, const PlayState& state, int note, double ms) {
  if (note <= 0) {
    tones.push_back(Tone{0, 0, ms});
    return;
  }
  double sound = ms * state.articulation;
  tones.push_back(Tone{NoteFrequency(note), sound, ms - sound});
}

int LengthArgument(MusicReader& reader, int fallback) {
  std::optional<int> n = reader.Number();
  return n ? std::clamp(*n, 1, 64) : fallback;
}

}  // namespace

int NoteFrequency(int n) {
  if (n < 1 || n > kNotes) return 0;
  int octave = (n - 1) / 12;
  int semitone = (n - 1) % 12;
  double hz = kTopC * std::pow(2.0, semitone / 12.0) / std::pow(2.0, kTopOctave - octave);
  return static_cast<int>(std::floor(hz + 0.5));
}

std::vector<Tone> ParseMusic(std::string_view music) {
  std::vector<Tone> tones;
  PlayState state;
  MusicReader reader(music);
  while (!reader.AtEnd()) {
    char c = reader.Next();
    if (c >= 'A' && c <= 'G') {
      int semitone = kSemitone[c - 'A'];
      if (reader.Accept('#') || reader.Accept('+')) {
        ++semitone;
      } else if (reader.Accept('-')) {
        --semitone;
      }
      // A flat C is the B below, a sharp B the C above; neither leaves the keyboard.
      int note = std::clamp(state.octave * 12 + semitone + 1, 1, kNotes);
      int length = LengthArgument(reader, state.length);
      int dots = reader.Dots();
      AddNote(tones, state, note, LengthMs(state, length, dots));
      continue;
    }
    switch (c) {
      case 'N': {
        std::optional<int> n = reader.Number();
        if (!n) break;
        int dots = reader.Dots();
        AddNote(tones, state, std::min(*n, kNotes), LengthMs(state, state.length, dots));
        break;
      }
      case 'P': {
        std::optional<int> n = reader.Number();
        if (!n) break;
        int dots = reader.Dots();
        AddNote(tones, state, 0, LengthMs(state, std::clamp(*n, 1, 64), dots));
        break;
      }
      case 'L': state.length = LengthArgument(reader, state.length); break;
      case 'O':
        if (std::optional<int> n = reader.Number()) state.octave = std::min(*n, kTopOctave);
        break;
      case 'T':
        if (std::optional<int> n = reader.Number()) state.tempo = std::clamp(*n, 32, 255);
        break;
      case '<': state.octave = std::max(state.octave - 1, 0); break;
      case '>': state.octave = std::min(state.octave + 1, kTopOctave); break;
      case 'M':
        if (reader.Accept('N')) {
          state.articulation = 7.0 / 8.0;
        } else if (reader.Accept('L')) {
          state.articulation = 1.0;
        } else if (reader.Accept('S')) {
          state.articulation = 3.0 / 4.0;
        } else {
          // MF and MB choose foreground or background play; a tune here always plays to its end.
          if (!reader.Accept('F')) reader.Accept('B');
        }
        break;
      default: break;  // anything else is skipped, as the PC did
    }
  }
  return tones;
}

}  // namespace ui
