// SPDX-License-Identifier: MIT
#include "link_graph.h"

#include <algorithm>

#include "line_checker.h"

namespace checker {

LinkGraph::LinkGraph(std::int32_t topics, std::int64_t fileSize) : topicCount_(topics) {
  firstTarget_.Assign(static_cast<std::size_t>(topics) + 2);
  // A link of its own takes at least three bytes of the file: ◄, a letter, ►, which bounds
  // the list; but real files hold far fewer links than that, and address space reserved for
  // the bound (930 MB for a 700 MB file) makes the checker fail under a memory limit the
  // viewer runs in. So the list starts at a step of the bound and doubles as it fills.
  constexpr std::size_t kFirstTargets = std::size_t{1} << 20;
  targets_.Reserve(std::min(static_cast<std::size_t>(fileSize / 3) + 1, kFirstTargets));
}

void LinkGraph::Reach(const std::vector<std::int32_t>& starts, helpfile::MappedArray<std::uint8_t>& flags) const {
  std::vector<std::int32_t> queue;
  auto mark = [&](std::int32_t t) {
    if (flags[static_cast<std::size_t>(t)] & kReached) return;
    flags[static_cast<std::size_t>(t)] |= kReached;
    queue.push_back(t);
  };
  for (std::int32_t t : starts) mark(t);
  while (!queue.empty()) {
    const auto k = static_cast<std::size_t>(queue.back());
    queue.pop_back();
    for (std::uint64_t j = firstTarget_[k]; j < firstTarget_[k + 1]; ++j) mark(targets_[j]);
  }
}

}  // namespace checker
