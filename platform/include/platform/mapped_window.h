// SPDX-License-Identifier: MIT
#pragma once
// Windows of a read-only file mapping, for one sequential pass over a file: the reader then looks
// at the page cache itself instead of a copy of every byte in a read buffer. A window of a file
// that another program cuts short faults (SIGBUS) when a page past the new end is touched;
// platform/sigbus.h turns that fault into a flag.

#include <cstddef>
#include <cstdint>

#include "platform/read_only_file.h"

namespace platform {

std::size_t PageSize();

// [offset, offset + size) of a file, mapped read-only.
class MappedWindow {
 public:
  MappedWindow() = default;
  ~MappedWindow() { Unmap(); }
  MappedWindow(const MappedWindow&) = delete;
  MappedWindow& operator=(const MappedWindow&) = delete;

  // `offset` is a multiple of the page size. False when the file cannot be mapped.
  bool Map(const ReadOnlyFile& file, std::int64_t offset, std::size_t size);
  void Unmap();
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform
