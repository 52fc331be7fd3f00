// SPDX-License-Identifier: MIT
#include "ui/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using ui::Tone;

// Renders a schedule for failure messages, so that a mismatch in count still shows what was
// parsed. An empty schedule reads "(nothing)" instead of a blank.
std::string Describe(const std::vector<Tone>& tones) {
  std::string out;
  for (const Tone& t : tones) {
    out +=
        "{" + std::to_string(t.hz) + " Hz, " + std::to_string(t.soundMs) + " + " + std::to_string(t.silentMs) + " ms} ";
  }
  return out.empty() ? "(nothing)" : out;
}

// Pitches must match exactly. Durations can be fractions with no exact binary form, such as 60000
// / 255 ms for a quarter at T999, so they get a small tolerance.
void ExpectSchedule(const std::string& music, const std::vector<Tone>& expected) {
  std::vector<Tone> actual = ui::ParseMusic(music);
  SCOPED_TRACE("music \"" + music + "\" gave " + Describe(actual));
  // The loop below indexes both vectors by the expected size, so a wrong count has to stop here.
  // ASSERT leaves only this function: a caller's loop still goes on to its next row.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("tone " + std::to_string(i));
    EXPECT_EQ(actual[i].hz, expected[i].hz);
    EXPECT_NEAR(actual[i].soundMs, expected[i].soundMs, 1e-6);
    EXPECT_NEAR(actual[i].silentMs, expected[i].silentMs, 1e-6);
  }
}

// A plain quarter is 500 ms. One dot makes it 750 (656.25 sounding, 93.75 silent), two dots 875
// (765.625 and 109.375), so the tune lasts 750 + 750 + 875 = 2375 ms.
TEST(ParseMusic, AboutBoxTuneIsTwoDottedAndOneDoubleDottedQuarter) {
  ExpectSchedule("L4C.D.C..", {{1047, 656.25, 93.75}, {1175, 656.25, 93.75}, {1047, 765.625, 109.375}});
  double total = 0;
  for (const Tone& t : ui::ParseMusic("L4C.D.C..")) total += t.soundMs + t.silentMs;
  EXPECT_NEAR(total, 2375.0, 1e-6);
}

// One input and the whole schedule it must give; empty tones mean that not even a rest is
// scheduled. Rows start in octave 4, where C is note 4 * 12 + 0 + 1 = 49. B# there is 60 + 1 = 61
// and crosses into the next octave, while O6B# stays at 84, the top note. Numbers out of range are
// held at the nearest limit: T999 counts as 255, C99 as 64, C0 as 1.
struct MusicCase {
  const char* music;
  std::vector<Tone> tones;
};

// At the default tempo of 120 a quarter note lasts 500 ms, sounding 7/8 of it.
const MusicCase kCases[] = {
    {"C", {{1047, 437.5, 62.5}}},
    {"c", {{1047, 437.5, 62.5}}},
    {"A", {{1760, 437.5, 62.5}}},
    {"CDEFG",
     {{1047, 437.5, 62.5}, {1175, 437.5, 62.5}, {1319, 437.5, 62.5}, {1397, 437.5, 62.5}, {1568, 437.5, 62.5}}},
    // octaves
    {"O0C", {{65, 437.5, 62.5}}},
    {"O3C", {{523, 437.5, 62.5}}},
    {"O6C", {{4186, 437.5, 62.5}}},
    {"O6B", {{7902, 437.5, 62.5}}},
    {"O9C", {{4186, 437.5, 62.5}}},
    {"O", {}},
    {"<C", {{523, 437.5, 62.5}}},
    {">C", {{2093, 437.5, 62.5}}},
    {"O0<<C", {{65, 437.5, 62.5}}},
    {"O6>>B", {{7902, 437.5, 62.5}}},
    {"<C>C", {{523, 437.5, 62.5}, {1047, 437.5, 62.5}}},
    // sharps and flats
    {"C#", {{1109, 437.5, 62.5}}},
    {"C+", {{1109, 437.5, 62.5}}},
    {"D-", {{1109, 437.5, 62.5}}},
    {"C-", {{988, 437.5, 62.5}}},
    {"B#", {{2093, 437.5, 62.5}}},
    {"O0C-", {{65, 437.5, 62.5}}},
    {"O6B#", {{7902, 437.5, 62.5}}},
    // N: n = octave*12 + semitone + 1, 0 a rest
    {"N49", {{1047, 437.5, 62.5}}},
    {"N1", {{65, 437.5, 62.5}}},
    {"N84", {{7902, 437.5, 62.5}}},
    {"N99", {{7902, 437.5, 62.5}}},
    {"N0", {{0, 0, 500}}},
    {"N49.", {{1047, 656.25, 93.75}}},
    {"L8N58", {{1760, 218.75, 31.25}}},
    {"N", {}},
    // P: pauses, dots allowed
    {"P4", {{0, 0, 500}}},
    {"P8", {{0, 0, 250}}},
    {"P2.", {{0, 0, 1500}}},
    {"P0", {{0, 0, 2000}}},
    {"P", {}},
    // T: tempo 32..255
    {"T60C", {{1047, 875, 125}}},
    {"T240C", {{1047, 218.75, 31.25}}},
    {"T10C", {{1047, 1640.625, 234.375}}},
    {"T999C", {{1047, 60000.0 / 255 * 7 / 8, 60000.0 / 255 / 8}}},
    {"TC", {{1047, 437.5, 62.5}}},
    // lengths
    {"C8", {{1047, 218.75, 31.25}}},
    {"C1", {{1047, 1750, 250}}},
    {"C64", {{1047, 27.34375, 3.90625}}},
    {"C0", {{1047, 1750, 250}}},
    {"C99", {{1047, 27.34375, 3.90625}}},
    {"L8CD", {{1047, 218.75, 31.25}, {1175, 218.75, 31.25}}},
    {"L8C4", {{1047, 437.5, 62.5}}},
    {"L0C", {{1047, 1750, 250}}},
    {"LC", {{1047, 437.5, 62.5}}},
    {"L999999999999999999999C", {{1047, 27.34375, 3.90625}}},
    // dots
    {"C...", {{1047, 820.3125, 117.1875}}},
    {"C8.", {{1047, 328.125, 46.875}}},
    // articulation
    {"MSC", {{1047, 375, 125}}},
    {"MLC", {{1047, 500, 0}}},
    {"MLCMNC", {{1047, 500, 0}, {1047, 437.5, 62.5}}},
    {"MFCMBC", {{1047, 437.5, 62.5}, {1047, 437.5, 62.5}}},
    {"MSP4", {{0, 0, 500}}},
    // blanks and things the notation does not know
    {"", {}},
    {"   ", {}},
    {"C D", {{1047, 437.5, 62.5}, {1175, 437.5, 62.5}}},
    {"L 8 C", {{1047, 218.75, 31.25}}},
    {"XYZ;!?", {}},
    {"HCIJ", {{1047, 437.5, 62.5}}},
    {"MZC", {{1047, 437.5, 62.5}}},
    {"#.-4C", {{1047, 437.5, 62.5}}},
};

TEST(ParseMusic, CommandTable) {
  for (const MusicCase& c : kCases) ExpectSchedule(c.music, c.tones);
}

TEST(ParseMusic, StateCarriesFromCommandToCommand) {
  // T60 makes a quarter 1000 ms, so L2 gives 2000, which MS splits into 1500 + 500. P4 has a
  // length of its own and leaves L2 in force: the E lasts 2000 again, all of it sounding under ML.
  // O2 puts it at note 2 * 12 + 4 + 1 = 29.
  ExpectSchedule("T60 L2 O5 MS C P4 O2 ML E", {{2093, 1500, 500}, {0, 0, 1000}, {330, 2000, 0}});
}

TEST(ParseMusic, ArbitraryInputEndsWithSaneTones) {
  const std::string alphabet = "ABCDEFGLONPTMSFB<>#+-.0123456789 xz;=\x01\xff";
  // The fixed seed gives the same strings on each run, so a failure can be repeated.
  std::mt19937 random(20261222);
  // Extremes that short random strings hardly reach: thousands of dots with and without a note,
  // numbers too large for an integer, and octave shifts far past either end.
  std::vector<std::string> inputs = {std::string(20000, '.'),          "C" + std::string(5000, '.'),
                                     std::string(3000, '9'),           "N" + std::string(40, '9'),
                                     "T" + std::string(40, '9') + "C", std::string(500, '<'),
                                     std::string(500, '>') + "B#"};
  for (int i = 0; i < 2000; ++i) {
    std::string s;
    std::size_t length = random() % 40;
    for (std::size_t k = 0; k < length; ++k) s += alphabet[random() % alphabet.size()];
    inputs.push_back(s);
  }
  for (const std::string& s : inputs) {
    SCOPED_TRACE("music \"" + s.substr(0, 60) + "\"");
    for (const Tone& t : ui::ParseMusic(s)) {
      // 65 and 7902 Hz are notes 1 and 84, the ends of the range; 0 is a rest.
      EXPECT_TRUE(t.hz == 0 || (t.hz >= 65 && t.hz <= 7902)) << t.hz;
      EXPECT_TRUE(std::isfinite(t.soundMs) && t.soundMs >= 0) << t.soundMs;
      EXPECT_TRUE(std::isfinite(t.silentMs) && t.silentMs >= 0) << t.silentMs;
      // Nothing is longer than a whole note, double-dotted to the limit, at the slowest tempo.
      EXPECT_LE(t.soundMs + t.silentMs, 60000.0 / 32 * 4 * 2);
    }
  }
}

TEST(NoteFrequency, EqualTemperamentFromTheTopC) {
  struct Case {
    int n;
    int hz;
  };
  // Note 49 lies 33 semitones below note 82, so 7040 / 2^(33/12) = 1046.5, rounded to 1047.
  // Numbers outside 1 to 84 give 0.
  const Case cases[] = {{49, 1047}, {51, 1175}, {58, 1760}, {73, 4186}, {82, 7040}, {84, 7902},
                        {1, 65},    {37, 523},  {50, 1109}, {0, 0},     {85, 0},    {-5, 0}};
  for (const Case& c : cases) EXPECT_EQ(ui::NoteFrequency(c.n), c.hz) << "note " << c.n;
}

TEST(NoteFrequency, EachOctaveHalvesTheOneAbove) {
  // Stops at 72 because n + 12 may not pass 84. Rounding to whole hertz can put the two sides half
  // a hertz apart: note 37 is 523, and half of note 49 is 523.5.
  for (int n = 1; n <= 72; ++n) {
    EXPECT_NEAR(ui::NoteFrequency(n), ui::NoteFrequency(n + 12) / 2.0, 0.5 + 1e-9) << "note " << n;
  }
}

}  // namespace
