// SPDX-License-Identifier: MIT
#pragma once
// Memory straight from the kernel, asked for in 2 MiB pages when it is that large: for arrays
// looked up in random order, where with 4 KiB pages nearly every access first misses the
// processor's address-translation cache. The memory is zero-filled.

#include <cstddef>

namespace platform::huge_pages {

// What pages a mapping takes: 2 MiB ones once it is that large, or 4 KiB ones always (for memory
// written once from front to back and soon given back, where a huge page only half used would
// cost its whole 2 MiB).
enum class Pages { kHugeWhenLarge, kSmall };

// `bytes` of zeroed memory (rounded up to whole pages), aligned to 2 MiB when it is that large.
// `reserveOnly`: address space only, without counting it against the commit limit, for an
// array whose pages are touched as it grows. nullptr when the kernel refuses.
void* Map(std::size_t bytes, bool reserveOnly, Pages pages = Pages::kHugeWhenLarge);
// Moves a mapping to a larger size, keeping its contents; nullptr when the kernel refuses.
void* Remap(void* p, std::size_t oldBytes, std::size_t newBytes, Pages pages = Pages::kHugeWhenLarge);
void Unmap(void* p, std::size_t bytes, Pages pages = Pages::kHugeWhenLarge);
// Gives a mapping's pages back to the system but keeps the mapping (reading it then gives zeros):
// unlike unmapping, the page faults of other threads need not wait for it.
void Discard(void* p, std::size_t bytes, Pages pages = Pages::kHugeWhenLarge);
// Asks for 2 MiB pages for the whole 2 MiB pages within [p, p + bytes) of memory not yet touched
// (a large block from malloc): a block written once from end to end then takes a fault per 2 MiB,
// not per 4 KiB. Only a hint; blocks under 2 MiB are left alone.
void Advise(void* p, std::size_t bytes);
// The bytes a mapping of `bytes` takes: whole pages of the size Map uses for it.
std::size_t MappedSize(std::size_t bytes, Pages pages = Pages::kHugeWhenLarge);

}  // namespace platform::huge_pages
