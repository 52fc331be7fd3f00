// SPDX-License-Identifier: MIT
#pragma once
// Small tools of the benchmark: medians, timing `wc -l`, warming the page cache, reading a
// process's memory figures, a scratch directory holding a viewer's help file.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace bench {

double Median(std::vector<double> values);

// Milliseconds since `from`.
double MsSince(std::chrono::steady_clock::time_point from);

// Reads the whole file once so that later reads come from the page cache; returns its size.
std::int64_t WarmCache(const std::string& path);

// Where a child's standard output goes: /dev/null, or a pipe read to its end and kept or only
// counted in lines (as a pager or `| cat` would take it).
enum class ChildOutput { kDevNull, kKeep, kCount };
// One run of a child: its wall time from just before the spawn to its end, the CPU time (user +
// system, from wait4) of it and of the children it waited for, its peak resident memory, and
// what it printed.
struct ChildRun {
  double wallMs = 0;
  double cpuMs = 0;
  long peakKiB = 0;
  std::int64_t lines = 0;
  std::string out;  // kKeep only
};
// Runs argv[0] (found in PATH); an exit status past `worstStatus` (or a signal) throws.
ChildRun RunChild(const std::vector<std::string>& argv, ChildOutput output, int worstStatus = 0);

// Runs argv with its standard output on /dev/null and returns the milliseconds until it ended.
double TimeToDevNull(const std::vector<std::string>& argv);
// Runs `wc -l path` as a user would (a child process, its answer read from a pipe) and returns
// the wall time in milliseconds; `lines` gets wc's count.
double TimeWcLines(const std::string& path, std::int64_t* lines);
// Milliseconds from spawning `argv` to its exit; throws when it fails.
double TimeCommand(const std::vector<std::string>& argv);

// What one run of a command cost: its wall time, and the CPU time (user + system, from wait4) of
// it and of the children it waited for, in milliseconds.
struct CommandCost {
  double wallMs = 0;
  double cpuMs = 0;
};
// Runs argv with its standard output into a pipe that is read and thrown away, as a pager or
// `| cat` would take it; exit status 0 or 1 (grep's "no line") is no failure. `lines`, when
// given, gets the number of lines it printed.
CommandCost CostOfCommand(const std::vector<std::string>& argv, std::int64_t* lines = nullptr);

// Runs `sort -f` on one thread, in the C locale, over the lines of `path` (output discarded) and
// returns the wall time in milliseconds.
double TimeSortFolded(const std::string& path);

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS"), or -1.
long SelfStatusKiB(const char* field);

// Runs this program again with `args` and returns what it wrote to stdout; throws on failure.
std::string RunSelf(const std::vector<std::string>& args);

// A fresh temporary directory in which `helpFileName` is a link to `target`; removed on
// destruction.
class ScratchDir {
 public:
  ScratchDir(const std::string& helpFileName, const std::string& target);
  const std::string& Path() const { return path_; }

 private:
  testutil::TempDir dir_;
  std::string path_;
};

// The processor's model name and the number of processors online.
std::string CpuModel();
int CpuCount();

}  // namespace bench
