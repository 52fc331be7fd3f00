// SPDX-License-Identifier: MIT
// The byte scans, for each instruction set this processor runs, against a plain byte-by-byte
// reading of the same rules.

#include "helpfile/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "helpfile/format.h"
#include "index_check.h"
#include "platform/cpu_features.h"

namespace helpfile_test {
namespace {

using helpfile::scan::BodyScan;
using platform::Isa;

// Runs the fast scans over seeded random text and compares each answer with a simple loop written
// here. RandomText supplies the bytes and ScanByBytes the expected body scan, while RunningSets
// picks the variants to try wherever a scan takes an instruction set. The seeds are fixed, so a
// failing round comes back on the next run of the same build, and SCOPED_TRACE prints its input.
std::vector<Isa> RunningSets() {
  std::vector<Isa> sets;
  for (Isa isa : {Isa::kBaseline, Isa::kAvx2}) {
    if (platform::Runs(isa)) sets.push_back(isa);
  }
  return sets;
}

std::string IsaName(Isa isa) { return isa == Isa::kAvx2 ? "AVX2" : "baseline"; }

// Mostly text, with line ends of every kind, dots, link markers and now and then a byte 26, and
// now and then long plain runs, where the vector loops go fastest.
std::string RandomText(std::mt19937& rng) {
  // Each character is drawn on its own, so CR LF pairs, lone CRs, lone LFs and LF CR all turn up.
  const std::string alphabet = "abc  \t\r\n\r\n...\x11\x10\x7f\xe9";
  std::string bytes(1 + rng() % 700, 'x');
  for (char& c : bytes) c = alphabet[rng() % alphabet.size()];
  if (rng() % 5 == 0) bytes[rng() % bytes.size()] = helpfile::kEndOfFile;
  if (rng() % 3 == 0) {
    std::size_t at = rng() % bytes.size();
    // A replaced length of 0 makes this an insertion: nothing is overwritten, and the text can
    // grow from 700 to 1264 bytes.
    bytes.replace(at, 0, std::string(64 + rng() % 300, 'w') + "\r\n" + std::string(rng() % 200, 'z'));
  }
  return bytes;
}

// A stop leaves the pointer on the dot or end-of-file byte, not past it. From a line start,
// "a\r\n.b" stops at offset 3 with one line end counted and the line-start flag set.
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
      // The CR has already counted for its pair, so "\r\n\n" gives 2: one for the CR, none for its
      // LF, one for the second LF.
      if (!afterCr) ++ends;
      afterCr = false;
      lineStart = true;
    } else {
      afterCr = lineStart = false;
    }
  }
  // Only here can afterCr be true: the last byte was a CR, and an LF belonging to it may lie
  // beyond end.
  return {end, ends, lineStart, afterCr};
}

TEST(BodyScan, EveryInstructionSetAgreesWithAByteByByteReading) {
  std::mt19937 rng(99);
  for (int round = 0; round < 4000; ++round) {
    const std::string bytes = RandomText(rng);
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    std::size_t from = rng() % bytes.size();
    const char* p = begin + from;
    // The flag must say what the byte before p says, when there is one; a CR before p is the
    // caller's to pass over with its LF, so it is not a place to start.
    bool atLineStart = from == 0 ? rng() % 2 == 0 : (p[-1] == '\r' || p[-1] == '\n');
    if (from > 0 && p[-1] == '\r') continue;
    BodyScan want = ScanByBytes(p, end, atLineStart);
    for (Isa isa : RunningSets()) {
      BodyScan got = helpfile::scan::ScanBodyOn(isa, p, end, atLineStart);
      SCOPED_TRACE(IsaName(isa) + ", from " + std::to_string(from) + " of \"" + Escaped(bytes, 2000) + "\"");
      // Offsets print as numbers on failure, where char pointers would print as text.
      ASSERT_EQ(got.stop - begin, want.stop - begin);
      ASSERT_EQ(got.lineEnds, want.lineEnds);
      ASSERT_EQ(got.atLineStart, want.atLineStart);
      ASSERT_EQ(got.afterCr, want.afterCr);
    }
  }
}

TEST(BodyScan, LineEndsNearBlockSizesOfTheVectorLoop) {
  // A body of plain lines long enough for the vector loop to count many chunks.
  std::string line = std::string(61, 'q') + "\r\n";
  std::string bytes;
  // Each line is 63 bytes, so its CR LF falls one byte earlier in each following 64-byte block and
  // also straddles block borders.
  for (int k = 0; k < 1000; ++k) bytes += line;
  bytes += ".TOPIC:";
  for (Isa isa : RunningSets()) {
    SCOPED_TRACE(IsaName(isa));
    BodyScan got = helpfile::scan::ScanBodyOn(isa, bytes.data(), bytes.data() + bytes.size(), true);
    // The 7 bytes taken off are ".TOPIC:", whose dot at a line start ends the scan at offset
    // 63000.
    EXPECT_EQ(got.stop - bytes.data(), static_cast<std::ptrdiff_t>(bytes.size() - 7));
    EXPECT_EQ(got.lineEnds, 1000);
    EXPECT_TRUE(got.atLineStart);
  }
}

TEST(ByteScan, LineEndsAndRunsAgreeWithAByteByByteReading) {
  std::mt19937 rng(7);
  for (int round = 0; round < 4000; ++round) {
    const std::string bytes = RandomText(rng);
    const std::size_t from = rng() % bytes.size();
    const char* p = bytes.data() + from;
    const char* end = bytes.data() + bytes.size();
    SCOPED_TRACE("from " + std::to_string(from) + " of \"" + Escaped(bytes, 2000) + "\"");

    std::int64_t ends = 0;
    // Here a pair counts at its LF and a CR counts only without one, so "\r\n\r" gives 2. Testing
    // q + 1 == end first keeps q[1] inside the range.
    for (const char* q = p; q < end; ++q) ends += *q == '\n' || (*q == '\r' && (q + 1 == end || q[1] != '\n')) ? 1 : 0;
    for (Isa isa : RunningSets()) ASSERT_EQ(helpfile::CountLineEndsOn(isa, p, end), ends) << IsaName(isa);

    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n' && *lineEnd != helpfile::kEndOfFile) ++lineEnd;
    ASSERT_EQ(helpfile::FindLineEnd(p, end) - p, lineEnd - p);

    for (const bool mapped : {false, true}) {
      const helpfile::scan::PrintableCopier copy =
          mapped ? helpfile::scan::PrintableCopier('<', '>') : helpfile::scan::PrintableCopier();
      std::string want;
      for (const char* q = p; q < end; ++q) {
        if (mapped && (*q == helpfile::kLinkStart || *q == helpfile::kLinkEnd)) {
          want += *q == helpfile::kLinkStart ? '<' : '>';
        } else if (*q >= 32 && *q <= 126) {
          want += *q;
        } else {
          // Bytes from 128 up end the run whether char is signed or not: they are either negative
          // or above 126.
          break;
        }
      }
      std::string out(bytes.size() + 16, '\0');
      const std::size_t n = copy(p, static_cast<std::size_t>(end - p), out.data());
      // Only the first n bytes are compared, so whatever lies after them in out has no effect.
      ASSERT_EQ(out.substr(0, n), want) << (mapped ? "markers mapped" : "markers stop");
    }
  }
}

TEST(ByteScan, EdgesAreFoundWhereBothBytesAgree) {
  std::mt19937 rng(11);
  // Both sets hold four bytes, so shorter ones repeat a member, which changes no match.
  const helpfile::scan::EdgeBytes edges{{'a', 'A', 'b', 'b'}, {'c', 'C', 'C', 'C'}};
  auto in = [](char c, const std::uint8_t(&set)[4]) {
    for (std::uint8_t b : set)
      if (static_cast<std::uint8_t>(c) == b) return true;
    return false;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(1 + rng() % 300, 'x');
    for (char& c : bytes) c = "aAbcCx"[rng() % 6];
    const std::size_t gap = rng() % 5;
    // With no more than gap bytes there is no room for a pair, and lastStart would point before
    // the buffer.
    if (bytes.size() <= gap) continue;
    const char* lastStart = bytes.data() + bytes.size() - 1 - gap;
    // Every place in order, up to the one `found` takes.
    const std::size_t take = rng() % 4;
    std::vector<std::ptrdiff_t> want;
    const char* wantAt = nullptr;
    for (const char* q = bytes.data(); q <= lastStart && wantAt == nullptr; ++q) {
      if (!in(*q, edges.first) || !in(q[gap], edges.last)) continue;
      want.push_back(q - bytes.data());
      if (want.size() == take + 1) wantAt = q;
    }
    std::vector<std::ptrdiff_t> seen;
    // The callback declines the first take places and accepts the next: with take 2, the third
    // place is returned. If there are fewer places, null is expected.
    const char* at = helpfile::scan::FindEdges(bytes.data(), lastStart, gap, edges, [&](const char* q) {
      seen.push_back(q - bytes.data());
      return seen.size() == take + 1;
    });
    SCOPED_TRACE("gap " + std::to_string(gap) + " in \"" + bytes + "\"");
    ASSERT_EQ(seen, want);
    ASSERT_EQ(at, wantAt);
  }
}

}  // namespace
}  // namespace helpfile_test
