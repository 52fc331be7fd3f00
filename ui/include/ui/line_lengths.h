// SPDX-License-Identifier: MIT
#pragma once
// How many lines of a text have each length, so that the longest is known after an edit without
// a pass over every line: short lengths are counted by index, long ones (rare, and a vector of
// them would be as large as the longest line) in a map.

#include <map>
#include <vector>

namespace ui {

class LineLengths {
 public:
  void Clear();
  void Add(int length);
  void Remove(int length);  // a length added before
  // The longest length added and not removed; 0 when there is none.
  int Longest() const { return longest_; }

 private:
  static constexpr int kShortLine = 4096;  // lengths below it are counted in the vector
  // Counts of the short lengths, grown to the longest short one seen: a text of short lines
  // (an edited run of a few lines among many) keeps a small table.
  std::vector<int> shortCount_;
  std::map<int, int> longCount_;
  int longest_ = 0;
};

}  // namespace ui
