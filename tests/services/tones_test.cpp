// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "services/services.h"
#include "ui/music.h"

namespace {

using ui::Tone;

// Plays on a pipe (not a console, so bells) and returns what reached it.
std::string PlayOnPipe(const std::vector<Tone>& tones, std::vector<double>& waits) {
  // fds[0] is the end to read from and fds[1] the end the bells are written to.
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  // The callback takes the place of real waiting: it records the milliseconds asked for and
  // returns at once, and its true lets the tune go on.
  ui::services::PlayTones(fds[1], tones, [&](double ms) {
    waits.push_back(ms);
    return true;
  });
  // The write end has to be closed before the reading, or read would block for more bytes instead
  // of returning 0 at the end.
  close(fds[1]);
  std::string out;
  char buffer[256];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  return out;
}

// At the default tempo a quarter is 500 ms: one dot makes it 750, two dots make it 500 + 250 + 125
// = 875.
TEST(PlayTones, OffTheConsoleEachNoteRingsTheBellAndLastsItsLength) {
  std::vector<double> waits;
  std::string written = PlayOnPipe(ui::ParseMusic("L4C.D.C.."), waits);
  EXPECT_EQ(written, "\a\a\a");
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_DOUBLE_EQ(waits[0], 750);
  EXPECT_DOUBLE_EQ(waits[1], 750);
  EXPECT_DOUBLE_EQ(waits[2], 875);
}

// N0 is a rest of the current length, a quarter here, so it waits 500 ms as P4 does.
TEST(PlayTones, RestsAreWaitedWithoutABell) {
  std::vector<double> waits;
  std::string written = PlayOnPipe(ui::ParseMusic("P4 C8 N0 MLP2"), waits);
  EXPECT_EQ(written, "\a");
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_DOUBLE_EQ(waits[0], 500);
  EXPECT_DOUBLE_EQ(waits[1], 250);
  EXPECT_DOUBLE_EQ(waits[2], 500);
  EXPECT_DOUBLE_EQ(waits[3], 1000);
}

// The user did something during the second note: the tune stops there.
TEST(PlayTones, AWaitThatSaysStopEndsTheTune) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::vector<double> waits;
  ui::services::PlayTones(fds[1], ui::ParseMusic("L4C.D.C.."), [&](double ms) {
    waits.push_back(ms);
    // One wait recorded gives true, two give false; the second bell is already written by then.
    return waits.size() < 2;
  });
  close(fds[1]);
  char buffer[16];
  EXPECT_EQ(read(fds[0], buffer, sizeof buffer), 2);  // two bells, no third
  close(fds[0]);
  EXPECT_EQ(waits.size(), 2u);
}

TEST(PlayTones, NothingToPlayWritesAndWaitsNothing) {
  std::vector<double> waits;
  EXPECT_EQ(PlayOnPipe({}, waits), "");
  EXPECT_TRUE(waits.empty());
}

}  // namespace
