// SPDX-License-Identifier: MIT
#pragma once
// The topic index of a help file: per topic its name, where its body starts and how many lines
// it has, plus a lookup by name that ignores letter case as the viewers compare topic names.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "charset/encoding.h"
#include "helpfile/mapped_array.h"
#include "helpfile/name_block.h"
#include "helpfile/pod_array.h"
#include "helpfile/topic_table.h"

namespace helpfile {

// Topic names (name_block.h) that know when they changed: every change gives the table a new
// version, which the index's sorted order is checked against.
class TopicNameTable {
 public:
  std::size_t size() const { return names_.size(); }
  bool empty() const { return names_.empty(); }
  std::string_view operator[](std::size_t k) const { return names_[k]; }
  std::string_view back() const { return names_.back(); }
  // The first name k in [from, to) for which `wanted(name)` holds, or `to`; faster than reading
  // each name by its number.
  template <typename Wanted>
  std::size_t FindIf(std::size_t from, std::size_t to, Wanted wanted) const {
    return names_.FindIf(from, to, wanted);
  }

  // May throw std::bad_alloc; the table is unchanged then.
  void push_back(std::string_view name) {
    names_.push_back(name);
    version_ = NextVersion();
  }
  using Fill = NameBlockTypes::Fill;
  // Replaces the names by `names` names of `bytes` bytes in all (`longNames` of them 255 bytes or
  // longer), for callers that write them in place (BasicNameBlock::CopyInto). May throw
  // std::bad_alloc; the table is then empty.
  Fill ResizeForFill(std::size_t bytes, std::size_t names, std::size_t longNames) {
    version_ = 0;
    Fill fill = names_.ResizeForFill(bytes, names, longNames);
    version_ = NextVersion();
    return fill;
  }
  void reserve(std::size_t names) { names_.reserve(names); }
  void clear() {
    names_.clear();
    version_ = 0;
  }
  void shrink_to_fit() { names_.shrink_to_fit(); }
  // Heap bytes held (capacities, not sizes).
  std::size_t MemoryBytes() const { return names_.MemoryBytes(); }
  std::size_t NameCapacity() const { return names_.NameCapacity(); }
  // Bytes of all names together.
  std::size_t ByteSize() const { return names_.ByteSize(); }
  // Changes with every change of the names, and is never the same for two different contents.
  std::uint64_t Version() const { return version_; }

 private:
  // Versions are unique across all tables, so a table assigned from another never looks
  // unchanged; the help-file library runs on one thread.
  static inline std::uint64_t lastVersion_ = 0;
  static std::uint64_t NextVersion() { return ++lastVersion_; }

  BasicNameBlock<PodArray> names_;
  std::uint64_t version_ = 0;  // 0: empty
};

// Case-blind equality of topic names, nothing trimmed, spaces significant: in a code page 437
// file by the code page 850 upper-casing of every byte; in a UTF-8 file by Unicode simple case
// folding of every character (charset::unicode::FoldUtf8: ß is not "ss", İ not "i").
bool TopicNamesEqual(std::string_view a, std::string_view b, charset::Encoding encoding = charset::Encoding::kCp437);
// A hash of topic names under which names equal by TopicNamesEqual (of the same encoding) hash
// alike.
std::uint32_t TopicNameHash(std::string_view name, charset::Encoding encoding = charset::Encoding::kCp437);

struct TopicIndex {
  // NOLINTBEGIN(readability-identifier-naming): the help system's own names for the index
  TopicTable Topics;          // 0..N; entry 0 counts the lines before the first marker
  TopicNameTable TopicNames;  // 0..N; entry 0 is ""
  // NOLINTEND(readability-identifier-naming)
  // The file's encoding, decided once when it was indexed: names and text are read in it.
  charset::Encoding encoding = charset::Encoding::kCp437;

  // The first topic k >= 1 whose name equals `name` by TopicNamesEqual in the index's Encoding;
  // 0 when there is none.
  // The first call after the names changed reads them in order (a few milliseconds a million
  // names, so the first topic of a new index shows at once); the next builds the lookup table
  // and answers from it from then on. Without memory for it it goes on reading in order.
  // Once the table is built, several threads may call it at once.
  std::int32_t Find(std::string_view name) const;
  // out[i] = Find(names[i]) for i < count, at most kFindBatch, the lookup table built: the
  // table's slots of all of them are fetched before any name is compared, so that their trips
  // to memory overlap: zavocheck's links of the 700 MB bench file (bench/RESULTS.md) take a
  // seventh less processor time so.
  static constexpr std::size_t kFindBatch = 64;
  void FindMany(const std::string_view* names, std::size_t count, std::int32_t* out) const;
  // Builds the lookup table for the current TopicNames now, if it is not there: the first topic
  // of each name by TopicNameHash, 12 to 24 bytes a topic. On std::bad_alloc there is none.
  void BuildLookup() const;
  bool HasLookup() const { return lookupBuilt_ && lookupVersion_ == TopicNames.Version(); }
  // The topics whose name an earlier topic has (Find never gives them), in file order; found
  // while the lookup table is built, which it builds if it is not there (empty without memory).
  std::span<const std::uint32_t> RepeatedNames() const;
  // Topic numbers 1..N sorted by name as the topic list shows them: by the names as they compare
  // (code page 850 upper-cased bytes, or the bytes of the simply folded UTF-8 names, which order
  // as their code points; a name that is a prefix of another first), then by the bytes as they
  // are, equal names in file order. Built on the first call and kept until the names change; empty without memory.
  std::span<const std::uint32_t> SortedOrder() const;

  // Heap bytes of the whole index.
  std::size_t MemoryBytes() const;
  void clear();

 private:
  // Built on demand by the const Find and SortedOrder; the help-file library runs on one thread.
  mutable PodArray<std::uint32_t> order_;
  mutable bool orderBuilt_ = false;
  mutable std::uint64_t orderVersion_ = 0;  // TopicNames.Version() when it was built
  // Topic numbers at their names' hash, open addressing, a power of two of them at most two
  // thirds full: the topic in the low half, the hash in the high half, compared before the name
  // is read; 0: empty. Looked up in random order, in pages of 2 MiB.
  mutable MappedArray<std::uint64_t> slots_;
  mutable bool lookupBuilt_ = false;
  mutable std::uint64_t lookupVersion_ = 0;   // TopicNames.Version() when it was built
  mutable std::uint64_t scannedVersion_ = 0;  // ... when Find last read the names in order
  std::int32_t FindInOrder(std::string_view name) const;
  std::int32_t FindInTable(std::string_view name) const;
  // Puts `topic` of name hash `hash` in the table, from several threads at once; returns the
  // topic that is left out for a repeat of its name (the later of the two), if any.
  std::optional<std::uint32_t> Insert(std::uint32_t topic, std::uint32_t hash) const;
  mutable std::vector<std::uint32_t> repeated_;  // RepeatedNames
  // From slot `s` on, the first whose topic has the name `name` of hash `hash`.
  std::int32_t Probe(std::string_view name, std::uint32_t hash, std::size_t s) const;
};

// An index as its readers share it: built once and never changed after, so each holder (the
// viewer's session, a search of all topics on its own thread, a list of topics on the screen)
// reads the index it took for as long as it holds it, whatever the file became since. A file
// indexed again is a new index of a later generation: a topic number means something only with
// the index it was taken from, and the generations tell a holder that its index is no longer the
// current one. Other threads read only Topics and TopicNames; Find and SortedOrder build their
// lookup on the program's thread.
struct SharedTopicIndex {
  std::shared_ptr<const TopicIndex> index;
  std::uint64_t generation = 0;  // the session's count of the indexes it has registered

  const TopicIndex& operator*() const { return *index; }
  const TopicIndex* operator->() const { return index.get(); }
};

}  // namespace helpfile
