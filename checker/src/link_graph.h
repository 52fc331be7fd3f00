// SPDX-License-Identifier: MIT
#pragma once
// Which topics the links of a help file lead to, a list a topic, and the walk that finds the
// topics reached from where the reader starts.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "helpfile/mapped_array.h"

namespace checker {

class LinkGraph {
 public:
  LinkGraph(std::int32_t topics, std::int64_t fileSize);

  // Topic `from` links to topic `to`; `from` never goes down from call to call.
  void Record(std::int64_t from, std::int32_t to) {
    RecordUpTo(from);
    targets_.push_back(to);
  }
  void Close() { RecordUpTo(topicCount_ + 1); }

  // Marks kReached in `flags` for every topic reached from `starts`.
  void Reach(const std::vector<std::int32_t>& starts, helpfile::MappedArray<std::uint8_t>& flags) const;

 private:
  // Closes the target lists of the topics before `k`: links come in topic order.
  void RecordUpTo(std::int64_t k) {
    while (recorded_ < k) firstTarget_[static_cast<std::size_t>(++recorded_)] = targets_.size();
  }

  std::int32_t topicCount_;
  std::int64_t recorded_ = 0;                         // firstTarget_ is set for the topics up to this one
  helpfile::MappedArray<std::uint64_t> firstTarget_;  // topic k's targets are targets_[first..next first)
  helpfile::MappedArray<std::int32_t> targets_;
};

}  // namespace checker
