// SPDX-License-Identifier: MIT
#pragma once
// The bytes that give a help file its shape. Everything that reads or checks help files takes
// them from here.

#include <cstddef>
#include <string_view>

namespace helpfile {

// A marker line: this from the first column, then nothing but spaces, case-sensitive. The line
// after it names the topic; the topic's body starts on the line after that.
inline constexpr std::string_view kTopicMarker = ".TOPIC:";

// A link in a topic line: kLinkStart (◄), the name of the topic it leads to, kLinkEnd (►).
inline constexpr char kLinkStart = '\x11';
inline constexpr char kLinkEnd = '\x10';
// In a UTF-8 file the markers may also be written as the characters themselves, U+25C4 and
// U+25BA. Readers turn them into the bytes above as a line is read, so that everything after
// (the link walk, the checker, the exporter) knows one form.
inline constexpr std::string_view kLinkStartUtf8 = "\xE2\x97\x84";
inline constexpr std::string_view kLinkEndUtf8 = "\xE2\x96\xBA";

// Replaces, in `line` of a UTF-8 file, each U+25C4 by kLinkStart and each U+25BA by kLinkEnd;
// returns the new length (never longer). Both characters start with the byte 0xE2, which no
// ASCII byte or line end shares, so this is a byte search.
inline std::size_t FoldUtf8LinkMarkers(char* line, std::size_t size) {
  std::size_t out = 0;
  for (std::size_t in = 0; in < size;) {
    if (line[in] == '\xE2' && in + 2 < size) {
      const std::string_view three(line + in, 3);
      if (three == kLinkStartUtf8 || three == kLinkEndUtf8) {
        line[out++] = three == kLinkStartUtf8 ? kLinkStart : kLinkEnd;
        in += 3;
        continue;
      }
    }
    line[out++] = line[in++];
  }
  return out;
}

// Byte 26 (Ctrl+Z) ends the file as in a DOS text file: nothing after it is read, not even the
// rest of its line.
inline constexpr char kEndOfFile = '\x1a';

// Line ends: CR, CR LF (one line end) or a lone LF.
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kLineFeed = '\n';

// A TAB advances to the next column that is a multiple of this.
inline constexpr std::size_t kTabStop = 4;

}  // namespace helpfile
