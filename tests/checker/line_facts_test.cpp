// SPDX-License-Identifier: MIT
// The search for line ends that gathers each line's facts, for each instruction set this
// processor runs, against a plain byte-by-byte reading of the same rules.

#include "checker/line_facts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "helpfile/format.h"

namespace {

using checker::LineFacts;
using checker::LineFactsFinder;

struct Expected {
  std::size_t End = 0;  // offset of the line end (or of the end of the bytes)
  std::int64_t Tabs = 0;
  std::int64_t Controls = 0;
  std::size_t FirstControl = 0;
  bool High = false;
  std::vector<std::size_t> Markers;
};

Expected ReadByBytes(const std::string& bytes, std::size_t from) {
  Expected e;
  std::size_t i = from;
  for (; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r' || b == '\n' || b == static_cast<unsigned char>(helpfile::kEndOfFile)) break;
    if (b >= 0x80) e.High = true;
    if (b == '\t') ++e.Tabs;
    if (b == static_cast<unsigned char>(helpfile::kLinkStart) || b == static_cast<unsigned char>(helpfile::kLinkEnd)) {
      e.Markers.push_back(i - from);
    } else if (b < 32 && b != '\t') {
      if (e.Controls++ == 0) e.FirstControl = i - from;
    }
  }
  e.End = i;
  return e;
}

TEST(LineFacts, EveryInstructionSetAgreesWithAByteByByteReading) {
  std::vector<LineFactsFinder::Isa> sets;
  for (auto isa : {LineFactsFinder::Isa::kBaseline, LineFactsFinder::Isa::kAvx2}) {
    if (LineFactsFinder::Runs(isa)) sets.push_back(isa);
  }
  std::mt19937 rng(7);
  // Text with TABs, link markers, control bytes, bytes above 127 and every line end.
  const std::string alphabet = std::string("abcdefgh    \t\t\r\n\r\n\x11\x10\x11\x10\x01\x1b\x7f\x80\xe9\xff") +
                               std::string(1, helpfile::kEndOfFile) + std::string(1, '\0');
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(rng() % 400, 'x');
    for (char& c : bytes) c = alphabet[rng() % alphabet.size()];
    if (rng() % 3 == 0 && !bytes.empty()) {
      // Long lines, some with more markers than a line keeps the places of.
      const std::string run = rng() % 2 == 0 ? std::string(40 + rng() % 200, 'w') : std::string(70, '\x11');
      bytes.insert(rng() % bytes.size(), run);
    }
    for (auto isa : sets) {
      SCOPED_TRACE("round " + std::to_string(round) + (isa == LineFactsFinder::Isa::kAvx2 ? ", AVX2" : ", baseline"));
      LineFacts facts;
      LineFactsFinder find(facts, isa);
      // Line by line, as the line splitter asks: from just after each line end.
      for (std::size_t from = 0; from < bytes.size();) {
        const Expected e = ReadByBytes(bytes, from);
        const char* q = find(bytes.data() + from, bytes.data() + bytes.size());
        ASSERT_EQ(static_cast<std::size_t>(q - bytes.data()), e.End) << "from " << from;
        EXPECT_EQ(facts.Of.data(), bytes.data() + from);
        EXPECT_EQ(facts.Of.size(), e.End - from);
        EXPECT_EQ(facts.Tabs, e.Tabs) << "from " << from;
        EXPECT_EQ(facts.High, e.High) << "from " << from;
        EXPECT_EQ(facts.Controls, e.Controls) << "from " << from;
        if (e.Controls > 0) {
          EXPECT_EQ(facts.FirstControl, e.FirstControl) << "from " << from;
        }
        ASSERT_EQ(facts.Markers, e.Markers.size()) << "from " << from;
        for (std::size_t k = 0; k < e.Markers.size() && k < LineFacts::kMostMarkers; ++k) {
          EXPECT_EQ(facts.MarkerAt[k], e.Markers[k]) << "from " << from << ", marker " << k;
        }
        from = e.End + 1;
      }
    }
  }
}

}  // namespace
