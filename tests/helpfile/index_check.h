// SPDX-License-Identifier: MIT
#pragma once
// Shared checks: what an index built from a file must hold, topic by topic.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/help_file.h"
#include "helpfile/topic_index.h"

namespace helpfile_test {

struct ExpectedTopic {
  std::string Name;
  std::vector<std::string> Lines;  // as ReadTopic returns them (tabs expanded)
};

// The bytes of a fixture, readable in a failure message: control bytes as \r, \n, \xNN.
inline std::string Escaped(std::string_view bytes, std::size_t limit = 400) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c < 32 || c >= 127) {
      static const char* digits = "0123456789ABCDEF";
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 15];
    } else
      out += static_cast<char>(c);
  }
  if (bytes.size() > limit) out += "... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

// Checks the names and line counts of `index`, and that ReadTopic at each topic's FilePos gives
// exactly its lines.
inline void ExpectIndexHolds(helpfile::HelpFile& file, const helpfile::TopicIndex& index,
                             std::int32_t linesBeforeFirstMarker, const std::vector<ExpectedTopic>& topics) {
  ASSERT_EQ(index.Topics.size(), topics.size() + 1);
  ASSERT_EQ(index.TopicNames.size(), topics.size() + 1);
  EXPECT_EQ(index.Topics[0].FilePos, 0);
  EXPECT_EQ(index.Topics[0].LineCount, linesBeforeFirstMarker);
  EXPECT_EQ(index.TopicNames[0], "");
  for (std::size_t k = 1; k <= topics.size(); ++k) {
    const ExpectedTopic& want = topics[k - 1];
    SCOPED_TRACE("topic " + std::to_string(k) + " \"" + Escaped(want.Name) + "\"");
    EXPECT_EQ(index.TopicNames[k], want.Name);
    EXPECT_EQ(index.Topics[k].LineCount, static_cast<std::int32_t>(want.Lines.size()));
    std::vector<std::string> lines{"left over"};
    std::int32_t maxLen = -1;
    EXPECT_EQ(file.ReadTopic(index.Topics[k].FilePos, index.Topics[k].LineCount, lines, maxLen),
              helpfile::HelpFile::Status::kOk);
    EXPECT_EQ(lines, want.Lines);
    std::size_t longest = 0;
    for (const std::string& line : want.Lines) longest = std::max(longest, line.size());
    EXPECT_EQ(maxLen, static_cast<std::int32_t>(longest));
  }
}

}  // namespace helpfile_test
