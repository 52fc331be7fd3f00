// SPDX-License-Identifier: MIT
#pragma once
// The order of the topic list: topic numbers sorted by their names.

#include <cstdint>
#include <string_view>

#include "helpfile/topic_index.h"

namespace helpfile {

// Compares names as they compare in a file of `encoding` (by their code page 850 upper-cased
// bytes, or by the bytes of their simply folded UTF-8; a name that is a prefix of another comes
// first), then by the bytes as they are: the order of the viewers' sorted lists.
int CompareTopicNames(std::string_view a, std::string_view b, charset::Encoding encoding = charset::Encoding::kCp437);

// Fills `order` with topic numbers 1..N of `names` (entry 0 is not a topic) sorted by
// CompareTopicNames, equal names in file order. May throw std::bad_alloc; `order` is then empty.
void SortTopicsByName(const TopicNameTable& names, PodArray<std::uint32_t>& order,
                      charset::Encoding encoding = charset::Encoding::kCp437);

}  // namespace helpfile
