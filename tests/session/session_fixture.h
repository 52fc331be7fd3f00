// SPDX-License-Identifier: MIT
#pragma once
// A help session over a help file written for the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "session/help_session.h"

namespace sessiontest {

// Topics as name and lines; ◄ and ► are written as \x11 and \x10.
struct TopicText {
  std::string name;
  std::vector<std::string> lines;
};

inline std::string HelpBytes(const std::vector<TopicText>& topics) {
  std::string out;
  for (const TopicText& t : topics) {
    out += ".TOPIC:\r\n" + t.name + "\r\n";
    for (const std::string& l : t.lines) out += l + "\r\n";
  }
  return out;
}

class SessionTest : public ::testing::Test {
 protected:
  void Open(const std::vector<TopicText>& topics) {
    path_ = dir_.Write("HELP.TXT", HelpBytes(topics));
    ASSERT_EQ(session_.Open(path_, path_), helpfile::HelpFile::Status::kOk);
  }
  std::vector<std::string> History() const {
    std::vector<std::string> names;
    for (int k = 1; k <= session_.HistoryCount(); ++k) names.push_back(session_.History(k));
    return names;
  }

  testutil::TempDir dir_;
  std::string path_;
  engine::HelpSession session_;
};

}  // namespace sessiontest
