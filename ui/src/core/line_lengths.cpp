// SPDX-License-Identifier: MIT
#include "ui/line_lengths.h"

#include <algorithm>

namespace ui {

void LineLengths::Clear() {
  shortCount_.clear();
  longCount_.clear();
  longest_ = 0;
}

void LineLengths::AddNew(int length) {
  if (length < kShortLine) {
    auto i = static_cast<std::size_t>(length);
    if (i >= shortCount_.size()) shortCount_.resize(i + 1, 0);
    ++shortCount_[i];
  } else {
    ++longCount_[length];
  }
  longest_ = std::max(longest_, length);
}

void LineLengths::Remove(int length) {
  if (length < kShortLine) {
    --shortCount_[static_cast<std::size_t>(length)];
  } else if (--longCount_[length] == 0) {
    longCount_.erase(length);
  }
  if (length < longest_) return;
  // The longest may have gone: the next one down is the largest length still counted.
  if (!longCount_.empty()) {
    longest_ = longCount_.rbegin()->first;
    return;
  }
  while (!shortCount_.empty() && shortCount_.back() == 0) shortCount_.pop_back();
  longest_ = shortCount_.empty() ? 0 : static_cast<int>(shortCount_.size()) - 1;
}

}  // namespace ui
