// SPDX-License-Identifier: MIT
#pragma once
// The topic names of a help file, and topic numbers by name for the millions of links of a
// large one. The answer is always the one TopicIndex::Find gives: the first topic whose name
// equals by TopicNamesEqual (code page 850 letter case ignored, spaces significant). But names
// are looked up many at a time so that their trips to memory overlap, by a hash that takes
// eight bytes at a time, and a lookup costs two of those trips: the table's slot, then the name
// itself, stored with its topic number and length. Everything lies in huge pages
// (helpfile/mapped_array.h). The table copies the names, so that the index they came from can
// be let go.
// A table of many names is built by several threads: its slots are cut into ranges, a name's
// range is that of its home slot, a chain never leaves its range, and each range is filled by
// one thread with its names in file order.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/mapped_array.h"
#include "helpfile/topic_index.h"

namespace checker {

class NameTable {
 public:
  static constexpr std::size_t kBatch = 64;

  // Throws std::bad_alloc, also when the names take more than 16 GiB. `utf8`: the names are
  // UTF-8 and compare by simple case folding (charset/unicode.h), not by code page 850.
  // `threads`: how many may build it (its answers are the same for any number).
  explicit NameTable(const helpfile::TopicNameTable& names, bool utf8 = false, unsigned threads = 1);

  // Topics 1..TopicCount(); name 0 is "".
  std::int32_t TopicCount() const { return count_; }
  std::string_view Name(std::int64_t k) const { return EntryName(entryAt_[static_cast<std::size_t>(k)]); }
  std::size_t LongestName() const { return longest_; }
  bool Utf8() const { return utf8_; }
  // `name` as names compare: upper-cased by code page 850, or simply case-folded in UTF-8.
  std::string Folded(std::string_view name) const;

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

  // Per topic 0..TopicCount(), a mark of the bytes its name holds, upper-cased by code page 850:
  // bit b % 64 for each byte b. Built by the first call, from any thread: "did you mean" measures
  // a link against every name, and two names whose marks differ in more than 2d bits are more
  // than d edits apart (an edit takes one byte away and brings one in).
  const std::vector<std::uint64_t>& ByteMarks() const;
  static std::uint64_t ByteMark(std::string_view upperCased);

 private:
  // A name in entries_: its topic (4 bytes), its length (4 bytes), its bytes; entries start on
  // 4-byte units, and an entry is its unit number. Entry 0 is topic 0's.
  struct Slot {
    std::uint32_t Check;  // the hash's upper half
    std::uint32_t Entry;  // 0: empty
  };

  // Names equal by TopicNamesEqual hash alike: the hash is of the upper-cased bytes, eight at a
  // time (the index's own hash takes a byte at a time).
  void Build(const helpfile::TopicNameTable& names, unsigned threads);
  std::uint64_t Hash(std::string_view name) const;
  bool Equal(std::string_view a, std::string_view b) const;
  static std::uint64_t HashBytes(std::string_view name, const std::uint8_t* upper);
  static std::uint32_t CheckOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

  const char* EntryAt(std::uint32_t entry) const { return entries_.data() + std::size_t{entry} * 4; }
  std::int32_t EntryTopic(std::uint32_t entry) const {
    std::int32_t topic;
    std::memcpy(&topic, EntryAt(entry), 4);
    return topic;
  }
  std::string_view EntryName(std::uint32_t entry) const {
    std::uint32_t length;
    std::memcpy(&length, EntryAt(entry) + 4, 4);
    return {EntryAt(entry) + 8, length};
  }

  std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & mask_; }
  // The slot after `s` in its chain: the next one of its range, from the range's last to its first.
  std::size_t Next(std::size_t s) const { return (s & ~rangeMask_) | ((s + 1) & rangeMask_); }
  // Puts topics topics[0..count) (null: count topics from `first` on) into the slots, in that
  // order; a topic whose name an earlier one has goes to `duplicates` instead. `hashes`: the
  // names' hashes, hashes[i] that of the i-th topic put (null: hashed here).
  void Insert(const std::uint32_t* topics, std::size_t first, std::size_t count, const std::uint64_t* hashes,
              std::vector<Duplicate>& duplicates);
  // From slot `s` to the end of the chain.
  std::int32_t Probe(std::string_view name, std::uint64_t hash, std::size_t s) const;

  bool utf8_ = false;
  std::int32_t count_ = 0;
  std::size_t longest_ = 0;
  helpfile::MappedArray<char> entries_;
  helpfile::MappedArray<std::uint32_t> entryAt_;  // per topic
  helpfile::MappedArray<Slot> slots_;             // open addressing, at most two thirds full
  std::size_t mask_ = 0;
  std::size_t rangeMask_ = 0;  // of a slot's number within its range
  std::vector<Duplicate> duplicates_;
  struct Marks {
    std::once_flag Built;
    std::vector<std::uint64_t> Of;
  };
  std::unique_ptr<Marks> marks_ = std::make_unique<Marks>();
};

}  // namespace checker
