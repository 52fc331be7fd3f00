// SPDX-License-Identifier: MIT
#pragma once
// Names kept one after the other in one block of bytes, with an index of a byte and a half a
// name to find each: ten million names of thirteen bytes take 138 MiB, not the 162 of a 32-bit
// end per name.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "helpfile/pod_array.h"

namespace helpfile {

// The parts of a name block that are the same whatever its storage.
struct NameBlockTypes {
  struct LongName {
    std::uint32_t name;
    std::uint32_t length;
  };
  // Where a fill writes (BasicNameBlock::ResizeForFill).
  struct Fill {
    char* bytes;
    std::uint8_t* lengths;
    std::uint32_t* groupBegins;
    LongName* longNames;
  };
};

// Names 0..size()-1, kept as their bytes, each name's length in a byte (a length of 255 or more
// beside it, by name), and where every eighth name begins: a name is found from the beginning of
// its group of eight and the lengths before it in the group. All names together hold at most
// 4 GiB. `Array` is the storage (PodArray for an index, SmallPageArray for a worker's part).
template <template <typename> class Array>
class BasicNameBlock : public NameBlockTypes {
 public:
  static constexpr std::size_t kMaxBytes = 0xFFFFFFFFu;
  static constexpr std::size_t kGroup = 8;

  std::size_t size() const { return lengths_.size(); }
  bool empty() const { return lengths_.size() == 0; }
  std::string_view operator[](std::size_t k) const { return {bytes_.data() + BeginOf(k), LengthOf(k)}; }
  std::string_view back() const { return (*this)[size() - 1]; }
  // Bytes of all names together.
  std::size_t ByteSize() const { return bytes_.size(); }
  // The first name k in [from, to) for which `wanted(name)` holds, or `to`: the names read in
  // order, each from the end of the one before.
  template <typename Wanted>
  std::size_t FindIf(std::size_t from, std::size_t to, Wanted wanted) const {
    return Walk(from, to, [&](std::size_t, std::size_t begin, std::size_t length) {
      return wanted(std::string_view(bytes_.data() + begin, length));
    });
  }

  // May throw std::bad_alloc; the block is unchanged then.
  void push_back(std::string_view name) {
    const std::size_t k = size();
    const std::size_t oldBytes = bytes_.size();
    if (name.size() > kMaxBytes - oldBytes) throw std::bad_alloc();
    const std::size_t oldGroups = groupBegins_.size(), oldLongs = longNames_.size();
    try {
      if (k % kGroup == 0) groupBegins_.push_back(static_cast<std::uint32_t>(oldBytes));
      const bool isLong = name.size() >= kLong;
      if (isLong) longNames_.push_back({static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(name.size())});
      bytes_.append(name.data(), name.size());
      lengths_.push_back(isLong ? kLong : static_cast<std::uint8_t>(name.size()));
    } catch (...) {
      bytes_.truncate(oldBytes);
      groupBegins_.truncate(oldGroups);
      longNames_.truncate(oldLongs);
      throw;
    }
  }

  // Lets the names be written in place, by several threads at once: `names` names of `bytes`
  // bytes in all, `longNames` of them 255 bytes or longer. May throw std::bad_alloc; the block
  // is then empty.
  Fill ResizeForFill(std::size_t bytes, std::size_t names, std::size_t longNames) {
    clear();
    if (bytes > kMaxBytes) throw std::bad_alloc();
    try {
      bytes_.resize_for_overwrite(bytes);
      lengths_.resize_for_overwrite(names);
      groupBegins_.resize_for_overwrite((names + kGroup - 1) / kGroup);
      longNames_.resize_for_overwrite(longNames);
    } catch (...) {
      clear();
      throw;
    }
    return {bytes_.data(), lengths_.data(), groupBegins_.data(), longNames_.data()};
  }
  // The names of 255 bytes or more from name `from` on.
  std::size_t LongNamesFrom(std::size_t from) const {
    return static_cast<std::size_t>(longNames_.data() + longNames_.size() - FirstLongFrom(from));
  }
  // Writes names `from` on into `fill` as its names `at` on, their bytes from byte `byteAt`,
  // and their long names from the `longAt`-th.
  void CopyInto(const Fill& fill, std::size_t from, std::size_t at, std::size_t byteAt, std::size_t longAt) const {
    const std::size_t n = size() - from;
    if (n == 0) return;
    const std::size_t firstByte = BeginOf(from);
    if (bytes_.size() > firstByte)
      std::memcpy(fill.bytes + byteAt, bytes_.data() + firstByte, bytes_.size() - firstByte);
    std::memcpy(fill.lengths + at, lengths_.data() + from, n);
    Walk(from, size(), [&](std::size_t k, std::size_t begin, std::size_t length) {
      const std::size_t target = k - from + at;
      if (target % kGroup == 0) {
        fill.groupBegins[target / kGroup] = static_cast<std::uint32_t>(begin - firstByte + byteAt);
      }
      if (length >= kLong)
        fill.longNames[longAt++] = {static_cast<std::uint32_t>(target), static_cast<std::uint32_t>(length)};
      return false;
    });
  }

  void reserve(std::size_t names, std::size_t bytes = 0) {
    bytes_.reserve(bytes);
    lengths_.reserve(names);
    groupBegins_.reserve((names + kGroup - 1) / kGroup);
  }
  void clear() {
    bytes_.truncate(0);
    lengths_.truncate(0);
    groupBegins_.truncate(0);
    longNames_.truncate(0);
  }
  // Empties the table and gives its memory back (MappedArray storage): see MappedArray::Discard.
  void Discard() {
    bytes_.Discard();
    lengths_.Discard();
    groupBegins_.Discard();
    longNames_.Discard();
  }
  // For an index's names (PodArray storage).
  void shrink_to_fit() {
    bytes_.shrink_to_fit();
    lengths_.shrink_to_fit();
    groupBegins_.shrink_to_fit();
    longNames_.shrink_to_fit();
  }
  std::size_t NameCapacity() const { return lengths_.capacity(); }
  // Heap bytes held (capacities, not sizes).
  std::size_t MemoryBytes() const {
    return bytes_.capacity() + lengths_.capacity() + groupBegins_.capacity() * sizeof(std::uint32_t) +
           longNames_.capacity() * sizeof(LongName);
  }

 private:
  static constexpr std::uint8_t kLong = 0xFF;

  const LongName* FirstLongFrom(std::size_t k) const {
    const LongName* longs = longNames_.data();
    return std::lower_bound(longs, longs + longNames_.size(), k,
                            [](const LongName& n, std::size_t name) { return n.name < name; });
  }
  std::size_t LengthOf(std::size_t k) const {
    const std::uint8_t length = lengths_[k];
    return length != kLong ? length : FirstLongFrom(k)->length;
  }
  // Calls visit(k, begin, length) for names k in [from, to) in order, each read from the end of
  // the one before, until it returns true; the k it stopped at, or `to`.
  template <typename Visit>
  std::size_t Walk(std::size_t from, std::size_t to, Visit visit) const {
    if (from >= to) return to;
    std::size_t begin = BeginOf(from);
    const LongName* longName = FirstLongFrom(from);
    for (std::size_t k = from; k < to; ++k) {
      std::size_t length = lengths_[k];
      if (length == kLong) length = (longName++)->length;
      if (visit(k, begin, length)) return k;
      begin += length;
    }
    return to;
  }
  std::size_t BeginOf(std::size_t k) const {
    const std::size_t first = k - k % kGroup;
    std::size_t begin = groupBegins_[k / kGroup];
    for (std::size_t i = first; i < k; ++i) begin += lengths_[i];
    // A long name's byte counted 255 of its length; the rest is beside it.
    if (longNames_.size() != 0) {
      for (const LongName* n = FirstLongFrom(first); n != longNames_.data() + longNames_.size() && n->name < k; ++n) {
        begin += n->length - kLong;
      }
    }
    return begin;
  }

  Array<char> bytes_;
  Array<std::uint8_t> lengths_;
  Array<std::uint32_t> groupBegins_;
  Array<LongName> longNames_;
};

}  // namespace helpfile
