// SPDX-License-Identifier: MIT
#include "platform/cpu_features.h"

namespace platform {

bool RunsAvx2() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
#else
  return false;
#endif
}

}  // namespace platform
