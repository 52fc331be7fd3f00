// SPDX-License-Identifier: MIT
#include "whole_file.h"

#include <array>
#include <cstdint>

#include "platform/read_only_file.h"

namespace converter {

// Both readers collect their input in blocks of 64 KiB until the source gives no more; an empty
// input is an empty string, not an empty optional. ReadWholeFile moves its offset by what each
// read returned, so a short read skips nothing.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
  platform::ReadOnlyFile file;
  if (!file.Open(path)) {
    error = platform::OpenFailureReason(path);
    return std::nullopt;
  }
  std::string bytes;
  if (const std::int64_t size = file.Size(); size > 0) bytes.reserve(static_cast<std::size_t>(size));
  // Read to the end rather than to the size told at the start: a file still growing is read whole.
  std::array<char, std::size_t{1} << 16> block{};
  for (std::int64_t offset = 0;;) {
    const std::int64_t n = file.ReadAt(block.data(), block.size(), offset);
    if (n < 0) {
      error = "read error";
      return std::nullopt;
    }
    if (n == 0) return bytes;
    bytes.append(block.data(), static_cast<std::size_t>(n));
    offset += n;
  }
}

std::optional<std::string> ReadWholeStream(std::istream& in, std::string& error) {
  std::string bytes;
  std::array<char, std::size_t{1} << 16> block{};
  // The last, short read fails but gcount still tells its bytes: 70000 bytes come as 65536 and
  // then 4464.
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    bytes.append(block.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    error = "read error";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace converter
