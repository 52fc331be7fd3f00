// SPDX-License-Identifier: MIT
#pragma once
// A file written all at once or not at all: the bytes go into a new file beside it, which is
// renamed over it once complete. A failure at any step (a full disk, a file-size limit, a
// directory that cannot be written) leaves the file as it was and no temporary file behind; so
// does a program ended by a signal while it writes (platform/temporary_files.h).

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One file replaced, written in pieces: Begin makes the temporary file, Write adds to it (the
// first failure is kept), Commit renames it over the file. Destroyed without Commit, the
// temporary file is removed and the file is as it was.
class ReplacedFile {
 public:
  ReplacedFile() = default;
  ~ReplacedFile() { Abandon(); }
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Begins replacing `path`, relative to the directory open on `dirFd` (AT_FDCWD: the current
  // directory). False, with the system's reason, when no temporary file can be made beside it.
  bool Begin(int dirFd, const std::string& path, std::string& reason);
  void Write(std::string_view bytes);
  // Makes `path` hold what was written. A file already there is replaced (a symbolic link is
  // replaced, not written through) and its permissions carried over; a new one gets the usual
  // permissions of a new file. False, with the reason, when a write or a step failed: then
  // nothing has changed.
  bool Commit(std::string& reason);
  // Removes the temporary file; the file stays as it was.
  void Abandon();

 private:
  int dirFd_ = -1;
  int fd_ = -1;
  int error_ = 0;  // errno of the first failed write
  int slot_ = -1;  // the temporary file's registration with the signal handlers
  std::string path_;
  std::string temporary_;
};

// Makes `path` hold exactly `bytes`, as ReplacedFile does. Nothing on success, the reason
// otherwise.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes);

// What a program's output named on its command line is: a regular file (or none yet, or a
// symbolic link to either), which is replaced; a FIFO or a character device (a pipe, /dev/null,
// a terminal), which cannot be replaced without destroying it and is written into as a stream;
// or something else (a directory, a block device, a socket), which is refused.
enum class OutputKind { kReplaced, kStream, kRefused };
OutputKind KindOfOutput(const std::string& path);

// Writes `bytes` to `path` as KindOfOutput says: replaced whole, written into as a stream, or
// refused. Nothing on success, the reason otherwise.
std::optional<std::string> WriteOutput(const std::string& path, std::string_view bytes);

}  // namespace platform
