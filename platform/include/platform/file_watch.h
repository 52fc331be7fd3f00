// SPDX-License-Identifier: MIT
#pragma once
// FileWatch: tells when a file has changed and the change has settled. A thread of its own waits
// on inotify for the file's directory (an editor that saves by writing a new file and renaming it
// over the old one is seen as well as one that writes in place), or, where inotify cannot be
// used, looks at the file's size and modification time every poll interval. After a change it
// waits until no further change came for the settle time, then calls `settled` once — on the
// watch's thread: the caller hands the work on to its own (ui::Application::Post).

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/file_identity.h"

namespace platform {

struct FileWatchTiming {
  std::chrono::milliseconds settle{200};  // no change for this long: the change is over
  std::chrono::milliseconds poll{1000};   // how often the file is looked at without inotify
  bool forcePolling = false;              // never inotify (the way without it, tested)
};

class FileWatch {
 public:
  FileWatch(std::string path, std::function<void()> settled, FileWatchTiming timing = {});
  ~FileWatch();  // stops the thread; no call of `settled` after it returns
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // True when the file is watched through inotify, false when polled.
  bool UsesInotify() const { return inotifyFd_ >= 0; }

 private:
  void Run();
  void RunInotify();
  void RunPolling();
  // Waits up to `wait` on the stop pipe and `fd` (-1: the pipe alone). 1 = `fd` readable,
  // 0 = the time passed, -1 = stop.
  int Wait(int fd, std::chrono::milliseconds wait) const;

  std::string path_;
  std::string directory_;
  std::string name_;  // the file's name in its directory
  std::function<void()> settled_;
  FileWatchTiming timing_;
  std::optional<FileIdentity> initial_;  // the file as the watch began
  int inotifyFd_ = -1;
  int stopFds_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace platform
