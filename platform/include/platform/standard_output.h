// SPDX-License-Identifier: MIT
#pragma once
// The end of what a text mode writes on standard output (through stdout or std::cout): a full
// disk, a closed descriptor or an I/O error is told and makes the run fail, not lost in silence.

#include <string_view>

namespace platform {

// The exit status a text mode ends with, called once its last write is done: sends what is still buffered for standard
// output, and when some of the text could not be written says so on standard error in one line
// ("PROGRAM: cannot write to standard output: No space left on device") and returns 2 instead of
// `status`.
int FinishStandardOutput(std::string_view program, int status);

}  // namespace platform
