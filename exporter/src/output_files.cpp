// SPDX-License-Identifier: MIT
#include "output_files.h"

#include <system_error>

namespace exporter {

// Prepares the output directory of an export and words its failures so that they name the path.
// OpenOutputDirectory makes the directory and opens it; WriteOutputFile then writes through that
// opened directory by file name, and its dir parameter serves only to spell the full path in the
// message.
bool MakeOutputDirectory(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    error = "cannot make the directory " + dir.string() + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
}

bool OpenOutputDirectory(const std::filesystem::path& dir, platform::OutputDirectory& out, std::string& error) {
  if (!MakeOutputDirectory(dir, error)) return false;
  std::string reason;
  if (!out.Open(dir.string(), reason)) {
    error = "cannot open the directory " + dir.string() + ": " + reason;
    return false;
  }
  return true;
}

bool WriteOutputFile(const platform::OutputDirectory& out, const std::filesystem::path& dir, const std::string& name,
                     std::string_view bytes, std::string& error) {
  std::string reason;
  if (out.WriteFile(name, bytes, reason)) return true;
  error = "cannot write " + (dir / name).string() + ": " + reason;
  return false;
}

// The count picks the wording: 0 says the directory is not changed, 1 gives "has 1 new file" and 3
// gives "has 3 new files". The caller must therefore count only files that were replaced
// completely.
std::string NoMemoryFor(const std::filesystem::path& dir, std::size_t written) {
  if (written == 0) return "not enough memory to export it; " + dir.string() + " not changed";
  return "not enough memory to export it; " + dir.string() + " has " + std::to_string(written) +
         (written == 1 ? " new file" : " new files") + ", each whole, and the rest as it was";
}

}  // namespace exporter
