// SPDX-License-Identifier: MIT
// The watch under the viewer's --watch (platform/file_watch.h), both ways it can see a file:
// through inotify and by looking at the file's size and time. Each save is reported once it has
// settled, and a save by rename over the file is seen as well as one in place.

#include "platform/file_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "common/temp_dir.h"

namespace {

// Counts the watch's reports; the wait for one is bounded only so that a broken watch cannot
// hang the run.
class Reports {
 public:
  void Add() {
    std::lock_guard lock(mutex_);
    ++count_;
    cv_.notify_all();
  }
  bool WaitFor(int count) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(20), [&] { return count_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int count_ = 0;
};

void Write(const std::filesystem::path& path, const std::string& text, int second) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(second));
}

TEST(FileWatch, ReportsASaveInPlaceAndARenameOverTheFile) {
  struct Case {
    const char* what;
    bool polling;
  };
  for (const Case c : {Case{"inotify", false}, Case{"polling", true}}) {
    SCOPED_TRACE(c.what);
    testutil::TempDir dir;
    const std::filesystem::path file = dir.path() / "HELP.TXT";
    Write(file, "one", 0);
    Reports reports;
    platform::FileWatchTiming timing;
    timing.forcePolling = c.polling;
    timing.poll = std::chrono::milliseconds(50);
    timing.settle = std::chrono::milliseconds(50);
    {
      platform::FileWatch watch(
          file.string(), [&] { reports.Add(); }, timing);
      EXPECT_EQ(watch.UsesInotify(), !c.polling);
      Write(file, "two, longer", 1);
      EXPECT_TRUE(reports.WaitFor(1)) << "a save in place";
      Write(dir.path() / "HELP.TXT.new", "three", 2);
      std::filesystem::rename(dir.path() / "HELP.TXT.new", file);
      EXPECT_TRUE(reports.WaitFor(2)) << "a rename over the file";
    }
  }
}

}  // namespace
