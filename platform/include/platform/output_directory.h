// SPDX-License-Identifier: MIT
#pragma once
// A directory that files are written into, opened once so that each file is made relative to it
// (no walk of the whole path a file) and written with one open, one write and one close. An
// entry already there under a file's name is replaced, never written through when it is a
// symbolic link: a link left in the directory cannot make a writer write anywhere else. Nothing
// is synced to the disk; the files are as durable as any other the system writes back.

#include <string>
#include <string_view>

namespace platform {

class OutputDirectory {
 public:
  OutputDirectory() = default;
  ~OutputDirectory() { Close(); }
  OutputDirectory(const OutputDirectory&) = delete;
  OutputDirectory& operator=(const OutputDirectory&) = delete;

  // Opens the directory `path`. False, with the system's reason in `reason`, when it is not one
  // or cannot be opened.
  bool Open(const std::string& path, std::string& reason);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Writes `bytes` as the file `name` (one name, without '/') of the directory, made or cut to
  // nothing first. Safe to call from several threads at once. False, with the system's reason,
  // when it cannot be written whole.
  bool WriteFile(const std::string& name, std::string_view bytes, std::string& reason) const;

  // The descriptor of the file `name`, made or cut to nothing, open for writing; -1 with the
  // reason set when it cannot be made. For a file written in pieces (OutputFile).
  int Create(const std::string& name, std::string& reason) const;

 private:
  int fd_ = -1;
};

// A file of an OutputDirectory written in pieces; the first failure is kept and told by Close.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Create(const OutputDirectory& dir, const std::string& name, std::string& reason);
  void Write(std::string_view bytes);
  // Closes the file: false, with the reason, when a write or the close failed.
  bool Close(std::string& reason);

 private:
  int fd_ = -1;
  int error_ = 0;  // errno of the first failed write
};

}  // namespace platform
