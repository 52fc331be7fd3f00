// SPDX-License-Identifier: MIT
#pragma once
// Files written into the output directory. An entry already there under the same name is
// removed first, never written through: a symbolic link left in the directory cannot make the
// export write anywhere else.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace exporter {

// Creates `dir` (and its parents) unless it is a directory already. False with `error` set when
// it cannot be made or is something else.
bool MakeOutputDirectory(const std::filesystem::path& dir, std::string& error);

// A file written in pieces; Close tells whether every byte reached it.
class OutputFile {
 public:
  bool Open(const std::filesystem::path& path, std::string& error);
  void Write(std::string_view bytes) { out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }
  bool Close(std::string& error);

 private:
  std::filesystem::path path_;
  std::ofstream out_;
};

// The whole of `bytes` as the file `path`.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace exporter
