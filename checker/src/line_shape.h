// SPDX-License-Identifier: MIT
#pragma once
// How wide a line is on the page (its TABs expanded as the viewers expand them) and which of its
// bytes are control bytes without a meaning in a help file: every byte below 32 but TAB and the
// two link markers (CR, LF and byte 26 never reach a line). The line is fed in pieces.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace checker {

class ControlByteEvents {
 public:
  // A control byte at the 1-based byte `column` of the line.
  virtual void OnControlByte(std::int64_t column, unsigned char byte) = 0;

 protected:
  ~ControlByteEvents() = default;
};

class LineShape {
 public:
  // `pageWidth`: the columns a page shows; `controls`: whether control bytes are looked for;
  // `utf8`: the text is UTF-8, whose characters take the terminal cells charset::unicode says.
  LineShape(std::int64_t pageWidth, bool controls, bool utf8 = false)
      : page_(pageWidth), controls_(controls), utf8_(utf8) {}

  void StartLine() {
    width_ = 0;
    wideAt_ = 0;
  }
  // What a piece holds, seen on the way: the line's other readers skip a piece without their bytes.
  struct Seen {
    bool markers = true;  // a link marker
    bool high = true;     // a byte above 127
  };
  // The next bytes of the line, the first at the 1-based byte `column`.
  Seen Feed(std::string_view text, std::int64_t column, ControlByteEvents& events);

  // The line's width so far, in page columns.
  std::int64_t Width() const { return width_; }
  // The byte column of the first byte (in UTF-8: of the first character) that lands past the
  // page's width; 0 while it fits.
  std::int64_t WideAt() const { return wideAt_; }

 private:
  void Plain(std::int64_t bytes, std::int64_t column) {
    if (wideAt_ == 0 && width_ + bytes > page_) wideAt_ = column + (page_ - width_);
    width_ += bytes;
  }

  void FeedUtf8(std::string_view text, std::int64_t column, ControlByteEvents& events);
  Seen FeedBytes(std::string_view text, std::int64_t column, ControlByteEvents& events);
  void Low(unsigned char byte, std::int64_t at, ControlByteEvents& events);

  std::int64_t page_;
  bool controls_;
  bool utf8_;
  std::int64_t width_ = 0;
  std::int64_t wideAt_ = 0;
};

}  // namespace checker
