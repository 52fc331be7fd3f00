// SPDX-License-Identifier: MIT
#include "platform/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace platform {

int FinishStandardOutput(std::string_view program, int status) {
  // A write that failed before leaves the stream's error flag set, and errno as that write left
  // it when the writer stopped there (as the text outputs do); the flush writes the rest and
  // sets errno anew when the device still refuses it.
  const int before = errno;
  errno = 0;
  bool ok = std::fflush(stdout) == 0;
  int reason = errno;
  if (std::ferror(stdout) != 0) ok = false;
  std::cout.flush();
  if (!std::cout.good()) {
    ok = false;
    if (reason == 0) reason = errno;
  }
  if (reason == 0) reason = before;
  if (ok) return status;
  std::string line(program);
  line += ": cannot write to standard output";
  if (reason != 0) {
    line += ": ";
    line += std::strerror(reason);
  }
  line += '\n';
  std::fputs(line.c_str(), stderr);
  return 2;
}

}  // namespace platform
