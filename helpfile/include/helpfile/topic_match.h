// SPDX-License-Identifier: MIT
#pragma once
// A topic named as a person types it: the whole name, or only as much of its start as tells it
// from every other name; and, when it is neither, the names nearest to what was typed, for a
// "did you mean" message. Letter case is ignored as topic names compare (TopicNamesEqual).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "helpfile/topic_index.h"

namespace helpfile {

struct TopicNameMatch {
  // The topic meant: the first topic of the name typed, or the first topic of the one name that
  // starts with it. 0 when there is none.
  std::int32_t topic = 0;
  bool exact = false;  // with Topic: the whole name was typed
  // With no Topic: topics whose names are nearest to what was typed, best first, each name once:
  // the names it starts (when it starts several), then those with a word starting with it, those
  // that hold it, and then those a few typing slips away; within each kind in the Search list's
  // order. At most `nearest` of them; none when nothing is near.
  std::vector<std::int32_t> nearest;
};

// `typed` is in the index's encoding. Reads every name once when the name is not exact.
TopicNameMatch MatchTopicName(const TopicIndex& index, std::string_view typed, std::size_t nearest = 5);

}  // namespace helpfile
