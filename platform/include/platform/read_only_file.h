// SPDX-License-Identifier: MIT
#pragma once
// A regular file opened read-only for reading front to back.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile() { Close(); }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;

  // Opens `path`, closing the file open before. False when it cannot be opened or is not a
  // regular file (a directory, a FIFO: which is turned away without waiting for a writer).
  bool Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  int Descriptor() const { return fd_; }

  // The file's size now, or -1 when it cannot be told.
  std::int64_t Size() const;
  // Up to `size` bytes from `offset` (interrupted calls are made again): the count read, 0 at
  // the end of the file, -1 on a read error.
  std::int64_t ReadAt(char* buffer, std::size_t size, std::int64_t offset) const;
  // `size` bytes from `offset`, read on over short reads: the count read, less than `size` when
  // the file ends first or a read fails (a caller that must tell those apart uses ReadAt).
  std::size_t ReadFull(char* buffer, std::size_t size, std::int64_t offset) const;

 private:
  int fd_ = -1;
};

// Why `path` cannot be opened as a ReadOnlyFile, in the words of the system ("No such file or
// directory", "Is a directory", "not a regular file", ...).
std::string OpenFailureReason(const std::string& path);

}  // namespace platform
