// SPDX-License-Identifier: MIT
#pragma once
// How much text a terminal's clipboard takes through one OSC 52 sequence. A sequence over its
// limit is dropped whole by the terminal, without a word (tmux and xterm keep about 1 MB of one
// sequence; kitty takes more), so the layer sends none that is larger and tells the user.

#include <cstddef>
#include <string_view>

#include "charset/encoding.h"

namespace ui {

// The largest base64 payload sent in one OSC 52 sequence: 1 MiB, what tmux and xterm accept.
inline constexpr std::size_t kClipboardPayloadMax = std::size_t{1} << 20;

// The size of the base64 payload that puts `text` on a terminal's clipboard: its UTF-8 form
// (ui::AppendAsUtf8 of ui/text_layout.h; each CR LF, CR or LF one "\n") base64-encoded.
// Counted, not built.
std::size_t ClipboardPayloadSize(std::string_view text, charset::Encoding encoding = charset::Encoding::kCp437);

}  // namespace ui
