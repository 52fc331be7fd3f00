#pragma once
// The topic index of a help file: per topic its name, where its body starts and how many lines
// it has, plus a lookup by name that ignores letter case as the viewers compare topic names.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// One topic of the index. Positions are 64-bit and counts 32-bit so that a help file of
// gigabytes indexes correctly.
struct HelpTopicEntry {
  std::int64_t FilePos = 0;    // byte offset of the topic's first body line
  std::int32_t LineCount = 0;  // number of body lines
};

// Topic names kept in one block of bytes, so an index of a million topics stays small: the
// names one after the other, and for each the offset where it ends.
class TopicNameTable {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t k) const {
    std::uint64_t begin = k == 0 ? 0 : ends_[k - 1];
    return {bytes_.data() + begin, static_cast<std::size_t>(ends_[k] - begin)};
  }

  // May throw std::bad_alloc; the table is unchanged then.
  void push_back(std::string_view name);
  void reserve(std::size_t names);
  void clear();
  void shrink_to_fit();
  // Heap bytes held (capacities, not sizes).
  std::size_t MemoryBytes() const;
  std::size_t NameCapacity() const { return ends_.capacity(); }
  // Bytes of all names together.
  std::size_t ByteSize() const { return ends_.empty() ? 0 : static_cast<std::size_t>(ends_.back()); }

 private:
  std::vector<char> bytes_;
  std::vector<std::uint64_t> ends_;
};

// Case-blind equality of topic names: code page 850 upper-casing of every byte, nothing trimmed,
// spaces significant.
bool TopicNamesEqual(std::string_view a, std::string_view b);
// The hash of TopicIndex's lookup table: names equal by TopicNamesEqual hash alike.
std::uint32_t TopicNameHash(std::string_view name);

struct TopicIndex {
  std::vector<HelpTopicEntry> Topics;  // 0..N; entry 0 counts the lines before the first marker
  TopicNameTable TopicNames;           // 0..N; entry 0 is ""

  // The first topic k >= 1 whose name equals `name` by TopicNamesEqual; 0 when there is none.
  // Uses the table of BuildLookup when it matches the current names, a linear scan otherwise.
  std::int32_t Find(std::string_view name) const;
  // Builds the lookup table for the current TopicNames: 8 bytes a topic. Call it again after
  // changing the names. On std::bad_alloc the table is dropped and Find scans.
  void BuildLookup();
  bool HasLookup() const {
    return lookupNames_ > 0 && lookupNames_ == TopicNames.size() && lookupBytes_ == TopicNames.ByteSize();
  }

  // Heap bytes of the whole index.
  std::size_t MemoryBytes() const;
  void clear();

 private:
  struct LookupEntry {
    std::uint32_t Hash;
    std::int32_t Topic;
  };
  std::vector<LookupEntry> lookup_;  // sorted by (Hash, Topic)
  std::size_t lookupNames_ = 0;      // TopicNames.size() and ByteSize() when lookup_ was built
  std::size_t lookupBytes_ = 0;
};

}  // namespace engine
