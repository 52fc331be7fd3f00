// SPDX-License-Identifier: MIT
#pragma once
// One topic's lines as a page shows them (tabs expanded), held in one block of bytes instead of
// a string a line: every line followed by one CR, and for each line the offset where it starts
// (8 bytes a line). A topic of millions of lines then costs its bytes and its offsets, with no
// allocation per line, and the lines joined by CR, as Copy hands them on, are the block itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "charset/encoding.h"
#include "helpfile/topic_index.h"

namespace helpfile {

// A line of a UTF-8 file as a topic holds it: its marker characters folded into the marker bytes
// (helpfile/format.h) and its tabs expanded by cells. The view is of `line` itself, or of
// `folded` or `expanded`, which keep their memory from line to line.
std::string_view ShapeUtf8Line(std::string_view line, std::string& folded, std::string& expanded);

class TopicText {
 public:
  TopicText() { starts_.push_back(0); }

  // Lines 0..LineCount() - 1.
  std::size_t LineCount() const { return starts_.size() - 1; }
  std::string_view Line(std::size_t k) const {
    return {bytes_.data() + starts_[k], static_cast<std::size_t>(starts_[k + 1] - starts_[k] - 1)};
  }
  // Every line, each followed by one CR (character 13). No line holds a CR or an LF: the line
  // splitter ends a line at either.
  std::string_view Joined() const { return {bytes_.data(), bytes_.size()}; }
  // LineCount() + 1 offsets into Joined(): where each line starts, then its size.
  const std::uint64_t* LineStarts() const { return starts_.data(); }
  // The length of the longest line, in cells as the page shows it (for code page 437 text its
  // bytes); at most 2^31 - 1.
  std::int32_t MaxLineLen() const { return maxLineLen_; }
  // Heap bytes held.
  std::size_t MemoryBytes() const { return bytes_.capacity() + starts_.capacity() * sizeof(std::uint64_t); }

  // The encoding of the lines appended from now on (code page 437 until set). In a UTF-8 text the
  // link markers U+25C4 and U+25BA become the marker bytes (FoldUtf8LinkMarkers) and tabs run to
  // stops counted in cells (charset/cells.h).
  void SetEncoding(charset::Encoding encoding) { encoding_ = encoding; }
  charset::Encoding Encoding() const { return encoding_; }

  // Appends one line as the file holds it (without its line end): its tabs are expanded
  // (helpfile/text_rules.h). May throw std::bad_alloc; the text is unchanged then.
  void AppendLine(std::string_view line);
  // Appends `count` empty lines.
  void AppendEmptyLines(std::size_t count);
  // Room for `bytes` more bytes and `lines` more lines, so that a reader that knows the size
  // grows the blocks once.
  void Reserve(std::size_t bytes, std::size_t lines);
  // For a reader that writes the block itself (several threads at once): replaces the text by
  // `bytes` bytes and `lines` lines left unwritten. The reader writes every byte, and starts[1..
  // lines] (starts[0] is 0): where each line ends plus one, its CR included. Then SetMaxLineLen.
  struct Fill {
    char* bytes;
    std::uint64_t* starts;
  };
  Fill ResizeForFill(std::size_t bytes, std::size_t lines);
  void SetMaxLineLen(std::int32_t length) { maxLineLen_ = length; }
  // Gives back the room reserved beyond what is held.
  void ShrinkToFit();
  void Clear();

 private:
  PodArray<char> bytes_;
  PodArray<std::uint64_t> starts_;  // LineCount() + 1 entries: where each line starts, then the end
  std::int32_t maxLineLen_ = 0;
  charset::Encoding encoding_ = charset::Encoding::kCp437;
  std::string expanded_;
  std::string
      folded_;  // a UTF-8 line with its link markers folded  // a line with tabs, expanded before it is appended
};

}  // namespace helpfile
