// SPDX-License-Identifier: MIT
#pragma once
// The byte loops under HelpFile: finding line ends and the lines that may be topic markers
// without looking at each byte in turn.

#include <cstdint>

#include "helpfile/format.h"

namespace helpfile::scan {

// The first byte of a marker line: the only lines the scan looks at more closely begin with it.
constexpr char kMarkerStart = kTopicMarker.front();

struct BodyScan {
  const char* Stop;       // a '.' that begins a line, a byte 26, or the end of the range
  std::int64_t LineEnds;  // line ends passed before Stop (a CR LF is one)
  bool AtLineStart;       // Stop begins a line
  bool AfterCR;           // Stop == end and the last byte was a CR: an LF next is its partner
};

// Scans [p, end) of topic body text, counting line ends, up to the first '.' that begins a
// line (the only place a marker can start) or the first byte 26. `atLineStart`: p begins a
// line. The byte before p is taken not to be a CR; a CR LF split at p is the caller's to join.
// `begin` <= p is where readable memory starts: when p > begin, p[-1] is the byte before p.
BodyScan ScanBody(const char* begin, const char* p, const char* end, bool atLineStart);

// The instruction sets ScanBody has loops for; it takes the best the processor has. Tests run
// each of them on the same bytes.
enum class Isa { kBaseline, kAvx2 };
bool Runs(Isa isa);
BodyScan ScanBodyOn(Isa isa, const char* begin, const char* p, const char* end, bool atLineStart);

}  // namespace helpfile::scan
