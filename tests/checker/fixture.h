// SPDX-License-Identifier: MIT
#pragma once
// Help files for the checker's tests: written in UTF-8 with the link markers as ◄ and ►, stored
// in code page 437 as the viewers read them, in a directory that lives as long as the test.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "charset/cp437.h"
#include "checker/help_checker.h"
#include "common/temp_dir.h"

namespace checker_test {

// The lines in code page 437, each ended by CR LF.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += charset::cp437::FromUtf8(line);
    out += "\r\n";
  }
  return out;
}

// The lines as they are (UTF-8), each ended by CR LF.
inline std::string Utf8Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

using testutil::TempDir;

// What the checker says about a file: each finding as "LINE:COL: error|warning: message" (UTF-8).
struct Report {
  std::vector<std::string> Findings;
  checker::CheckResult Result;
};

inline std::string Describe(const checker::Finding& f) {
  return std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
         (f.kind == checker::Severity::kError ? "error: " : "warning: ") +
         (f.utf8 ? f.message : charset::cp437::ToUtf8(f.message));
}

inline Report CheckBytes(std::string_view bytes, const checker::CheckOptions& options = {}) {
  TempDir dir;
  std::string path = dir.Write("HELP.TXT", bytes);
  Report r;
  r.Result =
      checker::CheckHelpFile(path, options, [&](const checker::Finding& f) { r.Findings.push_back(Describe(f)); });
  return r;
}

}  // namespace checker_test
