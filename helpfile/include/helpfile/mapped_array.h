// SPDX-License-Identifier: MIT
#pragma once
// Arrays of plain values in memory mapped straight from the kernel (platform/huge_pages.h): 2 MiB
// pages once they are that large, and given back to the system the moment the array goes, where
// memory from malloc may stay with the heap of the thread that made it. For large arrays looked
// up in random order (fewer misses of the address-translation cache), and for short-lived arrays
// of worker threads whose memory must not outlive them.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/huge_pages.h"

namespace helpfile {

template <typename T, platform::huge_pages::Pages kPages = platform::huge_pages::Pages::kHugeWhenLarge>
class MappedArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  MappedArray() = default;
  ~MappedArray() { Release(); }
  MappedArray(const MappedArray&) = delete;
  MappedArray& operator=(const MappedArray&) = delete;
  MappedArray(MappedArray&& other) noexcept { Take(other); }
  MappedArray& operator=(MappedArray&& other) noexcept {
    if (this != &other) {
      Release();
      Take(other);
    }
    return *this;
  }

  // `n` zeroed elements, replacing the contents. Throws std::bad_alloc.
  void Assign(std::size_t n) {
    Release();
    Map(n, false);
    size_ = n;
  }
  // Room for `n` elements, replacing the contents, of which only those pushed cost memory.
  // Throws std::bad_alloc.
  void Reserve(std::size_t n) {
    Release();
    Map(n, true);
  }
  // Room for `n` elements, keeping the contents. Throws std::bad_alloc.
  void reserve(std::size_t n) {
    if (n > capacity_) Grow(n);
  }
  // Past the room reserved, the array moves to twice its size. Throws std::bad_alloc.
  void push_back(const T& value) {
    if (size_ == capacity_) Grow(size_ + 1);
    data_[size_++] = value;
  }
  void append(const T* values, std::size_t n) {
    if (n == 0) return;
    if (n > capacity_ - size_) Grow(size_ + n);
    std::memcpy(data_ + size_, values, n * sizeof(T));
    size_ += n;
  }
  void truncate(std::size_t n) {
    if (n < size_) size_ = n;
  }
  // Empties the array and gives its memory back, keeping its address space until it goes.
  void Discard() {
    if (data_ != nullptr) platform::huge_pages::Discard(data_, bytes_, kPages);
    size_ = 0;
  }

  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }

 private:
  static constexpr std::size_t kMaxElements = static_cast<std::size_t>(-1) / sizeof(T) / 2;

  void Map(std::size_t n, bool reserveOnly) {
    if (n > kMaxElements) throw std::bad_alloc();
    std::size_t bytes = (n == 0 ? 1 : n) * sizeof(T);
    void* p = platform::huge_pages::Map(bytes, reserveOnly, kPages);
    if (p == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(p);
    bytes_ = bytes;
    capacity_ = n;
  }
  void Grow(std::size_t atLeast) {
    std::size_t n = capacity_ < 1024 ? 1024 : 2 * capacity_;
    if (n < atLeast) n = atLeast;
    if (n > kMaxElements) throw std::bad_alloc();
    void* p = platform::huge_pages::Remap(data_, bytes_, n * sizeof(T), kPages);
    if (p == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(p);
    bytes_ = n * sizeof(T);
    capacity_ = n;
  }
  void Release() {
    if (data_ != nullptr) platform::huge_pages::Unmap(data_, bytes_, kPages);
    data_ = nullptr;
    size_ = capacity_ = bytes_ = 0;
  }
  void Take(MappedArray& other) {
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    bytes_ = std::exchange(other.bytes_, 0);
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t bytes_ = 0;
};

// For memory written once from front to back and soon given back: 4 KiB pages however large.
template <typename T>
using SmallPageArray = MappedArray<T, platform::huge_pages::Pages::kSmall>;

}  // namespace helpfile
