// SPDX-License-Identifier: MIT
#include "platform/file_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/file_identity.h"

namespace platform {

FileWatch::FileWatch(std::string path, std::function<void()> settled, FileWatchTiming timing)
    : path_(std::move(path)), settled_(std::move(settled)), timing_(timing) {
  const std::size_t slash = path_.rfind('/');
  directory_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : path_.substr(0, slash));
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  // Taken before the constructor returns: a change made just after it is a change.
  initial_ = IdentityOfPath(path_);
  if (pipe2(stopFds_, O_CLOEXEC | O_NONBLOCK) != 0) stopFds_[0] = stopFds_[1] = -1;
  if (!timing_.forcePolling) {
    inotifyFd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // The directory, not the file: a rename over the file replaces the inode a watch of the file
    // would hold.
    constexpr std::uint32_t kEvents =
        IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM;
    if (inotifyFd_ >= 0 && inotify_add_watch(inotifyFd_, directory_.c_str(), kEvents) < 0) {
      close(inotifyFd_);
      inotifyFd_ = -1;
    }
  }
  thread_ = std::thread([this] { Run(); });
}

FileWatch::~FileWatch() {
  if (stopFds_[1] >= 0) {
    const char one = 1;
    [[maybe_unused]] ssize_t n = write(stopFds_[1], &one, 1);
  }
  thread_.join();
  for (int fd : {inotifyFd_, stopFds_[0], stopFds_[1]})
    if (fd >= 0) close(fd);
}

int FileWatch::Wait(int fd, std::chrono::milliseconds wait) const {
  std::array<pollfd, 2> fds = {pollfd{stopFds_[0], POLLIN, 0}, pollfd{fd, POLLIN, 0}};
  const nfds_t count = fd >= 0 ? 2 : 1;
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    const int r = poll(fds.data(), count, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;  // nothing to wait on: the watch ends
    if ((fds[0].revents & POLLIN) != 0) return -1;
    if (count == 2 && (fds[1].revents & POLLIN) != 0) return 1;
    if (r == 0) return 0;
  }
}

void FileWatch::Run() {
  if (stopFds_[0] < 0) return;  // without a way to stop it, no thread may wait
  if (inotifyFd_ >= 0) {
    RunInotify();
  } else {
    RunPolling();
  }
}

void FileWatch::RunInotify() {
  // Reads what came; true when one of the events names the watched file.
  auto takeEvents = [this] {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    bool ours = false;
    for (;;) {
      const ssize_t n = read(inotifyFd_, buffer.data(), buffer.size());
      if (n <= 0) return ours;
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
        inotify_event event{};
        std::memcpy(&event, buffer.data() + at, sizeof event);
        const char* name = buffer.data() + at + sizeof(inotify_event);
        if (event.len > 0 && name_ == std::string(name, strnlen(name, event.len))) ours = true;
        if ((event.mask & IN_Q_OVERFLOW) != 0) ours = true;  // events were lost: look again
        at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
      }
    }
  };
  for (;;) {
    if (Wait(inotifyFd_, std::chrono::hours(24)) < 0) return;
    if (!takeEvents()) continue;
    // Changed: wait for a quiet time, taking the writes that come meanwhile.
    for (;;) {
      const int r = Wait(inotifyFd_, timing_.settle);
      if (r < 0) return;
      if (r == 0) break;
      takeEvents();
    }
    settled_();
  }
}

void FileWatch::RunPolling() {
  std::optional<FileIdentity> seen = initial_;
  for (;;) {
    if (Wait(-1, timing_.poll) < 0) return;
    std::optional<FileIdentity> now = IdentityOfPath(path_);
    if (now == seen) continue;
    // Changed: looked at again after each settle time until it stays as it is.
    for (;;) {
      seen = now;
      if (Wait(-1, timing_.settle) < 0) return;
      now = IdentityOfPath(path_);
      if (now == seen) break;
    }
    settled_();
  }
}

}  // namespace platform
