// SPDX-License-Identifier: MIT
#include "platform/cpu_features.h"

#include <cstdlib>
#include <string_view>

namespace platform {

bool Runs(Isa isa) {
  if (isa == Isa::kBaseline) return true;
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
#else
  return false;
#endif
}

Isa ChosenIsa() {
  // Worked out once, on the first call: a later change of ZAVO_ISA has no effect.
  static const Isa chosen = [] {
    const char* forced = std::getenv("ZAVO_ISA");
    const std::string_view name = forced != nullptr ? forced : "";
    // Only this exact value matters; any other still goes through Runs, so no setting can select
    // AVX2 where it is not supported.
    if (name == "baseline") return Isa::kBaseline;
    return Runs(Isa::kAvx2) ? Isa::kAvx2 : Isa::kBaseline;
  }();
  return chosen;
}

}  // namespace platform
