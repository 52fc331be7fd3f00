// SPDX-License-Identifier: MIT
#pragma once
// How many lines of a text have each length, so that the longest is known after an edit without
// a pass over every line: short lengths are counted by index, long ones (rare, and a vector of
// them would be as large as the longest line) in a map.

#include <cstddef>
#include <map>
#include <vector>

namespace ui {

class LineLengths {
 public:
  void Clear();
  void Add(int length) {
    // Inline for the common case, as a shared text of millions of lines adds each of them.
    if (static_cast<unsigned>(length) < shortCount_.size()) {
      ++shortCount_[static_cast<std::size_t>(length)];
      if (length > longest_) longest_ = length;
      return;
    }
    AddNew(length);
  }
  void Remove(int length);  // a length added before
  // The longest length added and not removed; 0 when there is none.
  int Longest() const { return longest_; }

 private:
  void AddNew(int length);                 // a long length, or a short one longer than any counted so far
  static constexpr int kShortLine = 4096;  // lengths below it are counted in the vector
  // Counts of the short lengths, grown to the longest short one seen: a text of short lines
  // (an edited run of a few lines among many) keeps a small table.
  std::vector<int> shortCount_;
  std::map<int, int> longCount_;
  int longest_ = 0;
};

}  // namespace ui
