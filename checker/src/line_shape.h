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

  // `exact`: the width and the column past the page are wanted; otherwise only whether the
  // line is wider than the page (WideAt() is then 1 or 0, Width() a bound), for a line that
  // comes in one piece.
  void StartLine(bool exact = true) {
    width_ = 0;
    wideAt_ = 0;
    exact_ = exact || utf8_;
  }
  // What a piece holds, seen on the way: the line's other readers skip a piece without their bytes.
  struct Seen {
    bool Markers = true;  // a link marker
    bool High = true;     // a byte above 127
  };
  // The next bytes of the line, the first at the 1-based byte `column`.
  Seen Feed(std::string_view text, std::int64_t column, ControlByteEvents& events);

  // A whole line of code page 437 text, measured as StartLine(exact) and Feed measure it, from
  // its TABs counted by the caller, who also tells its control bytes.
  void Measure(std::string_view text, std::int64_t tabs, bool exact);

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
  // The width of a whole line without its columns; the control bytes told to `events`.
  Seen FeedWhole(std::string_view text, std::int64_t column, ControlByteEvents& events);
  // Whether a whole line of `tabs` TABs is wider than the page, measured only when its bytes
  // leave it in doubt.
  void Bound(std::string_view text, std::int64_t column, std::int64_t tabs);
  // `events` null: the control bytes are not told (they were).
  Seen FeedExact(std::string_view text, std::int64_t column, ControlByteEvents* events);
  void Low(unsigned char byte, std::int64_t at, ControlByteEvents& events);

  std::int64_t page_;
  bool controls_;
  bool utf8_;
  bool exact_ = true;
  std::int64_t width_ = 0;
  std::int64_t wideAt_ = 0;
};

}  // namespace checker
