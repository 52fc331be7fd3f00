// SPDX-License-Identifier: MIT
#include "output_files.h"

#include <system_error>

namespace exporter {

// Makes the output directory and writes files into it; each step returns false and leaves a
// message in error when it fails. WriteWholeFile takes an OutputFile through Open, Write and Close
// in that order. Write itself reports nothing, so the result of Close must be checked.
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

bool OutputFile::Open(const std::filesystem::path& path, std::string& error) {
  path_ = path;
  std::error_code ec;
  // remove() takes away a link itself, not what it points to.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) std::filesystem::remove(path, ec);
  // By now a symbolic link of this name has been dealt with; an ordinary file is emptied and
  // filled again.
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool OutputFile::Close(std::string& error) {
  out_.close();
  // Stream error bits stay set, so this one test after close() also catches an earlier Write that
  // failed.
  if (!out_) {
    error = "cannot write " + path_.string();
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  OutputFile file;
  if (!file.Open(path, error)) return false;
  file.Write(bytes);
  return file.Close(error);
}

}  // namespace exporter
