// SPDX-License-Identifier: MIT
#pragma once
// How many threads a pass over a large file can start without taking the address space the rest
// of the program needs.

#include <cstddef>

namespace platform {

// Threads cost address space: a stack (8 MiB by default) and a malloc arena (64 MiB reserved)
// each. Under a limit on address space (ulimit -v) as many of `wanted` start as leave
// `restBytes` for the rest of the work, perhaps none; the caller then does the work itself.
// Without a limit this is `wanted`.
unsigned AffordableThreads(unsigned wanted, std::size_t restBytes);

}  // namespace platform
