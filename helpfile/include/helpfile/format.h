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

// Byte 26 (Ctrl+Z) ends the file as in a DOS text file: nothing after it is read, not even the
// rest of its line.
inline constexpr char kEndOfFile = '\x1a';

// Line ends: CR, CR LF (one line end) or a lone LF.
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kLineFeed = '\n';

// A TAB advances to the next column that is a multiple of this.
inline constexpr std::size_t kTabStop = 4;

}  // namespace helpfile
