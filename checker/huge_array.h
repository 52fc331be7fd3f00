// SPDX-License-Identifier: MIT
#pragma once
// Arrays of plain values in memory that asks the kernel for 2 MiB pages (platform/huge_pages.h).
// The checker looks up a million names and walks their links in random order; with 4 KiB pages
// nearly every one of those accesses first misses the processor's address-translation cache,
// which costs more than the access itself.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/huge_pages.h"

namespace checker {

template <typename T>
class HugeArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  HugeArray() = default;
  ~HugeArray() { Release(); }
  HugeArray(const HugeArray&) = delete;
  HugeArray& operator=(const HugeArray&) = delete;
  HugeArray(HugeArray&& other) noexcept { Take(other); }
  HugeArray& operator=(HugeArray&& other) noexcept {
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
  // Room for `n` elements, of which only those pushed cost memory. Throws std::bad_alloc.
  void Reserve(std::size_t n) {
    Release();
    Map(n, true);
  }
  // Past the room reserved, the array moves to twice its size. Throws std::bad_alloc.
  void push_back(const T& value) {
    if (size_ == capacity_) Grow();
    data_[size_++] = value;
  }
  void truncate(std::size_t n) {
    if (n < size_) size_ = n;
  }

  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  void Map(std::size_t n, bool reserveOnly) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T) / 2) throw std::bad_alloc();
    std::size_t bytes = (n == 0 ? 1 : n) * sizeof(T);
    void* p = platform::huge_pages::Map(bytes, reserveOnly);
    if (p == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(p);
    bytes_ = bytes;
    capacity_ = n;
  }
  void Grow() {
    std::size_t n = capacity_ < 1024 ? 1024 : 2 * capacity_;
    if (n > static_cast<std::size_t>(-1) / sizeof(T) / 2) throw std::bad_alloc();
    void* p = platform::huge_pages::Remap(data_, bytes_, n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(p);
    bytes_ = n * sizeof(T);
    capacity_ = n;
  }
  void Release() {
    if (data_ != nullptr) platform::huge_pages::Unmap(data_, bytes_);
    data_ = nullptr;
    size_ = capacity_ = bytes_ = 0;
  }
  void Take(HugeArray& other) {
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

}  // namespace checker
