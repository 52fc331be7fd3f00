// SPDX-License-Identifier: MIT
#include "conversion_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/kept_bytes.h"
#include "platform/replaced_file.h"

namespace converter {
namespace {

// Made part of every entry's key: a change of what the converters write is a new key.
constexpr std::string_view kCacheFormat = "zavo converted help file 1 " ZAVO_VERSION;
constexpr std::string_view kEntryEnd = ".txt";

// The 64-bit FNV-1a hash, whose multiplication is meant to wrap. The cast keeps a byte of 0x80 or
// above from being sign-extended where char is signed, which would change the upper bits of h too.
std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// Sixteen digits padded with zeros, plus the terminating NUL, fill the 17 bytes: 255 gives
// 00000000000000ff.
std::string Hex(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The blank after each number keeps neighbours apart: 1, 23 gives "1 23 " and 12, 3 gives "12 3 ",
// not the same digits twice.
void AddNumbers(std::string& key, std::initializer_list<long long> numbers) {
  for (const long long n : numbers) key += std::to_string(n) + ' ';
}

// A variable that is unset or not an absolute path is passed over, so the cache never depends on
// the working directory; an empty result means there is no cache.
std::string CacheDirectory() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/zavo";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/zavo";
  return {};
}

}  // namespace

// Every early return leaves entry_ empty, which is what makes Usable() false.
ConversionCache::ConversionCache(const std::string& path, helpfile::SourceFormat format, std::string_view options) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  struct stat file {};
  struct stat dir {};
  if (ec || stat(absolute.c_str(), &file) != 0 || !S_ISREG(file.st_mode) ||
      stat(absolute.parent_path().c_str(), &dir) != 0)
    return;
  dir_ = CacheDirectory();
  if (dir_.empty()) return;
  std::string key(kCacheFormat);
  key += '\n' + absolute.string() + '\n' + std::string(options) + '\n';
  // Size and times tell an edit in place, device and inode a different file put at the same path.
  AddNumbers(key, {static_cast<int>(format), static_cast<long long>(file.st_dev), static_cast<long long>(file.st_ino),
                   static_cast<long long>(file.st_size), file.st_mtim.tv_sec, file.st_mtim.tv_nsec, file.st_ctim.tv_sec,
                   file.st_ctim.tv_nsec});
  // The parts of a split manual are files beside it, which an update renames into place.
  if (format != helpfile::SourceFormat::kMarkdown) AddNumbers(key, {dir.st_mtim.tv_sec, dir.st_mtim.tv_nsec});
  // Hashes only path and options, so it stays the same when the source changes while the second
  // hash in entry_ does not; Store finds outdated entries by it.
  prefix_ = Hex(Fnv1a(absolute.string() + '\n' + std::string(options))) + "-";
  entry_ = dir_ + "/" + prefix_ + Hex(Fnv1a(key)) + std::string(kEntryEnd);
}

std::optional<std::string> ConversionCache::Open() const {
  if (!Usable()) return std::nullopt;
  const int fd = open(entry_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Checked on the open descriptor, so the answer holds for the very file returned. An empty entry
  // counts as none.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
    close(fd);
    return std::nullopt;
  }
  return platform::KeptPath(fd);
}

bool ConversionCache::Store(std::string_view text) const {
  if (!Usable()) return false;
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) return false;
  chmod(dir_.c_str(), 0700);  // what a user read is nobody else's
  // A result here is the reason for a failure. The older entries are removed only after this
  // succeeds.
  if (platform::ReplaceFile(entry_, text)) return false;
  // The source's entries of its versions before are of no more use.
  const std::string kept = std::filesystem::path(entry_).filename().string();
  for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
    const std::string name = e.path().filename().string();
    // Entries of the same source made with other options have another prefix and stay. A removal
    // that fails only sets ec, and the new entry still counts as stored.
    if (name != kept && name.starts_with(prefix_) && name.ends_with(kEntryEnd)) std::filesystem::remove(e.path(), ec);
  }
  return true;
}

}  // namespace converter
