// SPDX-License-Identifier: MIT
#include "measure.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

// Runs programs as child processes to measure their wall time, CPU time and peak memory, with
// small helpers that read figures about this process and the machine. The timing functions go
// through RunChild, which spawns the command, drains its output, reaps it and throws on failure.
// They differ in the command line, in what becomes of the output and in which fields of ChildRun
// they return.
extern char** environ;

namespace bench {
// argv needs at least the program name, which is looked up in PATH. An exit status above
// worstStatus counts as failure.
ChildRun RunChild(const std::vector<std::string>& argv, ChildOutput output, int worstStatus) {
  int fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output == ChildOutput::kDevNull) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  } else {
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copy made by dup2 on
    // stdout lacks the flag and survives.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, the read loop below would never see end of file.
  if (fds[1] >= 0) close(fds[1]);
  if (rc != 0) {
    if (fds[0] >= 0) close(fds[0]);
    throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(rc));
  }
  ChildRun run;
  // Drain before waiting: a child that fills the pipe blocks until someone reads, so waiting first
  // could hang both.
  if (fds[0] >= 0) {
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    std::unique_ptr<char[]> buf(new char[kBlock]);
    for (;;) {
      const ssize_t n = read(fds[0], buf.get(), kBlock);
      if (n > 0) {
        run.lines += std::count(buf.get(), buf.get() + n, '\n');
        if (output == ChildOutput::kKeep) run.out.append(buf.get(), static_cast<std::size_t>(n));
      }
      if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    close(fds[0]);
  }
  int status = 0;
  rusage usage{};
  // wait4 rather than waitpid, because it also yields the resource usage of this one child.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // Wall time covers spawning, reading the output and reaping.
  run.wallMs = MsSince(start);
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000;
  };
  run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  run.peakKiB = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) > worstStatus) throw std::runtime_error(argv[0] + " failed");
  return run;
}

double TimeToDevNull(const std::vector<std::string>& argv) { return RunChild(argv, ChildOutput::kDevNull).wallMs; }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  // Sorted 1, 3, 5, 9 gives (3 + 5) / 2 = 4; with 1, 3, 5 the middle element 3 is returned.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// Reads the whole file and discards the data, so that later reads can come from the page cache;
// returns the bytes read.
std::int64_t WarmCache(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::unique_ptr<char[]> buf(new char[kBlock]);
  std::int64_t total = 0;
  for (;;) {
    ssize_t n = read(fd, buf.get(), kBlock);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += n;
  }
  close(fd);
  return total;
}

double TimeWcLines(const std::string& path, std::int64_t* lines) {
  const ChildRun run = RunChild({"wc", "-l", path}, ChildOutput::kKeep);
  // The count comes first in the output, so strtoll stops at the blank before the path.
  if (lines) *lines = std::strtoll(run.out.c_str(), nullptr, 10);
  return run.wallMs;
}

CommandCost CostOfCommand(const std::vector<std::string>& argv, std::int64_t* lines) {
  // Status 1 is accepted because tools such as grep use it for "no match".
  const ChildRun run = RunChild(argv, ChildOutput::kCount, 1);
  if (lines != nullptr) *lines = run.lines;
  return {.wallMs = run.wallMs, .cpuMs = run.cpuMs};
}

double TimeSortFolded(const std::string& path) {
  // LC_ALL=C makes sort compare bytes instead of using locale collation, and one thread keeps it
  // free of parallel speedup.
  return RunChild({"env", "LC_ALL=C", "sort", "-f", "--parallel=1", "-S", "1G", "-o", "/dev/null", path},
                  ChildOutput::kKeep)
      .wallMs;
}

double TimeCommand(const std::vector<std::string>& argv) { return RunChild(argv, ChildOutput::kKeep).wallMs; }

long SelfStatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The colon makes the whole field name match, not just its beginning.
  std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  }
  return -1;
}

std::string RunSelf(const std::vector<std::string>& args) {
  std::vector<std::string> argv{std::filesystem::read_symlink("/proc/self/exe").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunChild(argv, ChildOutput::kKeep).out;
}

ScratchDir::ScratchDir(const std::string& helpFileName, const std::string& target) : path_(dir_.path().string()) {
  // A relative link target would be resolved from the scratch directory, hence the absolute path.
  std::filesystem::create_symlink(std::filesystem::absolute(target), path_ + "/" + helpFileName);
}

std::string CpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) {
      std::size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
  }
  return "unknown";
}

int CpuCount() { return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)); }

}  // namespace bench
