// SPDX-License-Identifier: MIT
#pragma once
// Text from outside (file names, arguments, environment values) made safe to print to a
// terminal: a control character in it would otherwise act on the terminal (an ESC sequence can
// retitle the window, clear the screen or move the cursor) instead of being read.

#include <string>
#include <string_view>

namespace platform {

// `text` with every control character written as a visible escape: ESC as "\e", tab, line feed
// and carriage return as "\t", "\n", "\r", any other C0 byte and DEL as "\xHH", and a C1 control
// (U+0080..U+009F in UTF-8) as "\uHHHH". Everything else, other UTF-8 included, is unchanged.
std::string VisibleControls(std::string_view text);

}  // namespace platform
