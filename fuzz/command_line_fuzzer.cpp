// SPDX-License-Identifier: MIT
// The viewers' command line: any arguments (split at NUL bytes) are either read into what they
// ask for or refused with one line that says why; the same arguments always read the same way,
// and what the reading names (the file, the topic) comes from the arguments themselves.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/command_line.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool FromArguments(const std::string& s, const std::vector<std::string>& args) {
  if (s.empty()) return true;
  for (const std::string& a : args)
    if (a.find(s) != std::string::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  const apps::ParsedCommandLine first = apps::ParseCommandLine(args);
  const apps::ParsedCommandLine again = apps::ParseCommandLine(args);
  Check(first.ok == again.ok && first.error == again.error);
  if (!first.ok) {
    Check(!first.error.empty() && first.error.find('\n') == std::string::npos);
    return 0;
  }
  Check(first.error.empty());
  const apps::CommandLine& line = first.line;
  Check(line.action == again.line.action && line.file == again.line.file && line.topic == again.line.topic &&
        line.sorted == again.line.sorted && line.raw == again.line.raw && line.encoding == again.line.encoding);
  // An encoding is only ever one the arguments named.
  if (line.encoding) Check(FromArguments("--encoding", args));
  Check(FromArguments(line.file, args));
  Check(FromArguments(line.topic, args));
  return 0;
}
