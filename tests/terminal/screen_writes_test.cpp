// SPDX-License-Identifier: MIT
// How a screen leaves for the terminal: the probe program on a pseudo-terminal, its system calls
// seen through strace. Every write wakes the terminal (over a network it is a packet of its own),
// so a screen goes in a few writes, not in one for every cursor move.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace ui::terminal {
namespace {

using namespace std::chrono_literals;

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(at, end - at) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the terminal until `done` holds or `limit` passes.
template <class Done>
void ReadUntil(int master, std::string& out, Done done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
}

TEST(ScreenWrites, AWholeScreenLeavesInAFewWrites) {
  const std::string strace = FindOnPath("strace");
  if (strace.empty()) GTEST_SKIP() << "no strace on PATH: the probe's writes cannot be counted";
  testutil::TempDir dir;
  const std::string log = (dir.path() / "probe.log").string();
  const std::string trace = (dir.path() / "trace").string();

  // LeakSanitizer cannot run under a tracer: in a sanitizer build it would end the probe with 1.
  const char* asan = getenv("ASAN_OPTIONS");
  const std::string asanOptions =
      std::string(asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") + "detect_leaks=0";

  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
    // -y names each descriptor's file, so that the terminal's writes tell from the log's.
    execl(strace.c_str(), "strace", "-qq", "-y", "-e", "trace=write", "-o", trace.c_str(), ZAVO_TERM_PROBE, log.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string screen;
  ReadUntil(
      master, screen, [&] { return ReadFile(log).find("ready") != std::string::npos; }, 10s);
  ASSERT_NE(ReadFile(log).find("ready"), std::string::npos) << "the probe did not start";
  ASSERT_EQ(write(master, "q", 1), 1);
  ReadUntil(
      master, screen, [&] { return ReadFile(log).find("exit") != std::string::npos; }, 10s);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(master);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  // The probe's one screen: the writes to the terminal after it turned the mouse reports on, up
  // to the line the probe logs once Present has returned.
  std::ifstream lines(trace);
  int screenWrites = -1;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("write(", 0) != 0) continue;
    if (line.find("\\33[?1000h") != std::string::npos) {
      screenWrites = 0;
    } else if (line.find("probe.log") != std::string::npos) {
      break;
    } else if (screenWrites >= 0 &&
               (line.find("</dev/tty>") != std::string::npos || line.find("</dev/pts/") != std::string::npos)) {
      ++screenWrites;
    }
  }
  ASSERT_GE(screenWrites, 0) << "no write turned the mouse reports on:\n" << ReadFile(trace);
  std::printf("the probe's screen: %d writes\n", screenWrites);
  EXPECT_GE(screenWrites, 1) << ReadFile(trace);
  EXPECT_LE(screenWrites, 2) << ReadFile(trace);
  EXPECT_NE(screen.find("Probe"), std::string::npos);
}

}  // namespace
}  // namespace ui::terminal
