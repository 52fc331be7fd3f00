// SPDX-License-Identifier: MIT
#include <iostream>
#include <string>
#include <vector>

#include "converter/zavopack_cli.h"
#include "platform/temporary_files.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  platform::RemoveTemporaryFilesOnSignals();
  // argv[0], the program's name, is skipped, so the list holds just the arguments; the range needs
  // argc of at least 1.
  std::vector<std::string> args(argv + 1, argv + argc);
  return converter::ZavopackMain(args, std::cin, std::cout, std::cerr);
}
