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

#include "help_checker.h"
#include "ui/cp437.h"

namespace checker_test {

// The lines in code page 437, each ended by CR LF.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += ui::cp437::FromUtf8(line);
    out += "\r\n";
  }
  return out;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zavo-check-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes the bytes as they are and returns the file's path.
  std::string Write(const std::string& name, std::string_view bytes) const {
    std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

// What the checker says about a file: each finding as "LINE:COL: error|warning: message" (UTF-8).
struct Report {
  std::vector<std::string> Findings;
  checker::CheckResult Result;
};

inline std::string Describe(const checker::Finding& f) {
  return std::to_string(f.Line) + ":" + std::to_string(f.Column) + ": " +
         (f.Kind == checker::Severity::kError ? "error: " : "warning: ") + ui::cp437::ToUtf8(f.Message);
}

inline Report CheckBytes(std::string_view bytes, const checker::CheckOptions& options = {}) {
  TempDir dir;
  std::string path = dir.Write("HELP.TXT", bytes);
  Report r;
  r.Result = checker::CheckHelpFile(path, options, [&](const checker::Finding& f) { r.Findings.push_back(Describe(f)); });
  return r;
}

}  // namespace checker_test
