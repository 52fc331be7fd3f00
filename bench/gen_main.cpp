// SPDX-License-Identifier: MIT
// zavo_bench_gen: writes one synthetic help file, for trying the viewers on files of any size.
//   zavo_bench_gen [--topics N] [--lines L] [--contents-lines C] [--seed S]
//                  [--topic NAME=LINES]... OUTPUT

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "help_gen.h"

namespace {

// Turns command-line options into a HelpFileShape, has GenerateHelpFile write the file and prints
// its size in bytes, lines and topics. Options that are not given keep the shape's defaults, and
// exactly one output path is required. The exit status is 2 for a usage error, 1 when generating
// throws and 0 on success.
int Usage() {
  std::fprintf(stderr,
               "usage: zavo_bench_gen [--topics N] [--lines L] [--contents-lines C] [--seed S]\n"
               "                      [--topic NAME=LINES]... OUTPUT\n"
               "Topic 1 is Contents, then numbered topics 'Topic 000001'..., then the --topic ones.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bench::HelpFileShape shape;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the word after the current option and moves i onto it, so the loop does not read it
    // again as an option. With "--seed 7 out", i goes from 1 to 2 here and the loop carries on at
    // 3.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        std::exit(Usage());
      }
      return argv[++i];
    };
    if (arg == "--topics") {
      shape.topics = std::stoll(value());
    } else if (arg == "--lines") {
      shape.linesPerTopic = std::stoi(value());
    } else if (arg == "--contents-lines") {
      shape.contentsLines = std::stoi(value());
    } else if (arg == "--seed") {
      shape.seed = std::stoull(value());
    } else if (arg == "--topic") {
      std::string v = value();
      // The last '=' splits, so a name may contain one itself: "a=b=5" gives topic "a=b" with 5
      // lines. An empty name is refused.
      std::size_t eq = v.rfind('=');
      if (eq == std::string::npos || eq == 0) return Usage();
      shape.extra.emplace_back(v.substr(0, eq), std::stoll(v.substr(eq + 1)));
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (output.empty()) {
      output = arg;
    } else {
      return Usage();
    }
  }
  if (output.empty()) return Usage();
  try {
    bench::GeneratedFile f = bench::GenerateHelpFile(output, shape);
    std::printf("%s: %lld bytes, %lld lines, %lld topics\n", output.c_str(), static_cast<long long>(f.bytes),
                static_cast<long long>(f.lines), static_cast<long long>(f.topics));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zavo_bench_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
