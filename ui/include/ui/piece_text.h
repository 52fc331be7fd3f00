// SPDX-License-Identifier: MIT
#pragma once
// The text of a text box, held as pieces: runs of lines shared with their owner (SharedLines),
// read where they lie, and edited runs, each a TextLines of its own. Showing a shared text of
// millions of lines then copies nothing and scans nothing: its line starts are the owner's. An
// edit copies only the lines around it (the same lines TextLines looks at again after an edit)
// into an edited run, or widens the edited run beside them; a later edit there costs what it
// costs in a TextLines.
//
// Every piece starts where a line starts and, but for the last, ends just past a line's
// separator, so no line and no CR LF pair spans two pieces and each piece finds its own lines.
// The text reads as TextLines reads it: CR LF, a bare CR and a bare LF each end a line in a
// multi-line text; a single-line text is one line whatever it holds (and is always copied).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/line_lengths.h"
#include "ui/shared_lines.h"
#include "ui/text_lines.h"

namespace ui {

class PieceText {
 public:
  explicit PieceText(bool multiLine = false);

  // Replaces the whole text by a copy of `text`. A text that does not fit leaves the old one.
  void Assign(std::string_view text);
  // Replaces the whole text by `lines`, shared rather than copied (a single-line text copies
  // them). Throws std::bad_alloc, leaving the old text, for a text beyond the offsets' range.
  void Share(SharedLines lines);

  int Size() const { return size_; }
  char At(int pos) const;
  std::string Substr(int pos, int len) const;
  bool Equals(std::string_view text) const;
  // Replaces [pos, pos + len) with `with` and brings the line starts and lengths up to date.
  void Replace(int pos, int len, std::string_view with);

  int LineCount() const;
  int Start(int line) const;
  int LineOf(int pos) const;    // the line holding `pos` (a separator belongs to its line)
  int LineEnd(int line) const;  // offset just past the line's characters, before its separator
  int Longest() const;

 private:
  struct Piece {
    int pos = 0;     // where it starts in the text
    int line = 0;    // the line that starts there
    int size = 0;    // its characters
    int breaks = 0;  // its line separators: the lines that end in it
    // A shared run is lines [first, first + breaks) of shared_; an edited run holds its own text.
    std::size_t first = 0;
    std::unique_ptr<TextLines> own;
  };

  std::size_t PieceAt(int pos) const;  // the piece holding `pos`; the last one for Size()
  std::size_t PieceOfLine(int line) const;
  // For a shared run: where its line k starts, from the run's start; the line that starts at
  // `local` from it.
  int SharedStart(const Piece& p, std::size_t k) const;
  std::size_t SharedLineAt(const Piece& p, int local) const;
  int SharedLength(std::size_t line) const;
  // Calls `out` with the characters of [pos, pos + len), in order, as views into the pieces.
  template <class Out>
  void Spans(int pos, int len, Out out) const;
  // Makes one edited run cover [from, to), two line starts (or `to` the text's end), taking in
  // the shared lines there and any edited run they touch; returns its index.
  std::size_t OwnRange(int from, int to);
  // Takes out [from, to), whole lines, from the pieces: shared lines are dropped from the runs,
  // edited ones from their run.
  void CutLines(int from, int to);
  // Sets the places of the pieces from index k on from their sizes.
  void Renumber(std::size_t k);

  bool multiLine_;
  std::vector<Piece> pieces_;  // never empty; none is empty but a sole one
  SharedLines shared_;         // what the shared runs read; nothing when there are none
  LineLengths sharedLengths_;  // of the lines in shared runs
  int size_ = 0;
};

}  // namespace ui
