// SPDX-License-Identifier: MIT
#pragma once
// Which topics the links of a help file lead to, a list a topic, and the walk that finds the
// topics reached from where the reader starts.

#include <algorithm>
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
    // A topic of very many links to few topics keeps its list short as it goes.
    if (targets_.size() - firstTarget_[recorded_] > 2 * std::max<std::size_t>(dedupedSize_, 1024)) DedupeTargets();
  }
  void Close() { RecordUpTo(topicCount_ + 1); }

  // Marks kReached in `flags` for every topic reached from `starts`, on up to `threads` threads
  // (kWalked marks those whose links were followed). From the starts a level at a time, the
  // topics one link further than the last level, while the levels are narrow; then sweeps over
  // the topics in file order, each following the links of every topic reached and not yet
  // followed: the lists are read front to back rather than fetched one by one, and a link to a
  // later topic is followed in the same sweep. Once the sweeps follow few, the topics left go
  // by levels again.
  void Reach(const std::vector<std::int32_t>& starts, helpfile::MappedArray<std::uint8_t>& flags,
             unsigned threads) const;

 private:
  // Follows the links of topics [first, last) that are reached and not followed yet; counts
  // the topics followed and those newly reached.
  void Sweep(std::size_t first, std::size_t last, helpfile::MappedArray<std::uint8_t>& flags, std::int64_t& followed,
             std::int64_t& marked) const;
  // The level-by-level walk from queue[begin..], whose topics are reached, their links not
  // followed; the topics reached are added to `queue`, which has room for every topic. Stops
  // before a level of `widest` topics or more; returns where the levels not walked begin.
  std::size_t Levels(std::vector<std::int32_t>& queue, std::size_t begin, helpfile::MappedArray<std::uint8_t>& flags,
                     unsigned threads, std::size_t widest) const;
  // Marks the targets of topics from[0..count) not marked yet and adds them to `marked`; with
  // `shared`, while other threads mark too.
  void Walk(const std::int32_t* from, std::size_t count, helpfile::MappedArray<std::uint8_t>& flags,
            std::vector<std::int32_t>& marked, bool shared) const;

  // Closes the target lists of the topics before `k`: links come in topic order.
  void RecordUpTo(std::int64_t k) {
    while (recorded_ < k) {
      // A repeat among a topic's few links costs less to keep than to find.
      if (recorded_ > 0 && targets_.size() - firstTarget_[static_cast<std::size_t>(recorded_)] > 64) DedupeTargets();
      firstTarget_[static_cast<std::size_t>(++recorded_)] = targets_.size();
      dedupedSize_ = 0;
    }
  }
  // Each target once in the list of the topic being recorded.
  void DedupeTargets();

  std::int32_t topicCount_;
  std::int64_t recorded_ = 0;                         // firstTarget_ is set for the topics up to this one
  std::size_t dedupedSize_ = 0;                       // of its list, when it was last deduplicated
  helpfile::MappedArray<std::uint64_t> firstTarget_;  // topic k's targets are targets_[first..next first)
  helpfile::MappedArray<std::int32_t> targets_;
};

}  // namespace checker
