// SPDX-License-Identifier: MIT
#include "whole_file.h"

#include <array>
#include <cstdint>

#include "platform/file_identity.h"
#include "platform/read_only_file.h"

namespace converter {

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
  platform::ReadOnlyFile file;
  if (!file.Open(path)) {
    error = platform::OpenFailureReason(path);
    return std::nullopt;
  }
  // The file as it is before the first read and after the last: a file that changed in between
  // (cut short, grown, rewritten) was read as none of its states, and is refused.
  const std::optional<platform::FileIdentity> before = platform::IdentityOfOpenFile(file.Descriptor());
  std::string bytes;
  if (before && before->size > 0) bytes.reserve(static_cast<std::size_t>(before->size));
  std::array<char, std::size_t{1} << 16> block{};
  for (std::int64_t offset = 0;;) {
    const std::int64_t n = file.ReadAt(block.data(), block.size(), offset);
    if (n < 0) {
      error = "read error";
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(block.data(), static_cast<std::size_t>(n));
    offset += n;
  }
  const std::optional<platform::FileIdentity> after = platform::IdentityOfOpenFile(file.Descriptor());
  if (!before || !after || *before != *after || static_cast<std::int64_t>(bytes.size()) != after->size) {
    error = "changed while it was read";
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> ReadWholeStream(std::istream& in, std::string& error) {
  std::string bytes;
  std::array<char, std::size_t{1} << 16> block{};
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
