// SPDX-License-Identifier: MIT
// The body scan under the index, for each instruction set this processor runs, against a plain
// byte-by-byte reading of the same rules.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "help_file_scan.h"
#include "helpfile/format.h"
#include "index_check.h"

namespace helpfile_test {
namespace {

using helpfile::scan::BodyScan;
using helpfile::scan::Isa;

BodyScan ScanByBytes(const char* p, const char* end, bool atLineStart) {
  std::int64_t ends = 0;
  bool afterCr = false;
  bool lineStart = atLineStart;
  for (; p < end; ++p) {
    char c = *p;
    if ((c == '.' && lineStart) || c == helpfile::kEndOfFile) return {p, ends, lineStart, false};
    if (c == '\r') {
      ++ends;
      afterCr = lineStart = true;
    } else if (c == '\n') {
      if (!afterCr) ++ends;
      afterCr = false;
      lineStart = true;
    } else {
      afterCr = lineStart = false;
    }
  }
  return {end, ends, lineStart, afterCr};
}

TEST(BodyScan, EveryInstructionSetAgreesWithAByteByByteReading) {
  std::vector<Isa> sets;
  for (Isa isa : {Isa::kBaseline, Isa::kAvx2}) {
    if (helpfile::scan::Runs(isa)) sets.push_back(isa);
  }
  std::mt19937 rng(99);
  // Mostly text, with line ends of every kind, dots and now and then a byte 26.
  const std::string alphabet = "abc  \t\r\n\r\n...\x11\x10";
  for (int round = 0; round < 4000; ++round) {
    std::string bytes(1 + rng() % 700, 'x');
    for (char& c : bytes) c = alphabet[rng() % alphabet.size()];
    if (rng() % 5 == 0) bytes[rng() % bytes.size()] = helpfile::kEndOfFile;
    if (rng() % 3 == 0) {  // long plain runs, where the vector loops go fastest
      std::size_t at = rng() % bytes.size();
      bytes.replace(at, 0, std::string(64 + rng() % 300, 'w') + "\r\n" + std::string(rng() % 200, 'z'));
    }
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    std::size_t from = rng() % bytes.size();
    const char* p = begin + from;
    // The flag must say what the byte before p says, when there is one; a CR before p is the
    // caller's to pass over with its LF, so it is not a place to start.
    bool atLineStart = from == 0 ? rng() % 2 == 0 : (p[-1] == '\r' || p[-1] == '\n');
    if (from > 0 && p[-1] == '\r') continue;
    BodyScan want = ScanByBytes(p, end, atLineStart);
    for (Isa isa : sets) {
      BodyScan got = helpfile::scan::ScanBodyOn(isa, begin, p, end, atLineStart);
      SCOPED_TRACE("instruction set " + std::to_string(static_cast<int>(isa)) + ", from " + std::to_string(from) +
                   " of \"" + Escaped(bytes, 2000) + "\"");
      ASSERT_EQ(got.Stop - begin, want.Stop - begin);
      ASSERT_EQ(got.LineEnds, want.LineEnds);
      ASSERT_EQ(got.AtLineStart, want.AtLineStart);
      ASSERT_EQ(got.AfterCR, want.AfterCR);
    }
  }
}

TEST(BodyScan, LineEndsNearBlockSizesOfTheVectorLoop) {
  // A body of plain lines long enough for the vector loop to count 127 rounds and more.
  std::string line = std::string(61, 'q') + "\r\n";
  std::string bytes;
  for (int k = 0; k < 1000; ++k) bytes += line;
  bytes += ".TOPIC:";
  for (Isa isa : {Isa::kBaseline, Isa::kAvx2}) {
    if (!helpfile::scan::Runs(isa)) continue;
    SCOPED_TRACE(static_cast<int>(isa));
    BodyScan got = helpfile::scan::ScanBodyOn(isa, bytes.data(), bytes.data(), bytes.data() + bytes.size(), true);
    EXPECT_EQ(got.Stop - bytes.data(), static_cast<std::ptrdiff_t>(bytes.size() - 7));
    EXPECT_EQ(got.LineEnds, 1000);
    EXPECT_TRUE(got.AtLineStart);
  }
}

}  // namespace
}  // namespace helpfile_test
