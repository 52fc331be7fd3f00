// SPDX-License-Identifier: MIT
#include <iostream>
#include <string>
#include <vector>

#include "checker/zavocheck_cli.h"
#include "platform/standard_input.h"
#include "platform/standard_output.h"

// Runs the checker on the arguments after the program name and lets FinishStandardOutput turn its
// status into the exit code.
int main(int argc, char** argv) {
  // Has to come before any output.
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  checker::CommandSetting setting;
  setting.standardInputIsPipe = platform::StandardInputIsPipe();
  int status = checker::ZavocheckMain(args, std::cout, std::cerr, setting);
  return platform::FinishStandardOutput("zavocheck", status);
}
