#pragma once
// The index scan reads the help file through windows of a read-only mapping: the scan then
// looks at the page cache itself instead of a copy of every byte in a read buffer.
//
// A mapping has one hazard a read does not: when another program cuts the file short while a
// window is mapped, touching a page past the new end raises SIGBUS. SigbusGuard turns that into
// a flag the scan checks: its handler puts zero pages over the rest of the watched window and
// lets the scan run on to the window's end, so no code is left half-way (no jump out of the
// scan, no string or table caught in mid-copy) and the scan just reports a read error.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine::file_map {

// On a 700 MB file windows of 2 to 8 MiB scanned fastest; 1 MiB windows lost most of the gain
// over reading, 16 MiB ones some of it.
constexpr std::size_t kWindowSize = std::size_t{4} << 20;

std::size_t PageSize();

// [offset, offset + size) of a file, mapped read-only for one sequential pass.
class Window {
 public:
  Window() = default;
  ~Window() { Unmap(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // `offset` is a multiple of the page size. False when the file cannot be mapped.
  bool Map(int fd, std::int64_t offset, std::size_t size);
  void Unmap();
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

// While it lives, and while a window is watched, a SIGBUS from a read of that window sets
// Faulted() instead of ending the program. Any other SIGBUS goes to the action that was in place
// before, which the guard puts back on its way out. One guard in the process at a time: a second
// one is not Active(), and its scan reads the file instead.
class SigbusGuard {
 public:
  SigbusGuard();
  ~SigbusGuard();
  SigbusGuard(const SigbusGuard&) = delete;
  SigbusGuard& operator=(const SigbusGuard&) = delete;

  // The handler is in place. It steps aside for good when a SIGBUS that is not its own comes,
  // so a scan must check this before it maps its next window.
  bool Active() const;
  void Watch(const Window& window);
  void Unwatch();
  // A read of a watched window faulted since the guard was made; what was read from the rest
  // of that window is zeros, not the file.
  bool Faulted() const;

 private:
  bool owner_ = false;
};

// What tests change to put window boundaries where they want them and to cut a file short
// mid-scan; the defaults are the program's.
struct TestHooks {
  std::size_t WindowSize = kWindowSize;  // a multiple of the page size
  bool NoMapping = false;                // every scan reads the file
  // Called after a window is mapped, before it is scanned; and after it is scanned.
  std::function<void(std::int64_t offset, std::size_t size)> AfterMap;
  std::function<void(std::int64_t offset, std::size_t size)> AfterScan;
};
TestHooks& Hooks();

}  // namespace engine::file_map
