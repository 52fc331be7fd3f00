// SPDX-License-Identifier: MIT
#pragma once
// Lines held elsewhere that a text box shows without copying them (TextBox::ShareText): one
// block of bytes in which every line is followed by one CR and no line holds a CR or an LF, and
// where each line starts. As text, the block is the lines joined by CR with a CR after the last.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ui {

struct SharedLines {
  std::shared_ptr<const void> owner;      // keeps `bytes` and `starts` as they are while shared
  std::string_view bytes;                 // every line followed by its CR
  const std::uint64_t* starts = nullptr;  // lines + 1 entries: starts[0] = 0, ..., starts[lines] = bytes.size()
  std::size_t lines = 0;
};

}  // namespace ui
