// SPDX-License-Identifier: MIT
#include <iostream>
#include <string>
#include <vector>

#include "charset/unicode.h"
#include "exporter/zavoexport_cli.h"
#include "platform/temporary_files.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  platform::RemoveTemporaryFilesOnSignals();
  // A large export uses most of its memory before its first case folding.
  charset::unicode::LoadTables();
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = exporter::ZavoexportMain(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
