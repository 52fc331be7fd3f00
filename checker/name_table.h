#pragma once
// The topic names of a help file, and topic numbers by name for the millions of links of a
// large one. The answer is always the one TopicIndex::Find gives: the first topic whose name
// equals by TopicNamesEqual (code page 850 letter case ignored, spaces significant). But names
// are looked up many at a time so that their trips to memory overlap, by a hash that takes
// eight bytes at a time, and everything lies in huge pages (huge_array.h). The table copies the
// names, so that the index they came from can be let go.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/topic_index.h"
#include "huge_array.h"

namespace checker {

class NameTable {
 public:
  static constexpr std::size_t kBatch = 64;

  // Throws std::bad_alloc.
  explicit NameTable(const engine::TopicNameTable& names);

  // Topics 1..TopicCount(); name 0 is "".
  std::int32_t TopicCount() const { return count_; }
  std::string_view Name(std::int64_t k) const {
    auto i = static_cast<std::size_t>(k);
    std::uint64_t begin = i == 0 ? 0 : ends_[i - 1];
    return {bytes_.data() + begin, static_cast<std::size_t>(ends_[i] - begin)};
  }
  std::size_t LongestName() const { return longest_; }

  // The first topic named `name`, or 0.
  std::int32_t Find(std::string_view name) const;
  // out[i] = Find(names[i]) for i < count (count at most kBatch).
  void FindMany(const std::string_view* names, std::size_t count, std::int32_t* out) const;

  // Every topic whose name an earlier topic has, in file order, with the first of that name.
  struct Duplicate {
    std::int32_t Topic;
    std::int32_t First;
  };
  const std::vector<Duplicate>& Duplicates() const { return duplicates_; }

 private:
  struct Slot {
    std::uint32_t Check;  // the hash's upper half
    std::int32_t Topic;   // 0: empty
  };
  static std::uint32_t CheckOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

  // Names equal by TopicNamesEqual hash alike: the hash is of the upper-cased bytes, eight at a
  // time (the engine's own hash takes a byte at a time).
  static std::uint64_t Hash(std::string_view name);
  static bool Equal(std::string_view a, std::string_view b);

  std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & mask_; }
  // From slot `s` to the end of the chain.
  std::int32_t Probe(std::string_view name, std::uint64_t hash, std::size_t s) const;

  std::int32_t count_ = 0;
  std::size_t longest_ = 0;
  HugeArray<char> bytes_;            // the names one after the other
  HugeArray<std::uint64_t> ends_;    // ends_[k]: where name k ends in bytes_
  HugeArray<Slot> slots_;            // open addressing, at most half full
  std::size_t mask_ = 0;
  std::vector<Duplicate> duplicates_;
};

}  // namespace checker
