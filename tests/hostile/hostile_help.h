// SPDX-License-Identifier: MIT
#pragma once
// Helpers of the hostile-input tests: help files from raw lines, and a session that must pass
// its checks after each step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/viewer_session.h"

namespace hostile {

// A help file from raw CP437 lines (◄ is "\x11", ► "\x10"), each ended by `end`.
inline std::string HelpFile(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string out;
  for (const auto& l : lines) out += l + end;
  return out;
}

// The session's checks, as a test assertion that names the step.
#define EXPECT_SOUND(session, step)                \
  do {                                             \
    std::string problem_ = (session).Check();      \
    EXPECT_EQ(problem_, "") << "after " << (step); \
  } while (0)

// A page row without its trailing spaces.
inline std::string Trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

}  // namespace hostile
