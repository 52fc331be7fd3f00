// SPDX-License-Identifier: MIT
#pragma once
// Topic names as the viewer compares and sorts them, in the encoding of their file: in a code
// page 437 file letter case is ignored by code page 850's upper-casing, byte by byte; in a UTF-8
// file by Unicode simple case folding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charset/encoding.h"
#include "helpfile/topic_index.h"

namespace exporter {

// The topic a link's text leads to, as the viewer's lookup finds it: the first topic in the file
// whose name equals the text with letter case ignored. A hash table of topic numbers, 8 bytes a
// topic, and in a UTF-8 file the folded names beside it. Read-only once made, so threads may
// share it.
class TopicLookup {
 public:
  TopicLookup(const helpfile::TopicNameTable& names, charset::Encoding encoding);
  TopicLookup(const TopicLookup&) = delete;
  TopicLookup& operator=(const TopicLookup&) = delete;

  // The topic 1..N, or 0 when no topic has that name.
  std::int32_t Find(std::string_view name) const;

 private:
  std::string_view Folded(std::size_t k) const;
  bool Matches(std::uint32_t topic, std::string_view name, std::string_view foldedName) const;

  const helpfile::TopicNameTable& names_;
  charset::Encoding encoding_;
  std::string folded_;                // UTF-8 files: every name folded, one after the other
  std::vector<std::uint32_t> ends_;   // ... and where each ends (entry 0 for topic 1)
  std::vector<std::uint32_t> slots_;  // topic numbers; 0 is an empty slot
  std::size_t mask_ = 0;
};

// Topic numbers 1..N sorted by name as the viewer's Search list sorts them: by the names with
// letter case ignored (a shorter name before a longer one it begins), ties by the bytes and then
// by file order.
std::vector<std::size_t> TopicsByName(const helpfile::TopicNameTable& names,
                                      charset::Encoding encoding = charset::Encoding::kCp437);

}  // namespace exporter
