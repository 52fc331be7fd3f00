// SPDX-License-Identifier: MIT
#pragma once
// Temporary files that must not outlive the program: a file half-written beside the one it will
// replace (platform/replaced_file.h) is removed when the program ends by SIGINT, SIGTERM, SIGHUP
// or SIGQUIT, before the program dies of that signal as it would have. The handlers read a fixed
// table of the files being written, filled and emptied by the writers on any thread.

namespace platform {

// Installs the handlers that remove the registered temporary files, and ignores SIGXFSZ, so
// that a write past the file-size limit (ulimit -f) fails with EFBIG and is told as an error
// rather than ending the program with a temporary file left. For programs that write files.
void RemoveTemporaryFilesOnSignals();

// Registers the temporary file `path` (relative to the directory open on `dirFd`, or AT_FDCWD)
// for removal by the handlers; the slot to unregister, or -1 when the table is full (the file is
// then only removed by its writer).
int RegisterTemporaryFile(int dirFd, const char* path);
void UnregisterTemporaryFile(int slot);

}  // namespace platform
