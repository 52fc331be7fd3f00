// SPDX-License-Identifier: MIT
#include "platform/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform::huge_pages {
namespace {

constexpr std::size_t kSmallPage = 4096;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

}  // namespace

std::size_t MappedSize(std::size_t bytes, Pages pages) {
  return bytes >= kHugePage && pages == Pages::kHugeWhenLarge ? RoundUp(bytes, kHugePage) : RoundUp(bytes, kSmallPage);
}

void* Map(std::size_t bytes, bool reserveOnly, Pages pages) {
  std::size_t length = MappedSize(bytes, pages);
  int flags = MAP_PRIVATE | MAP_ANONYMOUS | (reserveOnly ? MAP_NORESERVE : 0);
  if (length < kHugePage || pages == Pages::kSmall) {
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, flags, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
  }
  // Map a huge page more than needed and trim both ends, so that the array starts on one.
  std::size_t total = length + kHugePage;
  void* p = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  auto* raw = static_cast<char*>(p);
  // Aligning an address needs it as a number.
  const std::size_t lead =
      RoundUp(reinterpret_cast<std::uintptr_t>(raw), kHugePage) - reinterpret_cast<std::uintptr_t>(raw);
  char* start = raw + lead;
  if (start > raw) ::munmap(raw, static_cast<std::size_t>(start - raw));
  char* end = raw + total;
  if (end > start + length) ::munmap(start + length, static_cast<std::size_t>(end - (start + length)));
  // Only a hint: without transparent huge pages the array works the same, only slower.
  ::madvise(start, length, MADV_HUGEPAGE);
  return start;
}

void* Remap(void* p, std::size_t oldBytes, std::size_t newBytes, Pages pages) {
  if (p == nullptr) return Map(newBytes, true, pages);
  void* q = ::mremap(p, MappedSize(oldBytes, pages), MappedSize(newBytes, pages), MREMAP_MAYMOVE);
  return q == MAP_FAILED ? nullptr : q;
}

void Advise(void* p, std::size_t bytes) {
  if (p == nullptr || bytes < kHugePage) return;
  auto* start = static_cast<char*>(p);
  // Aligning an address needs it as a number.
  const auto at = reinterpret_cast<std::uintptr_t>(start);
  const std::size_t lead = RoundUp(at, kHugePage) - at;
  const std::size_t whole = bytes > lead ? (bytes - lead) / kHugePage * kHugePage : 0;
  if (whole > 0) ::madvise(start + lead, whole, MADV_HUGEPAGE);
}

void Unmap(void* p, std::size_t bytes, Pages pages) { ::munmap(p, MappedSize(bytes, pages)); }

void Discard(void* p, std::size_t bytes, Pages pages) { ::madvise(p, MappedSize(bytes, pages), MADV_DONTNEED); }

}  // namespace platform::huge_pages
