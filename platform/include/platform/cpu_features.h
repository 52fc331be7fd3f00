// SPDX-License-Identifier: MIT
#pragma once
// What the processor running us can do, for the byte loops that are built twice: once for every
// processor of the target and once with the vector instructions most have. The one question
// every such loop asks.

namespace platform {

// The instruction sets the byte loops are built for. kAvx2 is AVX2 with POPCNT and BMI1.
enum class Isa { kBaseline, kAvx2 };

// The processor runs `isa` (kAvx2: only on x86).
bool Runs(Isa isa);

// The set the loops take: the best this processor runs, or kBaseline when the environment says
// ZAVO_ISA=baseline (so that a test or a fuzz run can force the loops every processor runs).
// Asked once a process.
Isa ChosenIsa();

}  // namespace platform
