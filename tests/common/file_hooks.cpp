// SPDX-License-Identifier: MIT
// Preloaded (LD_PRELOAD) into a program under test to make happen, at a chosen moment, what a
// test cannot time from outside:
//   ZAVO_HOOK_SHRINK=PATH, ZAVO_HOOK_SHRINK_AFTER=N  after the N-th read (pread) of the file
//       PATH, the file is cut to half its size, as another program might while it is read;
//   ZAVO_HOOK_PAUSE_MARK=PATH  the first write into a file whose name ends in ".tmp" creates
//       PATH and then waits, the temporary file half-written, for a signal to end the program.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using PreadFn = ssize_t (*)(int, void*, size_t, off_t);
using WriteFn = ssize_t (*)(int, const void*, size_t);

std::atomic<int> gReads{0};
std::atomic<bool> gShrunk{false};
std::atomic<bool> gPaused{false};

bool IsFile(int fd, const char* path) {
  struct stat a {
  }, b{};
  return ::fstat(fd, &a) == 0 && ::stat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void AfterRead(int fd, ssize_t got) {
  const char* path = std::getenv("ZAVO_HOOK_SHRINK");
  if (path == nullptr || got <= 0 || gShrunk.load() || !IsFile(fd, path)) return;
  const char* after = std::getenv("ZAVO_HOOK_SHRINK_AFTER");
  if (gReads.fetch_add(1) + 1 < (after != nullptr ? std::atoi(after) : 1)) return;
  struct stat st {};
  if (gShrunk.exchange(true) || ::stat(path, &st) != 0) return;
  if (::truncate(path, st.st_size / 2) != 0) gShrunk = false;
}

void BeforeWrite(int fd) {
  const char* mark = std::getenv("ZAVO_HOOK_PAUSE_MARK");
  if (mark == nullptr || gPaused.load()) return;
  std::array<char, 64> link{};
  std::array<char, 4096> target{};
  std::snprintf(link.data(), link.size(), "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link.data(), target.data(), target.size() - 1);
  if (n < 4 || std::strcmp(target.data() + n - 4, ".tmp") != 0 || gPaused.exchange(true)) return;
  const int made = ::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (made >= 0) ::close(made);
  for (;;) ::pause();
}

}  // namespace

extern "C" {

ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
  static const auto real = reinterpret_cast<PreadFn>(::dlsym(RTLD_NEXT, "pread"));
  const ssize_t got = real(fd, buf, count, offset);
  AfterRead(fd, got);
  return got;
}

ssize_t pread64(int fd, void* buf, size_t count, off_t offset) {
  static const auto real = reinterpret_cast<PreadFn>(::dlsym(RTLD_NEXT, "pread64"));
  const ssize_t got = real(fd, buf, count, offset);
  AfterRead(fd, got);
  return got;
}

ssize_t write(int fd, const void* buf, size_t count) {
  static const auto real = reinterpret_cast<WriteFn>(::dlsym(RTLD_NEXT, "write"));
  BeforeWrite(fd);
  return real(fd, buf, count);
}

}  // extern "C"
