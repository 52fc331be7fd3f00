// SPDX-License-Identifier: MIT
#pragma once
// A program run on a pseudo-terminal of its own, as a user would run it in a terminal window:
// everything it writes to the terminal is read back with the time it arrived.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

class PtyProgram {
 public:
  // Starts `program` (no arguments) in directory `dir` on a new terminal of cols x rows, with
  // TERM=xterm-256color and a UTF-8 locale. Throws std::runtime_error when it cannot.
  PtyProgram(const std::string& program, const std::string& dir, int cols, int rows);
  // The same with arguments, and with `environment` changed first: "NAME=value" sets a variable,
  // a bare "NAME" removes it.
  PtyProgram(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& environment, const std::string& dir, int cols, int rows);
  ~PtyProgram();  // ends the program (SIGTERM, then SIGKILL) if it still runs
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // The moment just before the fork.
  Clock::time_point Started() const { return started_; }
  pid_t Pid() const { return pid_; }

  // Reads until the output since the start holds `needle`; returns when the read that completed
  // it arrived, or nothing when `limit` passes or the program ends first.
  std::optional<Clock::time_point> WaitFor(std::string_view needle, Millis limit);
  // The same for output that arrives after the first `from` bytes.
  std::optional<Clock::time_point> WaitFor(std::string_view needle, std::size_t from, Millis limit);

  // Reads until there is output past the first `from` bytes; when the read that brought it
  // arrived, or nothing when `limit` passes or the program ends first.
  std::optional<Clock::time_point> WaitForOutput(std::size_t from, Millis limit);

  // Reads until nothing has come for `quiet` (waiting at most `firstByte` for the first byte and
  // `limit` in all); returns the bytes read.
  std::size_t Drain(Millis quiet, Millis firstByte, Millis limit);

  // When the last output read so far arrived (Started() before any).
  Clock::time_point LastOutput() const { return lastOutput_; }

  void Send(std::string_view bytes);

  // The program's peak resident memory (VmHWM) in KiB, or -1.
  long PeakMemoryKiB() const;
  // A field of the program's /proc status in KiB ("VmRSS"), or -1.
  long MemoryKiB(const char* field) const;

  // Asks the program to end (SIGTERM, which the terminal backend takes as a request to quit),
  // reading its output meanwhile; true when it ended within `limit`.
  bool Stop(Millis limit);

  const std::string& Output() const { return output_; }

 private:
  // One read of whatever is there, waiting at most until `deadline`; false on timeout or EOF.
  bool ReadSome(Clock::time_point deadline, std::size_t* got);

  Clock::time_point started_;
  Clock::time_point lastOutput_;
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::string output_;
};

}  // namespace bench
