// SPDX-License-Identifier: MIT
#pragma once
// The topic index of a help file: per topic its name, where its body starts and how many lines
// it has, plus a lookup by name that ignores letter case as the viewers compare topic names.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "charset/encoding.h"

namespace helpfile {

// A growable array of plain values, used like std::vector, that grows and shrinks with realloc:
// a large block is then moved by remapping its pages rather than copied into fresh memory, so
// the scan of a million topics neither touches its index twice nor copies it to cut it down.
template <typename T>
class PodArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  PodArray() = default;
  PodArray(std::initializer_list<T> values) { append(values.begin(), values.size()); }
  PodArray(const PodArray& other) { append(other.data_, other.size_); }
  PodArray(PodArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  PodArray& operator=(PodArray other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  ~PodArray() { std::free(data_); }

  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  void reserve(std::size_t n) {
    if (n > capacity_) Reallocate(n);
  }
  void push_back(const T& value) {
    if (size_ == capacity_) Reallocate(capacity_ < 8 ? 8 : capacity_ * 2);
    new (data_ + size_) T(value);
    ++size_;
  }
  template <typename... Args>
  T& emplace_back(Args&&... args) {
    push_back(T{std::forward<Args>(args)...});
    return back();
  }
  // New elements are left as they are, for a caller that writes every one of them.
  void resize_for_overwrite(std::size_t n) {
    reserve(n);
    size_ = n;
  }
  // New elements are value-initialised.
  void resize(std::size_t n) {
    reserve(n);
    for (std::size_t i = size_; i < n; ++i) new (data_ + i) T{};
    size_ = n;
  }
  void append(const T* values, std::size_t n) {
    if (n == 0) return;
    if (n > capacity_ - size_) Reallocate(size_ + n > capacity_ * 2 ? size_ + n : capacity_ * 2);
    std::memcpy(data_ + size_, values, n * sizeof(T));
    size_ += n;
  }
  // Drops the elements from n on.
  void truncate(std::size_t n) {
    if (n < size_) size_ = n;
  }
  void clear() { size_ = 0; }
  void shrink_to_fit() {
    if (size_ == capacity_) return;
    if (size_ == 0) {
      std::free(data_);
      data_ = nullptr;
      capacity_ = 0;
      return;
    }
    if (void* p = std::realloc(data_, size_ * sizeof(T))) {  // a failed shrink keeps the block
      data_ = static_cast<T*>(p);
      capacity_ = size_;
    }
  }

 private:
  void Reallocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* p = std::realloc(data_, n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(p);
    capacity_ = n;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// One topic of the index. Positions are 64-bit and counts 32-bit so that a help file of
// gigabytes indexes correctly.
struct HelpTopicEntry {
  std::int64_t FilePos = 0;    // byte offset of the topic's first body line
  std::int32_t LineCount = 0;  // number of body lines
};

// Topic names kept in one block of bytes, so an index of a million topics stays small: the
// names one after the other, and for each the 32-bit offset where it ends (all names together
// hold at most 4 GiB; push_back throws std::bad_alloc past that).
class TopicNameTable {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t k) const {
    std::uint32_t begin = k == 0 ? 0 : ends_[k - 1];
    return {bytes_.data() + begin, static_cast<std::size_t>(ends_[k] - begin)};
  }
  std::string_view back() const { return (*this)[size() - 1]; }

  // May throw std::bad_alloc; the table is unchanged then.
  void push_back(std::string_view name) {
    std::size_t oldSize = bytes_.size();
    if (name.size() > kMaxBytes - oldSize) throw std::bad_alloc();
    bytes_.append(name.data(), name.size());
    try {
      ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    } catch (...) {
      bytes_.truncate(oldSize);
      throw;
    }
    version_ = NextVersion();
  }
  // Replaces the names by `names` names of `bytes` bytes in all, for a caller that writes every
  // byte and every end (in order, the last = `bytes`) into the memory given back. May throw
  // std::bad_alloc; the table is then empty.
  struct Fill {
    char* Bytes;
    std::uint32_t* Ends;
  };
  Fill ResizeForFill(std::size_t bytes, std::size_t names);
  void reserve(std::size_t names);
  void clear();
  void shrink_to_fit();
  // Heap bytes held (capacities, not sizes).
  std::size_t MemoryBytes() const;
  std::size_t NameCapacity() const { return ends_.capacity(); }
  // Bytes of all names together.
  std::size_t ByteSize() const { return ends_.empty() ? 0 : static_cast<std::size_t>(ends_.back()); }
  // Changes with every change of the names, and is never the same for two different contents.
  std::uint64_t Version() const { return version_; }

 private:
  static constexpr std::size_t kMaxBytes = 0xFFFFFFFFu;
  // Versions are unique across all tables, so a table assigned from another never looks
  // unchanged; the help-file library runs on one thread.
  static inline std::uint64_t lastVersion_ = 0;
  static std::uint64_t NextVersion() { return ++lastVersion_; }

  PodArray<char> bytes_;
  PodArray<std::uint32_t> ends_;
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
  PodArray<HelpTopicEntry> Topics;  // 0..N; entry 0 counts the lines before the first marker
  TopicNameTable TopicNames;        // 0..N; entry 0 is ""
  // The file's encoding, decided once when it was indexed: names and text are read in it.
  charset::Encoding Encoding = charset::Encoding::kCp437;

  // The first topic k >= 1 whose name equals `name` by TopicNamesEqual in the index's Encoding;
  // 0 when there is none.
  // The first call after the names changed reads them in order (a few milliseconds a million
  // names, so the first topic of a new index shows at once); the next builds the sorted order
  // and answers from it from then on. Without memory for it it goes on reading in order.
  std::int32_t Find(std::string_view name) const;
  // Builds the sorted order for the current TopicNames now, if it is not there: 4 bytes a topic
  // kept, 12 more while it is built. On std::bad_alloc there is none.
  void BuildLookup() const;
  bool HasLookup() const { return orderBuilt_ && orderVersion_ == TopicNames.Version(); }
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
  mutable std::uint64_t orderVersion_ = 0;    // TopicNames.Version() when it was built
  mutable std::uint64_t scannedVersion_ = 0;  // ... when Find last read the names in order
  std::int32_t FindInOrder(std::string_view name) const;
  std::int32_t FindInSortedOrder(std::string_view name) const;
};

}  // namespace helpfile
