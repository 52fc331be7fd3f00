// SPDX-License-Identifier: MIT
#include "pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace bench {

// Runs a child on a pseudo-terminal and gathers all its output in one growing buffer. The waiting
// methods and Drain take in bytes through ReadSome, which stamps the arrival time, so output is
// consumed only while one of these calls or Stop runs. Positions passed as `from` are offsets in
// that buffer. The master side is non-blocking, which lets ReadSome keep deadlines by polling.
// Once Stop has reaped the child, `exited_` keeps it from being signalled again.
PtyProgram::PtyProgram(const std::string& program, const std::string& dir, int cols, int rows)
    : PtyProgram(program, {}, {}, dir, cols, rows) {}

PtyProgram::PtyProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment, const std::string& dir, int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  // Everything the child needs is made before the fork: it only calls what is safe there.
  std::vector<char*> argv;
  // These pointers reach into `program` and `args`, which stay alive until execv has copied them.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::pair<std::string, std::string>> sets;
  std::vector<std::string> unsets;
  for (const std::string& change : environment) {
    // Only the first '=' splits: "A=b=c" sets A to "b=c", and "A=" sets A to an empty value.
    const std::size_t eq = change.find('=');
    if (eq == std::string::npos) {
      unsets.push_back(change);
    } else {
      sets.emplace_back(change.substr(0, eq), change.substr(eq + 1));
    }
  }
  started_ = Clock::now();
  lastOutput_ = started_;
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // curses would take these over the terminal's real size.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    // Coming after the defaults above, the caller's changes win, even for TERM or LINES. A name
    // both removed and set ends up set.
    for (const std::string& name : unsets) unsetenv(name.c_str());
    for (const auto& [name, value] : sets) setenv(name.c_str(), value.c_str(), 1);
    // The chdir came first, so a relative `program` is looked up from `dir`; PATH is not searched.
    // A failure here doesn't throw in the parent, it only shows as a child that ends with 127.
    execv(program.c_str(), argv.data());
    // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would run
    // and flush a second time.
    _exit(127);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  if (!exited_ && pid_ > 0 && !Stop(Millis(2000))) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyProgram::ReadSome(Clock::time_point deadline, std::size_t* got) {
  *got = 0;
  // Reading comes before the deadline check, so waiting output is taken even when the deadline has
  // passed. An interrupted poll goes round again with the remaining time worked out anew.
  for (;;) {
    char buf[65536];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      lastOutput_ = Clock::now();
      output_.append(buf, static_cast<std::size_t>(n));
      *got = static_cast<std::size_t>(n);
      return true;
    }
    // EIO: the program closed its side of the terminal (it ended).
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
    auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{master_, POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>(left));
    if (r == 0) return false;
    if (r < 0 && errno != EINTR) return false;
  }
}

std::optional<Clock::time_point> PtyProgram::WaitFor(std::string_view needle, Millis limit) {
  return WaitFor(needle, 0, limit);
}

std::optional<Clock::time_point> PtyProgram::WaitFor(std::string_view needle, std::size_t from, Millis limit) {
  Clock::time_point deadline = Clock::now() + limit;
  std::size_t searchFrom = from;
  for (;;) {
    if (output_.find(needle, searchFrom) != std::string::npos) return Clock::now();
    // Only the tail is searched again, with enough old bytes for a needle split between two reads:
    // with 100 bytes held and a needle of 5, the next search starts at 95. The max keeps a match
    // from starting before `from`.
    searchFrom = std::max(from, output_.size() > needle.size() ? output_.size() - needle.size() : 0);
    std::size_t got = 0;
    if (!ReadSome(deadline, &got)) return std::nullopt;
    if (output_.find(needle, searchFrom) != std::string::npos) return Clock::now();
  }
}

std::optional<Clock::time_point> PtyProgram::WaitForOutput(std::size_t from, Millis limit) {
  Clock::time_point deadline = Clock::now() + limit;
  while (output_.size() <= from) {
    std::size_t got = 0;
    if (!ReadSome(deadline, &got)) return std::nullopt;
  }
  return Clock::now();
}

std::size_t PtyProgram::Drain(Millis quiet, Millis firstByte, Millis limit) {
  Clock::time_point end = Clock::now() + limit;
  std::size_t total = 0;
  Clock::time_point deadline = std::min(end, Clock::now() + firstByte);
  for (;;) {
    std::size_t got = 0;
    if (!ReadSome(deadline, &got)) return total;
    total += got;
    // Each read restarts the quiet period, but never past `end`. With `quiet` 50 ms and a last
    // read at 300 ms, Drain returns at about 350 ms.
    deadline = std::min(end, Clock::now() + quiet);
  }
}

void PtyProgram::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      // EAGAIN means the terminal's buffer is full for now; the loop tries again until every byte
      // is taken.
      if (errno == EINTR || errno == EAGAIN) continue;
      throw std::runtime_error(std::string("write to the terminal: ") + std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

long PtyProgram::PeakMemoryKiB() const { return MemoryKiB("VmHWM"); }

long PtyProgram::MemoryKiB(const char* field) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    // The colon in the prefix rules out longer field names. strtol skips the blanks before the
    // number and stops at the unit after it.
    if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  }
  return -1;
}

bool PtyProgram::Stop(Millis limit) {
  if (exited_) return true;
  kill(pid_, SIGTERM);
  Clock::time_point deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for, which counts as ended.
    if (r == pid_ || (r < 0 && errno == ECHILD)) {
      exited_ = true;
      return true;
    }
    std::size_t got = 0;
    // Reading goes on because a child blocked on a full terminal could not finish. When the
    // terminal is already closed ReadSome returns at once, and the sleep keeps the loop from
    // spinning.
    if (!ReadSome(std::min(deadline, Clock::now() + Millis(10)), &got)) usleep(1000);
  }
  return false;
}

}  // namespace bench
