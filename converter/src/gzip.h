// SPDX-License-Identifier: MIT
#pragma once
// gzip data uncompressed in the process with zlib, up to a cap: a small file that would
// uncompress to gigabytes is refused, not let fill the memory.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace converter {

inline constexpr std::size_t kMaxUncompressed = std::size_t{256} << 20;

// The bytes start as gzip data does.
bool IsGzip(std::string_view bytes);

// The bytes of gzip data (every member of it, as gzip itself reads them); nothing, with the
// reason in `error`, when it is damaged or cut short or holds more than `limit` bytes (then
// `tooLarge` is set, where given).
std::optional<std::string> Gunzip(std::string_view packed, std::string& error, std::size_t limit = kMaxUncompressed,
                                  bool* tooLarge = nullptr);

// "256 MiB", "1000 bytes".
std::string SizeText(std::size_t bytes);

}  // namespace converter
