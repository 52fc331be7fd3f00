// SPDX-License-Identifier: MIT
#pragma once
// The text of a text box and where its displayed lines start, kept so that an edit costs what it
// touches rather than what the whole text holds.
//
// The characters sit in a gap buffer: an edit moves the gap to where it happens (a memmove of the
// characters between) and fills it. Line starts live in one vector; the starts from one index on
// carry a shift not yet written into them, so an edit that adds or removes characters moves only
// that index, by as many lines as lie between it and the edit. A count of lines per length
// (LineLengths) gives the longest line without a pass over all of them.
//
// In a multi-line text CR LF, a bare CR and a bare LF each end a line; a single-line text is one
// line whatever it holds.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/line_lengths.h"

namespace ui {

class TextLines {
 public:
  explicit TextLines(bool multiLine = false) : multiLine_(multiLine) { Assign({}); }

  // Replaces the whole text; the gap goes to its start, where a new text's caret stands.
  void Assign(std::string_view text);
  int Size() const { return size_; }
  char At(int pos) const { return buf_[static_cast<size_t>(pos < gapStart_ ? pos : pos + GapLength())]; }
  std::string Substr(int pos, int len) const;
  bool Equals(std::string_view text) const;
  // The characters before the gap and those after it: the text is the one, then the other.
  std::string_view Head() const { return {buf_.get(), static_cast<size_t>(gapStart_)}; }
  std::string_view Tail() const {
    return {buf_.get() + gapStart_ + GapLength(), static_cast<size_t>(size_ - gapStart_)};
  }
  // Replaces [pos, pos + len) with `with` and brings the line starts and lengths up to date.
  void Replace(int pos, int len, std::string_view with);

  int LineCount() const { return static_cast<int>(starts_.size()); }
  int Start(int line) const {
    auto i = static_cast<size_t>(line);
    return line >= shiftFrom_ ? starts_[i] + shift_ : starts_[i];
  }
  int LineOf(int pos) const;    // the line holding `pos` (a separator belongs to its line)
  int LineEnd(int line) const;  // offset just past the line's characters, before its separator
  int Longest() const { return lengths_.Longest(); }

 private:
  int GapLength() const { return capacity_ - size_; }
  void MoveGap(int pos);
  void Reserve(int extra);  // at least `extra` bytes of gap
  // The first `ch` in [from, to), or `to` when there is none.
  int Find(char ch, int from, int to) const;
  // Appends the line starts found in [from, to) to `out`.
  void ScanLines(int from, int to, std::vector<int>& out) const;
  // Writes the pending shift into the starts before `line`, or takes it out of those from `line`
  // on, so that the shift applies from `line`.
  void SettleShiftAt(int line);
  void CountLine(int line, int add);

  bool multiLine_;
  std::unique_ptr<char[]> buf_;
  int capacity_ = 0, size_ = 0;
  int gapStart_ = 0;         // the gap is [gapStart_, gapStart_ + GapLength()) in buf_
  std::vector<int> starts_;  // the starts from shiftFrom_ on lack shift_
  int shiftFrom_ = 0, shift_ = 0;
  LineLengths lengths_;  // of every line
};

}  // namespace ui
