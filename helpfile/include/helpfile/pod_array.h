// SPDX-License-Identifier: MIT
#pragma once
// A growable array of plain values on realloc, the storage of the topic index.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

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

}  // namespace helpfile
