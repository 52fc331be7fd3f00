// SPDX-License-Identifier: MIT
#pragma once
// A topic's line laid out as the viewer lays it out, before it is written as HTML or text: in a
// UTF-8 file the markers ◄ and ► written as characters become the marker bytes (both forms are
// links there); then every TAB advances to the format's next tab stop, counted in bytes in a code
// page 437 file (a byte a cell) and in terminal cells in a UTF-8 file (a wide character two, a
// combining mark none, an invalid byte one, as the page draws them).

#include <string>
#include <string_view>

#include "charset/encoding.h"

namespace exporter {

// Lays out line after line; its buffers keep their memory from one line to the next.
class LineLayout {
 public:
  explicit LineLayout(charset::Encoding encoding) : encoding_(encoding) {}

  // `line` as the file holds it (without its line end), laid out: `line` itself when nothing
  // changes, or else a view valid until the next call.
  std::string_view LayOut(std::string_view line);

 private:
  charset::Encoding encoding_;
  std::string folded_;
  std::string expanded_;
};

}  // namespace exporter
