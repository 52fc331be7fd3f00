// SPDX-License-Identifier: MIT
// Prints a case of the viewer-input fuzz target as its script of actions, and its help file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "event_script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: describe_script FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  zavo_fuzz::Script s = zavo_fuzz::DecodeScript(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::fputs(zavo_fuzz::Describe(s).c_str(), stdout);
  std::fputs("--- help file:\n", stdout);
  std::fwrite(s.file.data(), 1, s.file.size(), stdout);
  return 0;
}
