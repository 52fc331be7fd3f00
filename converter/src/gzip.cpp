// SPDX-License-Identifier: MIT
#include "gzip.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace converter {
namespace {

// Gzip data is recognised by its first two bytes and inflated with zlib through a 64 KiB block
// into one string, with the cap tested before each block is appended.
constexpr std::string_view kGzipMagic = "\x1f\x8b";

}  // namespace

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  // Only whole MiB are shortened: 1048577 stays "1048577 bytes".
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

bool IsGzip(std::string_view bytes) { return bytes.starts_with(kGzipMagic); }

std::optional<std::string> Gunzip(std::string_view packed, std::string& error, std::size_t limit, bool* tooLarge) {
  z_stream z{};
  // Adding 16 makes zlib take the gzip wrapper only.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
    error = "cannot start zlib";
    return std::nullopt;
  }
  std::string out;
  // Most text packs to a quarter or less of its size; more is asked for as it comes.
  out.reserve(std::min(limit, packed.size() * 4));
  std::array<char, std::size_t{1} << 16> block{};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  int status = Z_OK;
  bool over = false;
  while (true) {
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    status = inflate(&z, Z_NO_FLUSH);
    const std::size_t got = block.size() - z.avail_out;
    // `out` never outgrows `limit`, so the subtraction cannot wrap; exactly `limit` bytes still
    // pass.
    if (got > limit - out.size()) {
      over = true;
      break;
    }
    out.append(block.data(), got);
    if (status == Z_STREAM_END) {
      if (z.avail_in == 0) break;
      // The reset leaves next_in and avail_in alone, so inflating resumes right after the finished
      // member.
      inflateReset(&z);  // another member follows
      continue;
    }
    if (status != Z_OK) break;
    // Input gone with room left in the block means a cut stream; after a full block zlib may still
    // hold output, so the loop goes on.
    if (z.avail_in == 0 && z.avail_out != 0) {
      status = Z_DATA_ERROR;
      break;
    }
  }
  inflateEnd(&z);
  if (tooLarge != nullptr) *tooLarge = over;
  if (over) {
    error = "uncompresses to more than " + SizeText(limit) + ", the most read";
    return std::nullopt;
  }
  if (status != Z_STREAM_END) {
    error = status == Z_DATA_ERROR || status == Z_OK ? "damaged or cut-short gzip data" : "cannot be uncompressed";
    return std::nullopt;
  }
  return out;
}

}  // namespace converter
