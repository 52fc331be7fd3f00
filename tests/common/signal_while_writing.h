// SPDX-License-Identifier: MIT
#pragma once
// A program under test ended by a signal while it writes a file: run with the file hooks
// preloaded (file_hooks.cpp), it stops at its first write into a temporary file, and is sent
// the signal there. Header only, shared by the tests of the programs that write files.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace testutil {

struct SignalledRun {
  bool Stopped = false;  // the program reached a temporary file's first write
  int WaitStatus = 0;    // as waitpid gives it
};

// Runs `program` with `args` in the directory `dir` (its standard streams /dev/null), and sends
// `sig` once it stops writing a temporary file; a program that ends without writing one is not
// Stopped.
inline SignalledRun SignalWhileWriting(const std::string& program, const std::vector<std::string>& args,
                                       const std::filesystem::path& dir, const std::string& hooks, int sig) {
  const std::filesystem::path mark = dir.parent_path() / (dir.filename().string() + ".stopped");
  std::filesystem::remove(mark);
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd : {0, 1, 2}) ::dup2(null, fd);
    ::setenv("LD_PRELOAD", hooks.c_str(), 1);
    ::setenv("ZAVO_HOOK_PAUSE_MARK", mark.c_str(), 1);
    ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    ::execv(program.c_str(), raw.data());
    ::_exit(127);
  }
  SignalledRun run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(mark)) {
      run.Stopped = true;
      ::kill(pid, sig);
      break;
    }
    if (::waitpid(pid, &run.WaitStatus, WNOHANG) == pid) {
      std::filesystem::remove(mark);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!run.Stopped) ::kill(pid, SIGKILL);
  ::waitpid(pid, &run.WaitStatus, 0);
  std::filesystem::remove(mark);
  return run;
}

}  // namespace testutil
