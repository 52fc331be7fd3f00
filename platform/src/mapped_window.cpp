// SPDX-License-Identifier: MIT
#include "platform/mapped_window.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

// Maps one stretch of an open file read-only at a time, dropping the previous mapping first, so
// pointers into the old window end with each Map.
std::size_t PageSize() {
  static const std::size_t size = [] {
    long n = ::sysconf(_SC_PAGESIZE);
    return n > 0 ? static_cast<std::size_t>(n) : std::size_t{4096};
  }();
  return size;
}

// offset must be a multiple of the page size, or mmap fails; after false the window is empty.
bool MappedWindow::Map(const ReadOnlyFile& file, std::int64_t offset, std::size_t size) {
  Unmap();
  if (size == 0 || !file.IsOpen()) return false;
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Descriptor(), static_cast<off_t>(offset));
  if (p == MAP_FAILED) return false;
  ::madvise(p, size, MADV_SEQUENTIAL);
  data_ = static_cast<char*>(p);
  size_ = size;
  return true;
}

void MappedWindow::Unmap() {
  if (data_ != nullptr) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace platform
