// SPDX-License-Identifier: MIT
#pragma once
// What the processor running us can do, for the loops that are built twice: once for every
// processor of the target and once with the vector instructions most have.

namespace platform {

// The processor runs AVX2 with POPCNT and BMI1, which the 32-byte loops of the help-file scan
// and the checker are compiled for. False where those loops are not built (not x86, not GCC).
bool RunsAvx2();

}  // namespace platform
