// SPDX-License-Identifier: MIT
#pragma once
// A directory that files are written into, opened once so that each file is made relative to it
// (no walk of the whole path a file). Each file is written whole or not at all
// (platform/replaced_file.h): an entry already there under a file's name is replaced once the
// new file is complete, never written through when it is a symbolic link, so a link left in the
// directory cannot make a writer write anywhere else. Nothing is synced to the disk; the files
// are as durable as any other the system writes back.

#include <string>
#include <string_view>

#include "platform/file_identity.h"
#include "platform/replaced_file.h"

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

  // Writes `bytes` as the file `name` (one name, without '/') of the directory, replacing the
  // entry there once the whole is written. Safe to call from several threads at once. False,
  // with the system's reason, when it cannot be written whole; the entry is then as it was.
  bool WriteFile(const std::string& name, std::string_view bytes, std::string& reason) const;

  // Begins replacing the file `name`, for a file written in pieces.
  bool Replace(const std::string& name, ReplacedFile& file, std::string& reason) const;

  // The entry `name` is the file `file` (the same device and inode; a symbolic link there is
  // not the file it points to).
  bool Holds(const std::string& name, const FileIdentity& file) const;

 private:
  int fd_ = -1;
};

}  // namespace platform
