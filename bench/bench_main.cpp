// SPDX-License-Identifier: MIT
// zavo_bench: the viewers' speed and memory on synthetic help files from 1 MB to 700 MB, each
// figure the median of several runs and set beside a figure of a known tool (`wc -l`) measured
// in the same run on the same file. Prints one table row per figure.
//
//   zavo_bench [--data DIR] [--zavo2 PROGRAM] [--runs N] [--only PARTS]
//
// DIR keeps the generated files between runs (they are made when missing). PARTS picks some of
// registration, start, show, page, list, sorted, picker, terminal, huge, again, copy, escape, find,
// dump, grep, grepcmd (only the rows of `--grep` against grep), export, check, checkshuffled, open.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "charset/encoding.h"
#include "engine/help.h"
#include "forms/help_forms.h"
#include "help_gen.h"
#include "helpfile/help_file.h"
#include "helpfile/text_search.h"
#include "measure.h"
#include "pty_program.h"
#include "ui/application.h"
#include "ui/headless.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"
#include "zavo2/viewer2_config.h"

extern char** environ;

namespace bench {
namespace {

using Steady = std::chrono::steady_clock;

struct Options {
  std::string dataDir = "build/bench-data";
  std::string zavo2 = "build/bin/zavo2";
  std::string zavoexport = "build/bin/zavoexport";
  std::string zavocheck = "build/bin/zavocheck";
  int runs = 5;
  std::string only;  // parts to run, comma-separated; empty: all
};

// The table

enum class Verdict { kInfo, kMet, kMissed };

struct Row {
  std::string figure;
  std::string measured;
  std::string reference;  // the comparison, measured in the same run
  std::string ratio;
  std::string target;
  Verdict verdict = Verdict::kInfo;
};

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  char buf[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

std::string Ms(double ms) { return ms < 10 ? Format("%.2f ms", ms) : Format("%.0f ms", ms); }
std::string Us(double us) { return us < 10 ? Format("%.2f µs", us) : Format("%.1f µs", us); }
std::string Mib(double bytes) { return Format("%.1f MiB", bytes / (1024.0 * 1024.0)); }

// The median with the number of runs and their range, so a busy machine shows in the table.
std::string MsRuns(const std::vector<double>& runs) {
  auto [lo, hi] = std::minmax_element(runs.begin(), runs.end());
  return Format("%s (%zu runs, %s–%s)", Ms(Median(runs)).c_str(), runs.size(), Ms(*lo).c_str(), Ms(*hi).c_str());
}

Verdict Check(bool met) { return met ? Verdict::kMet : Verdict::kMissed; }

void PrintTable(const std::vector<Row>& rows) {
  std::printf("\n| Figure | Measured | Same run, for comparison | Ratio | Target | Met |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const Row& r : rows) {
    const char* met = r.verdict == Verdict::kMet ? "yes" : r.verdict == Verdict::kMissed ? "**no**" : "—";
    std::printf("| %s | %s | %s | %s | %s | %s |\n", r.figure.c_str(), r.measured.c_str(), r.reference.c_str(),
                r.ratio.c_str(), r.target.c_str(), met);
  }
  std::fflush(stdout);
}

void Progress(const std::string& what) {
  std::fprintf(stderr, "  %s\n", what.c_str());
  std::fflush(stderr);
}

// The files

struct DataFile {
  std::string label;  // "700 MB"
  std::string path;
  HelpFileShape shape;
  std::int64_t bytes = 0;
};

DataFile Ensure(const std::string& dir, const std::string& label, const std::string& stem, const HelpFileShape& shape) {
  DataFile f{label, dir + "/" + ShapeFileName(stem, shape), shape, 0};
  if (!std::filesystem::exists(f.path)) {
    std::filesystem::create_directories(dir);
    Progress("generating " + f.path);
    GenerateHelpFile(f.path, shape);
  }
  f.bytes = static_cast<std::int64_t>(std::filesystem::file_size(f.path));
  return f;
}

HelpFileShape Numbered(std::int64_t topics) {
  HelpFileShape s;
  s.topics = topics;
  s.linesPerTopic = 12;
  s.contentsLines = 40;
  s.seed = 1;
  return s;
}

const std::vector<std::int64_t> kLongTopics = {10, 10000, 100000, 1000000};
std::string LongTopicName(std::int64_t lines) { return "Lines " + std::to_string(lines); }

HelpFileShape LongTopics() {
  HelpFileShape s;
  s.topics = 1;  // Contents only, then the long ones
  s.contentsLines = 40;
  s.seed = 2;
  for (std::int64_t n : kLongTopics) s.extra.emplace_back(LongTopicName(n), n);
  return s;
}

// Registration

// One registration in a fresh process of its own, as each viewer makes it, so that neither the
// benchmark's own memory nor a heap warmed by earlier runs counts. Prints the time, the memory
// before and after, the index's bytes and what it found.
int IndexChild(const std::string& path) {
  long before = SelfStatusKiB("VmHWM");
  helpfile::TopicIndex index;
  helpfile::HelpFile file;
  auto start = Steady::now();
  if (file.Open(path) != helpfile::HelpFile::Status::kOk || file.BuildIndex(index) != helpfile::HelpFile::Status::kOk)
    return 1;
  double ms = MsSince(start);
  std::size_t scanned = index.MemoryBytes();
  // The viewer's first topic lookup adds its table; the index as the viewer holds it includes it.
  index.BuildLookup();
  std::size_t withLookup = index.MemoryBytes();
  long after = SelfStatusKiB("VmHWM");
  long long lines = index.Topics[0].LineCount;
  for (std::size_t k = 1; k < index.Topics.size(); ++k) lines += index.Topics[k].LineCount + 2;
  std::printf("%.4f %ld %ld %zu %zu %zu %lld %s\n", ms, before, after, scanned, withLookup, index.Topics.size() - 1,
              lines, charset::EncodingName(index.encoding));
  return 0;
}

struct IndexRun {
  double ms = 0;
  long beforeKiB = 0, peakKiB = 0;
  std::size_t scannedBytes = 0, indexBytes = 0, topics = 0;
  long long lines = 0;   // every line the index accounts for, marker and name lines included
  std::string encoding;  // as the index tells it
};

IndexRun RunIndexChild(const std::string& path) {
  std::istringstream in(RunSelf({"--index-child", path}));
  IndexRun r;
  in >> r.ms >> r.beforeKiB >> r.peakKiB >> r.scannedBytes >> r.indexBytes >> r.topics >> r.lines >> r.encoding;
  if (!in || r.topics == 0) throw std::runtime_error("the registration of " + path + " failed");
  return r;
}

// Returns the median time of `wc -l` on the file.
double Registration(const DataFile& f, int runs, std::vector<Row>& rows, bool judged) {
  Progress("registration of " + f.label);
  WarmCache(f.path);
  std::vector<double> index, wc;
  std::int64_t wcLines = 0;
  IndexRun last;
  for (int r = 0; r < runs; ++r) {
    wc.push_back(TimeWcLines(f.path, &wcLines));
    last = RunIndexChild(f.path);
    index.push_back(last.ms);
  }
  double indexMs = Median(index), wcMs = Median(wc);
  double ratio = indexMs / wcMs;
  Row row{Format("Registration (`BuildIndex`, fresh process), %s file (%.0f MB, %zu topics)", f.label.c_str(),
                 static_cast<double>(f.bytes) / 1e6, last.topics),
          MsRuns(index),
          "`wc -l`: " + MsRuns(wc),
          Format("%.2f×", ratio),
          judged ? "≤ 1.2× `wc -l`" : "—",
          judged ? Check(ratio <= 1.2) : Verdict::kInfo};
  if (wcLines != last.lines) {
    row.reference +=
        Format(" (**line counts differ**: index %lld, wc %lld)", last.lines, static_cast<long long>(wcLines));
    row.verdict = Verdict::kMissed;
  }
  rows.push_back(row);

  double peak = last.peakKiB * 1024.0;
  double topics = static_cast<double>(last.topics);
  rows.push_back({Format("Peak resident memory after registration, %s file", f.label.c_str()), Mib(peak),
                  Format("program alone %s; index %s = %.1f bytes/topic (%.1f + %.1f lookup)",
                         Mib(last.beforeKiB * 1024.0).c_str(), Mib(static_cast<double>(last.indexBytes)).c_str(),
                         static_cast<double>(last.indexBytes) / topics, static_cast<double>(last.scannedBytes) / topics,
                         static_cast<double>(last.indexBytes - last.scannedBytes) / topics),
                  "—", judged ? "≤ 80 MiB" : "—", judged ? Check(peak <= 80.0 * 1024 * 1024) : Verdict::kInfo});
  return wcMs;
}

// The same file's shape written in UTF-8 against code page 437, in alternate runs: the index scan
// looks only at ASCII bytes (line ends, markers), so the encoding must cost next to nothing. Each
// file's time is taken against `wc -l` of that file: two files of one size can read at different
// speeds from the page cache of a virtual machine (seen here: 2× for `wc -l` alone), and the
// ratio of the ratios leaves that out.
void Utf8Registration(const DataFile& cp437, const DataFile& utf8, int runs, std::vector<Row>& rows) {
  Progress("registration of " + utf8.label);
  WarmCache(cp437.path);
  WarmCache(utf8.path);
  std::vector<double> cpMs, u8Ms, cpWc, u8Wc;
  IndexRun last;
  for (int r = 0; r < runs; ++r) {
    cpWc.push_back(TimeWcLines(cp437.path, nullptr));
    cpMs.push_back(RunIndexChild(cp437.path).ms);
    u8Wc.push_back(TimeWcLines(utf8.path, nullptr));
    last = RunIndexChild(utf8.path);
    u8Ms.push_back(last.ms);
  }
  const double u8Ratio = Median(u8Ms) / Median(u8Wc), cpRatio = Median(cpMs) / Median(cpWc);
  const double ratio = u8Ratio / cpRatio;
  Row row{Format("Registration of a UTF-8 file (`BuildIndex`, fresh process; %.0f MB, %zu topics)",
                 static_cast<double>(utf8.bytes) / 1e6, last.topics),
          MsRuns(u8Ms) + Format(", %.2f× its `wc -l`", u8Ratio),
          "the code page 437 file of the same shape: " + MsRuns(cpMs) + Format(", %.2f× its `wc -l`", cpRatio),
          Format("%.2f×", ratio),
          "≤ 1.1× code page 437",
          Check(ratio <= 1.1)};
  if (last.encoding != "utf-8") {
    row.reference += " (**read as " + last.encoding + "**)";
    row.verdict = Verdict::kMissed;
  }
  rows.push_back(row);
}

// The real program on a terminal

constexpr const char* kCaption = "Help: Contents";

struct StartRun {
  double ms = 0;
  long peakKiB = 0;
};

StartRun StartToFirstScreen(const std::string& zavo2, const std::string& dir) {
  PtyProgram p(zavo2, dir, 80, 25);
  auto shown = p.WaitFor(kCaption, Millis(60000));
  if (!shown) throw std::runtime_error("zavo2 showed no \"Help: Contents\" (" + dir + ")");
  StartRun r;
  r.ms = std::chrono::duration<double, std::milli>(*shown - p.Started()).count();
  p.Drain(Millis(100), Millis(100), Millis(2000));
  r.peakKiB = p.PeakMemoryKiB();
  p.Stop(Millis(3000));
  return r;
}

// `runs` starts of zavo2 in `dir` to its first screen, each after a `wc -l` of the file.
struct StartRuns {
  std::vector<double> ms, wc;
  long peakKiB = 0;
};
StartRuns TimeStarts(const Options& o, const DataFile& f, const ScratchDir& dir, int runs) {
  StartRuns out;
  for (int r = 0; r < runs; ++r) {
    out.wc.push_back(TimeWcLines(f.path, nullptr));
    StartRun run = StartToFirstScreen(o.zavo2, dir.Path());
    out.ms.push_back(run.ms);
    out.peakKiB = std::max(out.peakKiB, run.peakKiB);
  }
  return out;
}

// `ratioTarget` (against `wc -l`) and `peakTargetMiB` judge the rows; 0 leaves them unjudged.
void StartUp(const Options& o, const DataFile& f, int runs, std::vector<Row>& rows, double ratioTarget = 0,
             long peakTargetMiB = 0) {
  Progress("zavo2 start to first screen on " + f.label);
  ScratchDir dir("ZAVO2.TXT", f.path);
  WarmCache(f.path);
  const StartRuns starts = TimeStarts(o, f, dir, runs);
  const std::vector<double>&ms = starts.ms, &wc = starts.wc;
  const long peak = starts.peakKiB;
  double m = Median(ms), wcMs = Median(wc);
  double ratio = m / wcMs;
  rows.push_back({Format("`zavo2` start to painted first screen (80×25 pty), %s file", f.label.c_str()), MsRuns(ms),
                  "`wc -l`: " + MsRuns(wc), Format("%.2f×", ratio),
                  ratioTarget > 0 ? Format("≤ %g× `wc -l`", ratioTarget) : "—",
                  ratioTarget > 0 ? Check(ratio <= ratioTarget) : Verdict::kInfo});
  rows.push_back({Format("`zavo2` peak resident memory at its first screen, %s file", f.label.c_str()),
                  Mib(peak * 1024.0), "the whole program: index, terminal library, one topic", "—",
                  peakTargetMiB > 0 ? Format("≤ %ld MiB", peakTargetMiB) : "—",
                  peakTargetMiB > 0 ? Check(peak <= peakTargetMiB * 1024) : Verdict::kInfo});
}

// Small files: the cost of starting

// The one-minute load average, so that a row measured on a busy machine says so.
double LoadAverage() {
  double load = -1;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// From the start of a program on a fresh 80×25 terminal to the last byte of its first screen:
// the output that begins with `needle` and is followed by nothing for 50 ms.
double FirstScreenMs(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const std::string& dir, const std::string& needle) {
  PtyProgram p(program, args, environment, dir, 80, 25);
  if (!p.WaitFor(needle, Millis(10000))) throw std::runtime_error(program + " showed no \"" + needle + "\"");
  p.Drain(Millis(50), Millis(50), Millis(2000));
  const double ms = std::chrono::duration<double, std::milli>(p.LastOutput() - p.Started()).count();
  p.Stop(Millis(3000));
  return ms;
}

// The bundled reference, a file of 45 KB: below about 100k topics what a start costs before the
// file is read is most of the time to the first screen. Its peer shows the same file on the same
// terminal, without the user's preprocessor, options or history; the runs alternate.
void SmallFileStart(const Options& o, int runs, std::vector<Row>& rows) {
  const std::string less = FindOnPath("less");
  if (less.empty()) {
    Progress("no less on PATH: the first screen of docs/ZAVO2.TXT is left out");
    return;
  }
  Progress("zavo2 and less, first screen of docs/ZAVO2.TXT");
  const std::string file = std::string(ZAVO_SOURCE_DIR) + "/docs/ZAVO2.TXT";
  ScratchDir dir("ZAVO2.TXT", file);
  WarmCache(file);
  // The file's code page 437 bytes are characters of the DOS character set, not binary data.
  const std::vector<std::string> lessEnvironment = {"LESSOPEN", "LESSCLOSE", "LESS", "LESSHISTFILE=-",
                                                    "LESSCHARSET=dos"};
  const double load = LoadAverage();
  std::vector<double> ms, lessMs;
  for (int r = 0; r < runs; ++r) {
    lessMs.push_back(FirstScreenMs(less, {"ZAVO2.TXT"}, lessEnvironment, dir.Path(), "ZAVO2 AUTHOR"));
    ms.push_back(FirstScreenMs(o.zavo2, {}, {}, dir.Path(), kCaption));
  }
  const double ratio = Median(ms) / Median(lessMs);
  rows.push_back({Format("`zavo2` start to the last byte of its first screen (80×25 pty), bundled docs/ZAVO2.TXT "
                         "(load %.1f)",
                         load),
                  MsRuns(ms), "`less ZAVO2.TXT`: " + MsRuns(lessMs), Format("%.2f×", ratio), "≤ 1.0× `less`",
                  Check(ratio <= 1.0)});
}

// A file whose Contents alone has millions of lines: the first screen against `wc -l`, and the
// program's peak memory against the topic's bytes (its bytes in the file, and 8 bytes a line
// for where each line starts).
void HugeTopicStart(const Options& o, const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("zavo2 start to first screen on " + f.label);
  helpfile::HelpFile file;
  helpfile::TopicIndex index;
  if (file.Open(f.path) != helpfile::HelpFile::Status::kOk || file.BuildIndex(index) != helpfile::HelpFile::Status::kOk)
    throw std::runtime_error("cannot index " + f.path);
  const double topicBytes = static_cast<double>(index.Topics[2].FilePos - index.Topics[1].FilePos);
  const double topicLines = index.Topics[1].LineCount;
  ScratchDir dir("ZAVO2.TXT", f.path);
  WarmCache(f.path);
  const StartRuns starts = TimeStarts(o, f, dir, runs);
  const std::vector<double>&ms = starts.ms, &wc = starts.wc;
  const long peak = starts.peakKiB;
  double m = Median(ms), wcMs = Median(wc);
  rows.push_back({Format("`zavo2` start to painted first screen (80×25 pty), %s", f.label.c_str()), MsRuns(ms),
                  "`wc -l`: " + MsRuns(wc), Format("%.2f×", m / wcMs), "≤ 2.0× `wc -l`", Check(m <= 2.0 * wcMs)});
  const double allowed = 1.2 * topicBytes + 8 * topicLines;
  rows.push_back({Format("`zavo2` peak resident memory at its first screen, %s", f.label.c_str()), Mib(peak * 1024.0),
                  Format("the topic: %s in the file, %.0f lines; allowed 1.2× its bytes + 8 B a line = %s",
                         Mib(topicBytes).c_str(), topicLines, Mib(allowed).c_str()),
                  Format("%.2f×", peak * 1024.0 / topicBytes), "≤ 1.2× the topic's bytes + 8 B a line",
                  Check(peak * 1024.0 <= allowed)});
}

// zavoexport on a file, as text files and as a web site. Its peer writes as many files from the
// same file: `split -l` with the lines of a topic (marker, name and body: one file a topic, of
// the topic's bytes), which is what making a million files costs a standard tool that converts
// nothing; `wc -l` shows the read alone. Each run writes into a fresh directory, removed
// (untimed) after it; the runs alternate.
void Export(const Options& o, const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("zavoexport on " + f.label);
  WarmCache(f.path);
  const std::int64_t lines = 2 + f.shape.linesPerTopic;
  for (const char* kind : {"--text", "--html"}) {
    std::vector<double> ms, wc, split;
    for (int r = 0; r < runs; ++r) {
      testutil::TempDir out;
      wc.push_back(TimeWcLines(f.path, nullptr));
      ms.push_back(TimeCommand({o.zavoexport, kind, (out.path() / "site").string(), f.path}));
      testutil::TempDir peer;
      split.push_back(
          TimeCommand({"split", "-l", std::to_string(lines), "-a", "7", f.path, (peer.path() / "p").string()}));
    }
    double m = Median(ms), wcMs = Median(wc), splitMs = Median(split);
    rows.push_back({Format("`zavoexport %s` (a file a topic), %s file", kind, f.label.c_str()), MsRuns(ms),
                    Format("`split -l %lld` (a file a topic, unconverted): ", static_cast<long long>(lines)) +
                        MsRuns(split) + "; `wc -l`: " + MsRuns(wc),
                    Format("%.2f× `split`, %.0f× `wc -l`", m / splitMs, m / wcMs), "≤ 1.0× `split`",
                    Check(m <= splitMs)});
  }
}

// The search box of the site exported from a file, in headless Chromium: the time from the
// query typed on its index page to the first results drawn, the index in parts as the export
// writes it; its peer is the same site with the whole index in one file. Measured by
// site_search_time.mjs beside this file, with the browser test's npm packages; skipped with
// the reason when node, Chromium or those packages are missing.
void ExportSearch(const Options& o, const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("the exported site's search on " + f.label);
  const std::string figure =
      "first results of the exported site's search (two words), " + f.label + " file, headless Chromium";
  const std::filesystem::path source = ZAVO_SOURCE_DIR;
  const std::filesystem::path script = source / "bench" / "site_search_time.mjs";
  if (std::system("command -v node >/dev/null && command -v chromium >/dev/null") != 0 ||
      !std::filesystem::exists(source / "tests/exporter/browser/node_modules/puppeteer-core")) {
    rows.push_back({figure, "skipped",
                    "node, chromium or tests/exporter/browser/node_modules missing (tools/ensure-deps.sh)", "",
                    "≤ 300 ms", Verdict::kInfo});
    return;
  }
  testutil::TempDir out;
  const std::string site = (out.path() / "site").string();
  TimeCommand({o.zavoexport, "--html", site, f.path});
  const std::string command =
      "node '" + script.string() + "' '" + site + "' 'modem sysop' " + std::to_string(runs) + " 2>&1";
  std::string printed;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) printed.append(buffer, n);
    pclose(p);
  }
  // {"parts":[ms,...],"whole":[ms,...]}
  auto numbers = [&](const std::string& key) {
    std::vector<double> values;
    const std::string opening = "\"" + key + "\":[";
    const std::size_t at = printed.find(opening);
    if (at == std::string::npos) return values;
    const std::size_t from = at + opening.size();
    std::istringstream in(printed.substr(from, printed.find(']', from) - from));
    for (std::string item; std::getline(in, item, ',');) values.push_back(std::stod(item));
    return values;
  };
  const std::vector<double> parts = numbers("parts"), whole = numbers("whole");
  if (parts.empty() || whole.empty()) throw std::runtime_error("site_search_time.mjs: " + printed);
  const double m = Median(parts), peer = Median(whole);
  rows.push_back({figure, MsRuns(parts), "the whole index in one file: " + MsRuns(whole),
                  Format("%.2f× one file", m / peer), "≤ 300 ms", Check(m <= 300)});
}

// Text search across all topics

// One search of every topic in a fresh process of its own, as the find dialog makes it: the index
// built first (untimed), then the scan with the dialog's cap on the listed lines, the hits kept
// as the dialog keeps them. Prints the time to the last result, the time to the first, the lines
// matched, the peak memory before and after the scan and the bytes of the kept results.
int ScanChild(const std::string& path, const std::string& text, bool matchCase, bool regex) {
  helpfile::TopicIndex index;
  helpfile::HelpFile file;
  if (file.Open(path) != helpfile::HelpFile::Status::kOk || file.BuildIndex(index) != helpfile::HelpFile::Status::kOk)
    return 1;
  helpfile::TextPattern pattern = helpfile::TextPattern::Compile(text, {.matchCase = matchCase, .regex = regex});
  if (!pattern.Valid()) return 1;
  long before = SelfStatusKiB("VmHWM");
  class KeepingSink : public helpfile::TextHitSink {
   public:
    explicit KeepingSink(Steady::time_point start) : start_(start) {}
    void OnHits(std::vector<helpfile::TextHit>& hits, std::int64_t, std::int64_t, std::int64_t) override {
      if (!hits.empty() && firstMs < 0) firstMs = MsSince(start_);
      for (helpfile::TextHit& h : hits) {
        bytes += sizeof(helpfile::TextHit) + h.text.capacity();
        kept.push_back(std::move(h));
      }
    }
    double firstMs = -1;
    std::size_t bytes = 0;
    std::vector<helpfile::TextHit> kept;

   private:
    Steady::time_point start_;
  };
  helpfile::TextScanOptions options;
  options.listCap = 10000;
  auto start = Steady::now();
  KeepingSink sink(start);
  helpfile::TextScanResult r = helpfile::ScanTopicText(path, index, pattern, sink, options);
  double ms = MsSince(start);
  if (r.status != helpfile::HelpFile::Status::kOk) return 1;
  long after = SelfStatusKiB("VmHWM");
  std::printf(
      "%.4f %.4f %lld %ld %ld %zu\n", ms, sink.firstMs, static_cast<long long>(r.matched), before, after,
      sink.bytes + sink.kept.capacity() * sizeof(helpfile::TextHit) - sink.kept.size() * sizeof(helpfile::TextHit));
  return 0;
}

struct ScanRun {
  double ms = 0, firstMs = -1;
  long long matched = 0;
  long beforeKiB = 0, afterKiB = 0;
  std::size_t resultBytes = 0;
};

ScanRun RunScanChild(const std::string& path, const std::string& text, bool matchCase, bool regex) {
  std::istringstream in(RunSelf({"--scan-child", path, text, matchCase ? "1" : "0", regex ? "1" : "0"}));
  ScanRun r;
  in >> r.ms >> r.firstMs >> r.matched >> r.beforeKiB >> r.afterKiB >> r.resultBytes;
  if (!in) throw std::runtime_error("the search of " + path + " for '" + text + "' failed");
  return r;
}

// The search of every topic against GNU grep counting the same lines of the same file, alternating
// run by run; the first result's time where it lies in the first megabyte; the memory the scan
// adds to the viewer's (its index is built before the figure starts).
void SearchAllTopics(const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("text search across the topics of " + f.label);
  WarmCache(f.path);
  const bool manyCores = CpuCount() >= 4;
  const struct {
    const char* what;
    const char* text;
    bool matchCase, regex;
    std::vector<std::string> grep;  // the peer's options
    double target;                  // the ratio to grep's time
  } cases[] = {
      {"literal, case-blind, a text on no line",
       "Topic 788922 menu",
       false,
       false,
       {"-c", "-i", "-F"},
       manyCores ? 0.5 : 1.0},
      {"literal, case-blind, a rare phrase",
       "menu help topic",
       false,
       false,
       {"-c", "-i", "-F"},
       manyCores ? 0.5 : 1.0},
      {"literal, case-blind, a common word", "upload", false, false, {"-c", "-i", "-F"}, manyCores ? 0.5 : 1.0},
      {"regex, case kept", "pass[a-z]+d t", true, true, {"-c", "-E"}, 1.5},
  };
  double worstAddedKiB = 0, allowedKiB = 0;
  std::string worstCase;
  for (const auto& c : cases) {
    std::vector<double> ours, first, grep;
    ScanRun last;
    for (int r = 0; r < runs; ++r) {
      // Through sh, because grep's status 1 (no line counted) is no failure here.
      std::string command = "grep";
      for (const std::string& a : c.grep) command += " " + a;
      grep.push_back(TimeCommand({"sh", "-c", command + " -- \"$0\" \"$1\" || test $? = 1", c.text, f.path}));
      last = RunScanChild(f.path, c.text, c.matchCase, c.regex);
      ours.push_back(last.ms);
      if (last.firstMs >= 0) first.push_back(last.firstMs);
    }
    std::string peer = "`grep";
    for (const std::string& a : c.grep) peer += " " + a;
    peer += "`";
    double ratio = Median(ours) / Median(grep);
    rows.push_back({Format("Search all topics, %s (`%s`, %lld lines), %s file, to the last result", c.what, c.text,
                           last.matched, f.label.c_str()),
                    MsRuns(ours), peer + ": " + MsRuns(grep), Format("%.2f×", ratio),
                    Format("≤ %.1f× %s", c.target, peer.c_str()), Check(ratio <= c.target)});
    if (!first.empty() && std::string(c.text) == "upload") {
      rows.push_back({Format("Search all topics, first result on its way to the screen (`%s`, in the first "
                             "megabyte), %s file",
                             c.text, f.label.c_str()),
                      MsRuns(first), "to the last result: " + Ms(Median(ours)), "—", "≤ 50 ms",
                      Check(Median(first) <= 50)});
    }
    double added = static_cast<double>(last.afterKiB - last.beforeKiB);
    double allowed = 16 * 1024 + static_cast<double>(last.resultBytes) / 1024;
    if (worstCase.empty() || added - allowed > worstAddedKiB - allowedKiB) {
      worstAddedKiB = added;
      allowedKiB = allowed;
      worstCase = c.text;
    }
  }
  rows.push_back({Format("Peak memory the search of all topics adds to the index's, %s file (worst: `%s`)",
                         f.label.c_str(), worstCase.c_str()),
                  Mib(worstAddedKiB * 1024),
                  Format("allowed: 16 MiB + the kept results (%s)", Mib((allowedKiB - 16 * 1024) * 1024).c_str()), "—",
                  "≤ 16 MiB + results", Check(worstAddedKiB <= allowedKiB)});
}

// `zavo2 --grep` as a user runs it, against grep run the same way in the same run (alternating,
// each its output into a pipe): the CPU time both spend on a rare phrase, the time on one CPU, and
// the time with millions of lines printed into `| cat`. Each tool as typed, without options:
// the viewer's search is case-blind, grep's keeps the case.
void GrepCommand(const Options& o, const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("--grep against grep, " + f.label);
  WarmCache(f.path);
  const std::string rare = "menu help topic";
  const std::string common = "me";
  struct Runs {
    std::vector<double> ms, cpuMs;
    std::int64_t lines = 0;
    void Add(const CommandCost& c) {
      ms.push_back(c.wallMs);
      cpuMs.push_back(c.cpuMs);
    }
  };
  auto pair = [&](const std::vector<std::string>& ours, const std::vector<std::string>& grep, Runs& a, Runs& b) {
    for (int r = 0; r < runs; ++r) {
      b.Add(CostOfCommand(grep, &b.lines));
      a.Add(CostOfCommand(ours, &a.lines));
    }
  };

  Runs ours, grep;
  pair({o.zavo2, "--grep", rare, f.path}, {"grep", "-n", "-F", "--", rare, f.path}, ours, grep);
  double ratio = Median(ours.cpuMs) / Median(grep.cpuMs);
  rows.push_back(
      {Format("`zavo2 --grep` CPU time (user + system), a rare phrase (`%s`, %lld lines; grep %lld), %s file",
              rare.c_str(), static_cast<long long>(ours.lines), static_cast<long long>(grep.lines), f.label.c_str()),
       MsRuns(ours.cpuMs), "`grep -n -F`: " + MsRuns(grep.cpuMs), Format("%.2f×", ratio), "≤ 1.5× grep's CPU time",
       Check(ratio <= 1.5)});

  if (std::system("taskset -c 0 true >/dev/null 2>&1") != 0) {
    Progress("no taskset here, or CPU 0 not ours: the row on one CPU is left out");
  } else {
    Runs one, grepOne;
    pair({"taskset", "-c", "0", o.zavo2, "--grep", rare, f.path},
         {"taskset", "-c", "0", "grep", "-n", "-F", "--", rare, f.path}, one, grepOne);
    ratio = Median(one.ms) / Median(grepOne.ms);
    rows.push_back({Format("`zavo2 --grep` on 1 CPU (`taskset -c 0`), `%s`, %s file", rare.c_str(), f.label.c_str()),
                    MsRuns(one.ms), "`taskset -c 0 grep -n -F`: " + MsRuns(grepOne.ms), Format("%.2f×", ratio),
                    "≤ 1.5× grep", Check(ratio <= 1.5)});
  }

  // Through sh for the pipe into cat; the line count from a run into this program's pipe.
  Runs many, grepMany, counted;
  const std::string toCat = " -- \"$1\" \"$2\" | cat >/dev/null";
  pair({"sh", "-c", "\"$0\" --grep" + toCat, o.zavo2, common, f.path},
       {"sh", "-c", "\"$0\" -n -F" + toCat, "grep", common, f.path}, many, grepMany);
  CostOfCommand({o.zavo2, "--grep", common, f.path}, &counted.lines);
  ratio = Median(many.ms) / Median(grepMany.ms);
  rows.push_back({Format("`zavo2 --grep %s \\| cat`, %lld lines printed, %s file", common.c_str(),
                         static_cast<long long>(counted.lines), f.label.c_str()),
                  MsRuns(many.ms), "`grep -n -F " + common + " \\| cat`: " + MsRuns(grepMany.ms),
                  Format("%.2f×", ratio), "≤ 1.0× `grep -n \\| cat`", Check(ratio <= 1.0)});
}

// Bytes written to the terminal for keys on the first page of Contents (its 40 lines fill the
// page and scroll).
// `zavo2 --dump-all` of the 700 MB file against `cat` of the same file, both into /dev/null from
// the page cache: the text output must keep up with reading the file.
void DumpAll(const Options& o, const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("--dump-all of " + f.label);
  WarmCache(f.path);
  std::vector<double> dump, cat;
  for (int r = 0; r < runs; ++r) {
    cat.push_back(TimeToDevNull({"cat", f.path}));
    dump.push_back(TimeToDevNull({o.zavo2, "--dump-all", f.path}));
  }
  double ratio = Median(dump) / Median(cat);
  rows.push_back({Format("`zavo2 --dump-all` into /dev/null, %s file", f.label.c_str()), MsRuns(dump),
                  "`cat FILE > /dev/null`: " + MsRuns(cat), Format("%.2f×", ratio), "≤ 1.5× `cat`",
                  Check(ratio <= 1.5)});
}

// zavocheck

// zavocheck on `f` with `args` before the file, into /dev/null, against `wc -l` of the same
// file in the same run, both from the page cache.
void CheckerRow(const Options& o, const DataFile& f, const std::vector<std::string>& args, const std::string& figure,
                double limit, int runs, std::vector<Row>& rows) {
  Progress("zavocheck " + figure);
  WarmCache(f.path);
  std::vector<double> check, wc;
  std::vector<std::string> argv{o.zavocheck};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(f.path);
  for (int r = 0; r < runs; ++r) {
    wc.push_back(TimeWcLines(f.path, nullptr));
    check.push_back(TimeToDevNull(argv));
  }
  double ratio = Median(check) / Median(wc);
  rows.push_back({figure, MsRuns(check), "`wc -l`: " + MsRuns(wc), Format("%.2f×", ratio),
                  Format("≤ %.1f× `wc -l`", limit), Check(ratio <= limit)});
}

// zavocheck on a file of the size an author writes, by the time an author feels.
void CheckerTimeRow(const Options& o, const DataFile& f, double limitMs, int runs, std::vector<Row>& rows) {
  Progress("zavocheck, " + f.label + " file");
  WarmCache(f.path);
  std::vector<double> check;
  for (int r = 0; r < runs; ++r) check.push_back(TimeToDevNull({o.zavocheck, f.path}));
  rows.push_back({"`zavocheck`, " + f.label + " file", MsRuns(check), "—", "—", "≤ " + Ms(limitMs),
                  Check(Median(check) <= limitMs)});
}

void Checker(const Options& o, const DataFile& author, const DataFile& large, const DataFile& many, int runs,
             std::vector<Row>& rows) {
  CheckerTimeRow(o, author, 100, runs, rows);
  CheckerRow(o, large, {}, "`zavocheck`, " + large.label + " file (1M topics)", 3.0, runs, rows);
  // A page of 10 columns makes every line of the 10M topics a warning.
  CheckerRow(o, many, {"--width=10"}, "`zavocheck --width=10`, 10M topics, a warning a line, shown up to 100", 4.0,
             runs, rows);
  CheckerRow(o, many, {"--width=10", "--max-errors=0"},
             "`zavocheck --width=10 --max-errors=0`, 10M topics, every warning into /dev/null", 10.0, runs, rows);
}

// zavocheck on names in no order: its time against `wc -l`, its peak memory against the peak of
// a fresh process that builds the viewer's index and lookup of the same file.
void CheckerShuffled(const Options& o, const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("zavocheck, " + f.label);
  WarmCache(f.path);
  std::vector<double> check, wc;
  long checkPeak = 0;
  IndexRun index;
  for (int r = 0; r < runs; ++r) {
    wc.push_back(TimeWcLines(f.path, nullptr));
    const ChildRun run = RunChild({o.zavocheck, f.path}, ChildOutput::kDevNull);
    check.push_back(run.wallMs);
    checkPeak = std::max(checkPeak, run.peakKiB);
    if (r == 0) index = RunIndexChild(f.path);
  }
  double ratio = Median(check) / Median(wc);
  rows.push_back({"`zavocheck`, " + f.label, MsRuns(check), "`wc -l`: " + MsRuns(wc), Format("%.2f×", ratio),
                  "≤ 2.0× `wc -l`", Check(ratio <= 2.0)});
  double memory = static_cast<double>(checkPeak) / static_cast<double>(index.peakKiB);
  rows.push_back({"Peak resident memory of `zavocheck`, " + f.label, Mib(checkPeak * 1024.0),
                  "the viewer's index and lookup, fresh process: " + Mib(index.peakKiB * 1024.0),
                  Format("%.2f×", memory), "≤ 2.0× the index", Check(memory <= 2.0)});
}

void TerminalBytes(const Options& o, const DataFile& f, int pageCells, int runs, std::vector<Row>& rows) {
  Progress("bytes written to the terminal");
  ScratchDir dir("ZAVO2.TXT", f.path);
  PtyProgram p(o.zavo2, dir.Path(), 80, 25);
  if (!p.WaitFor(kCaption, Millis(30000))) throw std::runtime_error("zavo2 showed no first screen");
  p.Drain(Millis(300), Millis(300), Millis(5000));
  auto key = [&](std::string_view bytes) {
    p.Send(bytes);
    return static_cast<double>(p.Drain(Millis(150), Millis(1000), Millis(5000)));
  };
  const std::string_view kDown = "\x1b[B", kUp = "\x1b[A";
  std::vector<double> down;
  for (int r = 0; r < runs; ++r) down.push_back(key(kDown));
  for (int r = 0; r < runs; ++r) key(kUp);
  double maxDown = *std::max_element(down.begin(), down.end());
  double m = Median(down);
  rows.push_back({"Bytes written to the terminal for one Down key on a full page (80×25 pty)",
                  Format("%.0f bytes (largest %.0f)", m, maxDown), Format("page cells: %d", pageCells),
                  Format("%.2f", maxDown / pageCells), "≤ page cells", Check(maxDown <= pageCells && m > 0)});

  double up = key(kUp);  // at the top already
  rows.push_back({"Bytes for a key that changes nothing (Up on the first line)", Format("%.0f bytes", up), "—", "—",
                  "0", Check(up == 0)});
  // Contents again: the page is painted anew from its first line; once Back and History are
  // enabled nothing on the screen differs.
  for (int r = 0; r < 3; ++r) key("c");
  std::vector<double> again;
  for (int r = 0; r < runs; ++r) again.push_back(key("c"));
  double most = *std::max_element(again.begin(), again.end());
  rows.push_back({"Bytes for a repaint that changes nothing (C: Contents shown again)", Format("%.0f bytes", most), "—",
                  "—", "0", Check(most == 0)});
}

// The topic list

// The topic names of `f`, one a line, for `sort -f` to sort (made once, beside the file).
std::string NamesFile(const DataFile& f) {
  std::string path = f.path + ".names";
  if (std::filesystem::exists(path)) return path;
  helpfile::HelpFile file;
  helpfile::TopicIndex index;
  if (file.Open(f.path) != helpfile::HelpFile::Status::kOk || file.BuildIndex(index) != helpfile::HelpFile::Status::kOk)
    throw std::runtime_error("cannot index " + f.path);
  std::string partial = path + ".partial";
  std::FILE* out = std::fopen(partial.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot create " + partial);
  for (std::size_t k = 1; k < index.TopicNames.size(); ++k) {
    std::string_view name = index.TopicNames[k];
    std::fwrite(name.data(), 1, name.size(), out);
    std::fputc('\n', out);
  }
  if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + partial);
  std::filesystem::rename(partial, path);
  return path;
}

// The real zavo2: S opens the topic list (timed to the read that completes its prompt), Escape
// closes it; the first open, then the later ones; the memory the program holds before the first
// open and after the last close.
void TopicList(const Options& o, const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("topic list on " + f.label);
  std::string names = NamesFile(f);
  WarmCache(f.path);
  WarmCache(names);
  std::vector<double> sortMs;
  for (int r = 0; r < runs; ++r) sortMs.push_back(TimeSortFolded(names));
  double peer = Median(sortMs);

  constexpr std::string_view kPrompt = "Select topic to display:";
  std::vector<double> first, later;
  long addedKiB = 0, heldKiB = 0;
  for (int r = 0; r < runs; ++r) {
    ScratchDir dir("ZAVO2.TXT", f.path);
    PtyProgram p(o.zavo2, dir.Path(), 80, 25);
    if (!p.WaitFor(kCaption, Millis(120000))) throw std::runtime_error("zavo2 showed no first screen");
    p.Drain(Millis(200), Millis(200), Millis(5000));
    long before = p.MemoryKiB("VmRSS");
    auto open = [&] {
      std::size_t from = p.Output().size();
      auto sent = Clock::now();
      p.Send("s");
      auto shown = p.WaitFor(kPrompt, from, Millis(120000));
      if (!shown) throw std::runtime_error("zavo2 showed no topic list");
      double ms = std::chrono::duration<double, std::milli>(*shown - sent).count();
      p.Drain(Millis(100), Millis(100), Millis(5000));
      return ms;
    };
    auto close = [&] {
      p.Send("\x1b");
      p.Drain(Millis(200), Millis(1000), Millis(5000));
    };
    first.push_back(open());
    heldKiB = std::max(heldKiB, p.MemoryKiB("VmRSS") - before);
    close();
    for (int again = 0; again < 3; ++again) {
      later.push_back(open());
      close();
    }
    addedKiB = std::max(addedKiB, p.MemoryKiB("VmRSS") - before);
    p.Stop(Millis(3000));
  }
  double m1 = Median(first), m2 = Median(later);
  rows.push_back({Format("Open the topic list (S), first time, %s", f.label.c_str()), MsRuns(first),
                  "`sort -f` of the names (1 thread, C locale): " + MsRuns(sortMs), Format("%.2f×", m1 / peer),
                  "≤ 1.0× `sort -f`", Check(m1 <= peer)});
  rows.push_back({Format("Open the topic list again, %s", f.label.c_str()), MsRuns(later), "`sort -f`: " + Ms(peer),
                  Format("%.2f×", m2 / peer), "≤ 0.1× `sort -f`", Check(m2 <= 0.1 * peer)});
  rows.push_back(
      {Format("Memory the topic list adds, %s", f.label.c_str()),
       Format("%s while open; %s after the last close", Mib(heldKiB * 1024.0).c_str(), Mib(addedKiB * 1024.0).c_str()),
       "resident memory before the first open", "—", "≤ 16 MiB per 1M topics after close",
       Check(static_cast<double>(addedKiB) * 1024.0 <=
             16.0 * 1024 * 1024 * std::max(1.0, static_cast<double>(f.shape.topics) / 1e6))});
}

// The one sorted order at work twice on one file: `zavo2 --list --sorted` into /dev/null (the
// whole program: the index, the sort, the names printed) against the Search list's first open in
// the real zavo2 (S to its prompt), interleaved, with `--list` in file order beside them for the
// part the sort has no share in; and the resident memory that first open adds at its peak (the
// peak is reset just before S, so the index's own peak does not hide it).
void SortedList(const Options& o, const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("--list --sorted and the topic list's peak on " + f.label);
  WarmCache(f.path);
  constexpr std::string_view kPrompt = "Select topic to display:";
  std::vector<double> listed, unsorted, opened;
  long addedKiB = 0;
  bool peakReset = true;  // false: the kernel would not reset the peak (it then holds the index's)
  for (int r = 0; r < runs; ++r) {
    listed.push_back(TimeToDevNull({o.zavo2, "--list", "--sorted", f.path}));
    unsorted.push_back(TimeToDevNull({o.zavo2, "--list", f.path}));
    ScratchDir dir("ZAVO2.TXT", f.path);
    PtyProgram p(o.zavo2, dir.Path(), 80, 25);
    if (!p.WaitFor(kCaption, Millis(120000))) throw std::runtime_error("zavo2 showed no first screen");
    p.Drain(Millis(200), Millis(200), Millis(5000));
    const std::string clearRefs = "/proc/" + std::to_string(p.Pid()) + "/clear_refs";
    std::FILE* reset = std::fopen(clearRefs.c_str(), "w");
    const bool wrote = reset && std::fputs("5", reset) >= 0;
    peakReset = (reset && std::fclose(reset) == 0 && wrote) && peakReset;
    const long before = p.MemoryKiB("VmRSS");
    std::size_t from = p.Output().size();
    auto sent = Clock::now();
    p.Send("s");
    auto shown = p.WaitFor(kPrompt, from, Millis(120000));
    if (!shown) throw std::runtime_error("zavo2 showed no topic list");
    opened.push_back(std::chrono::duration<double, std::milli>(*shown - sent).count());
    p.Drain(Millis(100), Millis(100), Millis(5000));
    addedKiB = std::max(addedKiB, p.MemoryKiB("VmHWM") - before);
    p.Stop(Millis(3000));
  }
  const double list = Median(listed), open = Median(opened);
  rows.push_back({Format("`zavo2 --list --sorted` into /dev/null, %s", f.label.c_str()), MsRuns(listed),
                  "the topic list's first open (S) on the same file: " + MsRuns(opened) +
                      "; `--list` in file order (the index and the printing alone): " + MsRuns(unsorted),
                  Format("%.2f×", list / open), "≤ 1.2× the first open", Check(list <= 1.2 * open)});
  if (!peakReset) {
    rows.push_back({Format("Peak memory the topic list's first open adds, %s", f.label.c_str()), "—",
                    "/proc/PID/clear_refs would not reset the peak", "—", "≤ 80 MiB", Verdict::kInfo});
    return;
  }
  rows.push_back({Format("Peak memory the topic list's first open adds, %s", f.label.c_str()), Mib(addedKiB * 1024.0),
                  "resident memory before S", "—", "≤ 80 MiB", Check(static_cast<double>(addedKiB) <= 80.0 * 1024)});
}

// The engine and the forms layer, headless

class HeadlessViewer {
 public:
  explicit HeadlessViewer(const std::string& helpFile) : dir_("ZAVO2.TXT", helpFile) {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
    driver_ = std::make_unique<ui::HeadlessDriver>(80, 25);
    driver_->Start([this](ui::Application& app) {
      forms::RunViewer(app, apps::Viewer2Config(), [this](engine::HelpState& state, forms::HelpForms& forms) {
        state_ = &state;
        forms_ = &forms;
      });
    });
    if (!state_ || state_->Session().LineCount() == 0) throw std::runtime_error("the headless viewer did not start");
  }
  ~HeadlessViewer() {
    driver_.reset();
    std::filesystem::current_path(old_);
  }

  ui::HeadlessDriver& Driver() { return *driver_; }
  engine::HelpState& State() { return *state_; }
  forms::HelpForms& Forms() { return *forms_; }

  // Runs `fn` on the program's thread and returns how long it took there.
  double TimedCall(const std::function<void()>& fn) {
    double ms = 0;
    driver_->Call([&] {
      auto start = Steady::now();
      fn();
      ms = MsSince(start);
    });
    return ms;
  }
  void Show(const std::string& topic) {
    driver_->Call([&] { engine::HelpShowTopic(*state_, topic); });
    if (state_->Session().History(state_->Session().HistoryCount()) != topic)
      throw std::runtime_error("topic " + topic + " was not shown");
  }
  int PageCells() {
    int cells = 0;
    driver_->Call([&] {
      ui::PictureBox& page = forms_->pctBackground();
      cells = page.ScaleWidth() * page.ScaleHeight();
    });
    return cells;
  }
  int TopValue() {
    int v = 0;
    driver_->Call([&] { v = forms_->vscHelp().Value(); });
    return v;
  }

 private:
  ScratchDir dir_;
  std::filesystem::path old_;
  std::unique_ptr<ui::HeadlessDriver> driver_;
  engine::HelpState* state_ = nullptr;
  forms::HelpForms* forms_ = nullptr;
};

// The topic picker (:) on the headless viewer: each key of a name typed one at a time, timed from
// the key to the list painted again, then Backspace (which reads every name again). Beside it
// `grep -i -F` of the first letter over the names as `--list` prints them: the peer reads every
// name once, as the picker's first letter does.
void Picker(const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("topic picker on " + f.label);
  std::string names = NamesFile(f);
  WarmCache(f.path);
  WarmCache(names);
  const std::string query = "topic 054321";
  std::vector<double> grep;
  for (int r = 0; r < runs; ++r)
    grep.push_back(TimeCommand({"sh", "-c", "grep -c -i -F -- \"$0\" \"$1\" >/dev/null || test $? = 1", "t", names}));
  double peer = Median(grep);
  HeadlessViewer v(f.path);
  std::vector<double> keys, worst, backspace;
  for (int r = 0; r < runs; ++r) {
    v.Driver().Char(':');
    double most = 0;
    for (char c : query) {
      auto start = Steady::now();
      v.Driver().Char(c);
      double ms = MsSince(start);
      keys.push_back(ms);
      most = std::max(most, ms);
    }
    auto start = Steady::now();
    v.Driver().PressKey(ui::Key::kBackspace);
    backspace.push_back(MsSince(start));
    worst.push_back(std::max(most, backspace.back()));
    int listed = 0;
    v.Driver().Call([&] { listed = v.Forms().Picker().lstNames().ListCount(); });
    if (listed == 0) throw std::runtime_error("the picker listed nothing for " + query);
    v.Driver().PressKey(ui::Key::kEscape);
  }
  double m = Median(worst);
  rows.push_back({Format("Topic picker (:), a keystroke to the list painted, %s", f.label.c_str()),
                  Format("slowest key of '%s' and Backspace: %s; every key: median %s", query.c_str(),
                         MsRuns(worst).c_str(), Ms(Median(keys)).c_str()),
                  "`grep -c -i -F t` over the names: " + MsRuns(grep), Format("%.2f×", m / peer), "≤ 50 ms",
                  Check(m <= 50)});
}

// Each run starts a viewer of its own: a session keeps the topics it has shown, so a topic shown
// a second time in one viewer is not read again and would time nothing.
void ShowTopicScaling(const DataFile& f, int runs, std::vector<Row>& rows) {
  double perLineAt10k = 0;
  for (std::int64_t lines : kLongTopics) {
    if (lines < 10000) continue;
    Progress("HelpShowTopic of " + std::to_string(lines) + " lines");
    std::string name = LongTopicName(lines);
    std::vector<double> ms;
    // Small topics are quick: more runs for a steady median.
    int n = lines <= 10000 ? runs * 10 + 1 : lines <= 100000 ? runs * 3 : runs;
    for (int r = 0; r < n; ++r) {
      HeadlessViewer v(f.path);
      ms.push_back(v.TimedCall([&] { engine::HelpShowTopic(v.State(), name); }));
      if (v.State().Session().LineCount() != lines) throw std::runtime_error(name + " shows the wrong number of lines");
    }
    double m = Median(ms);
    double perLine = m * 1e6 / static_cast<double>(lines);
    if (lines == 10000) perLineAt10k = perLine;
    double ratio = perLine / perLineAt10k;
    bool judged = lines == 1000000;
    rows.push_back(
        {Format("`HelpShowTopic` of a topic of %lld lines, read for the first time", static_cast<long long>(lines)),
         Format("%.0f ns/line: %s", perLine, MsRuns(ms).c_str()),
         lines == 10000 ? "—" : Format("10k lines: %.0f ns/line", perLineAt10k),
         lines == 10000 ? "1" : Format("%.2f×", ratio), judged ? "≤ 1.5× the 10k per-line time" : "—",
         judged ? Check(ratio <= 1.5) : Verdict::kInfo});
  }
}

struct PageOps {
  double paintUs = 0, downUs = 0, tabUs = 0;
  bool scrolls = false;
};

PageOps MeasurePage(HeadlessViewer& v, const std::string& topic, int reps) {
  Progress("paint, Down and Tab on " + topic);
  PageOps ops;
  v.Show(topic);
  engine::HelpState& s = v.State();
  std::vector<double> paint;
  v.Driver().Call([&] {
    for (int i = 0; i < reps * 4; ++i) {
      auto start = Steady::now();
      engine::HelpPaintPage(s, s.Session().TopLine(), s.Session().LeftCol());
      paint.push_back(MsSince(start) * 1000);
    }
  });
  ops.paintUs = Median(paint);

  std::vector<double> down;
  for (int i = 0; i < reps; ++i) {
    auto start = Steady::now();
    v.Driver().PressKey(ui::Key::kDown);
    down.push_back(MsSince(start) * 1000);
    if (i == 0) ops.scrolls = v.TopValue() == 2;
    v.Driver().PressKey(ui::Key::kUp);
  }
  ops.downUs = Median(down);

  std::vector<double> tab;
  for (int i = 0; i < reps; ++i) {
    auto start = Steady::now();
    v.Driver().PressKey(ui::Key::kTab);
    tab.push_back(MsSince(start) * 1000);
  }
  if (s.Session().LinkLine() == 0) throw std::runtime_error("Tab selected no link in " + topic);
  ops.tabUs = Median(tab);
  return ops;
}

void PageCosts(HeadlessViewer& v, int reps, std::vector<Row>& rows) {
  PageOps small = MeasurePage(v, LongTopicName(10), reps);
  PageOps page = MeasurePage(v, "Contents", reps);
  PageOps huge = MeasurePage(v, LongTopicName(1000000), reps);
  if (!page.scrolls || !huge.scrolls) throw std::runtime_error("Down did not scroll the page");
  auto row = [&](const char* what, double a, double b, double c, bool withPageRow) {
    double ratio = c / (withPageRow ? b : a);
    std::string ref = "10 lines: " + Us(a);
    if (withPageRow) ref = "10 lines (nothing to scroll): " + Us(a) + "; 40 lines: " + Us(b);
    rows.push_back({Format("%s, 1M-line topic (headless, median of %d)", what, reps), Us(c), ref,
                    Format("%.2f×", ratio), withPageRow ? "same as 40 lines (≤ 1.5×)" : "same as 10 lines (≤ 1.5×)",
                    Check(ratio <= 1.5)});
  };
  row("`HelpPaintPage`", small.paintUs, page.paintUs, huge.paintUs, false);
  row("Down key", small.downUs, page.downUs, huge.downUs, true);
  row("Tab key", small.tabUs, page.tabUs, huge.tabUs, false);
}

// Find in the page

struct FindCosts {
  double keyUs = 0;      // one keystroke of the incremental search, a match on the first page
  double wrapMs = 0;     // n on the last line's text, found only there: once round the topic
  std::string word;      // typed a letter at a time
  std::string lastText;  // the text of the topic's last line that n looks for
};

// The find bar's work for a topic, on the program's thread: each prefix of a word of the topic's
// first lines found from the top line (as each keystroke does), then n from the match on the
// last line, which goes round the whole topic to come back to it.
FindCosts MeasureFind(HeadlessViewer& v, const std::string& topic, int reps) {
  v.Show(topic);
  FindCosts c;
  engine::PageSize page;
  v.Driver().Call([&] {
    ui::PictureBox& box = v.Forms().pctBackground();
    page = {box.ScaleWidth(), std::max(box.ScaleHeight() - 1, 1)};  // the bar covers a row
    engine::TopicLines lines = v.State().Session().Lines();
    for (std::size_t n = 1; n < lines.size() && n <= 10 && c.word.empty(); ++n) {
      std::istringstream words{std::string(lines[n])};
      for (std::string w; words >> w;) {
        if (w.size() >= 5 &&
            std::all_of(w.begin(), w.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); })) {
          c.word = w;
          break;
        }
      }
    }
    c.lastText = std::string(lines[lines.size() - 1]);
  });
  if (c.word.empty() || c.lastText.empty()) throw std::runtime_error("no text to find in " + topic);
  std::vector<std::shared_ptr<const helpfile::TextPattern>> prefixes;
  for (std::size_t k = 1; k <= c.word.size(); ++k)
    prefixes.push_back(
        std::make_shared<const helpfile::TextPattern>(helpfile::TextPattern::Compile(c.word.substr(0, k))));
  std::vector<double> keys;
  for (int r = 0; r < reps; ++r) {
    for (const auto& pattern : prefixes) {
      keys.push_back(1000.0 * v.TimedCall([&] {
        if (engine::HelpFindInPage(v.State(), pattern, 1, page) == engine::HelpSession::FindResult::kNotFound)
          throw std::runtime_error("the find bar did not find " + pattern->Text());
      }));
    }
    v.Driver().Call([&] { engine::HelpClearFind(v.State()); });
  }
  c.keyUs = Median(keys);
  auto last = std::make_shared<const helpfile::TextPattern>(helpfile::TextPattern::Compile(c.lastText));
  std::vector<double> wraps;
  for (int r = 0; r < std::max(3, reps / 20); ++r) {
    v.Driver().Call([&] { engine::HelpFindInPage(v.State(), last, v.State().Session().LineCount(), page); });
    wraps.push_back(v.TimedCall([&] { engine::HelpFindNext(v.State(), false, page); }));
    v.Driver().Call([&] { engine::HelpClearFind(v.State()); });
  }
  c.wrapMs = Median(wraps);
  return c;
}

void FindInPage(HeadlessViewer& v, const DataFile& f, int reps, std::vector<Row>& rows) {
  Progress("find in the page");
  FindCosts small = MeasureFind(v, LongTopicName(10), reps);
  FindCosts huge = MeasureFind(v, LongTopicName(1000000), reps);
  double keyRatio = huge.keyUs / small.keyUs;
  rows.push_back({Format("Find in the page, one keystroke (typing `%s`, a match on the first page), 1M-line topic "
                         "(headless, median of %d)",
                         huge.word.c_str(), reps * static_cast<int>(huge.word.size())),
                  Us(huge.keyUs), Format("10 lines (typing `%s`): %s", small.word.c_str(), Us(small.keyUs).c_str()),
                  Format("%.2f×", keyRatio), "same as 10 lines (≤ 1.5×)", Check(keyRatio <= 1.5)});
  WarmCache(f.path);
  std::vector<double> grep;
  for (int r = 0; r < 3; ++r)
    grep.push_back(TimeCommand({"sh", "-c", "grep -c -F -- \"$0\" \"$1\" || test $? = 1", huge.lastText, f.path}));
  double wrapRatio = huge.wrapMs / Median(grep);
  rows.push_back(
      {"Find in the page, `n` on the last match (its text on the last line only), once round the "
       "1M-line topic in memory",
       Ms(huge.wrapMs), "`grep -c -F` of that text over the file (1.11M lines): " + MsRuns(grep),
       Format("%.2f×; %.0f ns a line", wrapRatio, huge.wrapMs * 1e6 / static_cast<double>(kLongTopics.back())),
       "one scan of the topic's lines", Verdict::kInfo});
}

// The find bar on the 5M-line Contents, typed as a user types: / and one letter, timed from the
// key until the program has painted the page it leads to (the driver waits until it is idle
// again). A letter the first line holds shows its first match at once; the count of the rest
// ("n of N" in the bar) comes after, timed until the bar shows it. A letter the topic lacks has
// every line looked at before "Not found:". Each against `grep -c -i -F` of the same letter,
// which reads every line once.
struct FindBarKey {
  std::vector<double> shown;    // the key to the match (or "Not found:") painted
  std::vector<double> counted;  // the key to the count in the bar
};

FindBarKey TypeIntoFindBar(HeadlessViewer& v, char letter, bool found, int runs) {
  FindBarKey k;
  ui::HeadlessDriver& d = v.Driver();
  for (int r = 0; r < runs; ++r) {
    d.Char('/');
    auto start = Steady::now();
    d.Char(letter);
    k.shown.push_back(MsSince(start));
    std::int32_t line = 0;
    d.Call([&] { line = v.State().Session().CurrentMatch().line; });
    if (found != (line != 0) || found == d.Contains("Not found:"))
      throw std::runtime_error(std::string("the find bar did not show what ") + letter + " finds");
    for (bool counted = !found; !counted;) {
      d.Call([&] { counted = !v.Forms().Main().lblFindCount().Caption().empty(); });
      if (counted) k.counted.push_back(MsSince(start));
      if (MsSince(start) > 60000) throw std::runtime_error("the find bar did not count its matches");
    }
    d.PressKey(ui::Key::kEscape);
  }
  return k;
}

void FindBarOnHugeTopic(const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("the find bar on " + f.label);
  WarmCache(f.path);
  HeadlessViewer v(f.path);
  std::string first;
  v.Driver().Call([&] { first = std::string(v.State().Session().Lines()[1]); });
  const auto word =
      std::find_if(first.begin(), first.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
  if (word == first.end()) throw std::runtime_error("the first line of " + f.label + " has no letter");
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(*word)));
  const char missing = 'j';  // no word of the generated text holds it
  std::vector<double> grep, grepMissing;
  FindBarKey typed, lacked;
  const int keys = runs * 3;
  for (int r = 0; r < keys; ++r) {  // interleaved with the peer's runs
    grep.push_back(TimeCommand({"grep", "-c", "-i", "-F", std::string(1, letter), f.path}));
    grepMissing.push_back(TimeCommand(
        {"sh", "-c", "grep -c -i -F -- \"$0\" \"$1\" >/dev/null || test $? = 1", std::string(1, missing), f.path}));
    FindBarKey one = TypeIntoFindBar(v, letter, true, 1);
    typed.shown.push_back(one.shown[0]);
    typed.counted.push_back(one.counted[0]);
    lacked.shown.push_back(TypeIntoFindBar(v, missing, false, 1).shown[0]);
  }
  const double peer = Median(grep), peerMissing = Median(grepMissing);
  const double shown = Median(typed.shown), counted = Median(typed.counted), notFound = Median(lacked.shown);
  rows.push_back(
      {Format("Find bar, one key on a 5M-line topic (first match shown), against `grep -c -i -F` of the same "
              "letter (`%c`, headless, median of %d)",
              letter, keys),
       Ms(shown), Format("`grep -c -i -F %c`: ", letter) + MsRuns(grep), Format("%.3f×", shown / peer), "≤ 0.5×",
       Check(shown <= 0.5 * peer)});
  rows.push_back({Format("Find bar, the same key until its count (\"n of N\") shows in the bar (`%c`)", letter),
                  MsRuns(typed.counted), Format("`grep -c -i -F %c`: %s", letter, Ms(peer).c_str()),
                  Format("%.2f×", counted / peer), "—", Verdict::kInfo});
  rows.push_back({Format("Find bar, one key the 5M-line topic lacks (`%c`) until \"Not found:\" shows", missing),
                  MsRuns(lacked.shown), Format("`grep -c -i -F %c`: ", missing) + MsRuns(grepMissing),
                  Format("%.2f×", notFound / peerMissing), "≤ 1.0×", Check(notFound <= peerMissing)});
}

// Showing a topic that was shown a moment ago: the one on screen (C on Contents) and the one
// before (Back to it from a short topic), timed on the program's thread, against `wc -l` of the
// file; and 20 C keys queued at once, timed from the driver's side.
void ShowAgain(HeadlessViewer& v, const DataFile& f, const std::string& topic, const std::string& shortTopic, int runs,
               std::vector<Row>& rows) {
  Progress("showing " + topic + " again");
  WarmCache(f.path);
  std::vector<double> wc;
  for (int r = 0; r < runs; ++r) wc.push_back(TimeWcLines(f.path, nullptr));
  const double wcMs = Median(wc);
  const std::int32_t lines = [&] {
    v.Show(topic);
    return v.State().Session().LineCount();
  }();
  std::vector<double> same, back;
  for (int r = 0; r < runs; ++r) {
    v.Show(topic);
    same.push_back(v.TimedCall([&] { engine::HelpShowTopic(v.State(), topic); }));
    v.Show(shortTopic);
    back.push_back(v.TimedCall([&] { engine::HelpBack(v.State()); }));
    if (v.State().Session().LineCount() != lines) throw std::runtime_error("Back did not show " + topic);
  }
  auto row = [&](const std::string& what, const std::vector<double>& ms) {
    double m = Median(ms);
    rows.push_back({what, MsRuns(ms), Format("`wc -l` of the file: %s", MsRuns(wc).c_str()), Format("%.3f×", m / wcMs),
                    "≤ 0.2× `wc -l`", Check(m <= 0.2 * wcMs)});
  };
  row(Format("Show the topic on screen again (C), %s (%d lines)", f.label.c_str(), lines), same);
  row(Format("Back to it from a short topic, %s (%d lines)", f.label.c_str(), lines), back);

  if (topic != "Contents") return;
  std::vector<double> queued;
  for (int r = 0; r < runs; ++r) {
    v.Show(topic);
    auto start = Steady::now();
    v.Driver().Type(std::string(20, 'c'));
    queued.push_back(MsSince(start));
  }
  double m = Median(queued);
  rows.push_back({Format("20 × C queued at once, %s (%d lines)", f.label.c_str(), lines), MsRuns(queued),
                  Format("`wc -l` of the file: %s", Ms(wcMs).c_str()), Format("%.2f×", m / wcMs),
                  "each show ≤ 0.2× `wc -l` (20 × 0.2 = 4×)", Check(m <= 4.0 * wcMs)});
}

// The Copy dialog (key P) over a long topic: opening it, one typed character in its text box
// (timed from the driver's side: key in to the program waiting again with the screen composed),
// against the same on a 10-line topic.
void CopyDialog(HeadlessViewer& v, const std::string& topic, int runs, std::vector<Row>& rows) {
  Progress("the Copy dialog on " + topic);
  auto measure = [&](const std::string& name, std::vector<double>& open, std::vector<double>& typed) {
    for (int r = 0; r < runs; ++r) {
      v.Show(name);
      auto start = Steady::now();
      v.Driver().Char('p');
      open.push_back(MsSince(start));
      v.Driver().PressKey(ui::Key::kDown);
      for (int k = 0; k < 20; ++k) {
        start = Steady::now();
        v.Driver().Char('x');
        typed.push_back(MsSince(start));
      }
      v.Driver().PressKey(ui::Key::kEscape);
    }
  };
  std::vector<double> open10, typed10, open, typed;
  measure(LongTopicName(10), open10, typed10);
  measure(topic, open, typed);
  double mo = Median(open), mt = Median(typed);
  rows.push_back({Format("Copy dialog (P) opened on the topic of %s", topic.c_str()), MsRuns(open),
                  "10 lines: " + Ms(Median(open10)), Format("%.1f×", mo / Median(open10)), "≤ 50 ms", Check(mo <= 50)});
  rows.push_back({Format("One typed character in the Copy dialog, topic of %s", topic.c_str()),
                  Format("%s (median of %zu)", Ms(mt).c_str(), typed.size()), "10 lines: " + Ms(Median(typed10)),
                  Format("%.1f×", mt / Median(typed10)), "≤ 1 ms", Check(mt <= 1)});
}

// The Escape key on a pty: from the ESC byte written to the first output for it (the Copy
// dialog closing), against the key that opened the dialog (P) in the same run, which waits for
// no escape delay.
void EscapeKey(const Options& o, const DataFile& f, int runs, std::vector<Row>& rows) {
  Progress("the Escape key on a pty");
  ScratchDir dir("ZAVO2.TXT", f.path);
  PtyProgram p(o.zavo2, dir.Path(), 80, 25);
  if (!p.WaitFor(kCaption, Millis(30000))) throw std::runtime_error("zavo2 showed no first screen");
  p.Drain(Millis(300), Millis(300), Millis(5000));
  auto answer = [&](std::string_view bytes) {
    std::size_t from = p.Output().size();
    auto start = Clock::now();
    p.Send(bytes);
    auto shown = p.WaitForOutput(from, Millis(5000));
    if (!shown) throw std::runtime_error("zavo2 did not answer a key");
    double ms = std::chrono::duration<double, std::milli>(*shown - start).count();
    p.Drain(Millis(100), Millis(100), Millis(2000));
    return ms;
  };
  std::vector<double> open, escape;
  for (int r = 0; r < runs * 5; ++r) {
    open.push_back(answer("p"));
    escape.push_back(answer("\x1b"));
  }
  double m = Median(escape);
  rows.push_back({"The Escape key: ESC written to the screen's change (the Copy dialog closing, 80×25 pty)",
                  Format("%s (median of %zu)", Ms(m).c_str(), escape.size()), "P opening it: " + Ms(Median(open)),
                  Format("%.1f×", m / Median(open)), "≤ 30 ms", Check(m <= 30)});
}

// Markdown documents and Info manuals opened directly

// A document of `sections` sections of a few paragraphs each, linked in a chain, written both
// as Markdown (a heading a section) and as an Info manual (a node a section, with its tag
// table), so that the viewer and `info` show the same text.
struct TwinDocuments {
  std::string markdown, info;
};
TwinDocuments WriteTwinDocuments(const std::string& dir, int sections) {
  const std::string stem = dir + "/manual-" + std::to_string(sections);
  TwinDocuments out{stem + ".md", stem + ".info"};
  if (std::filesystem::exists(out.markdown) && std::filesystem::exists(out.info)) return out;
  std::filesystem::create_directories(dir);
  Progress("generating " + out.markdown + " and " + out.info);
  static const char* const kWords[] = {"widget", "gadget", "the",  "file",  "reads", "a",    "line",     "of",
                                       "text",   "and",    "then", "shows", "each",  "page", "sprocket", "in"};
  std::uint32_t seed = 7;
  auto paragraph = [&seed] {
    std::string p;
    for (int w = 0; w < 130; ++w) {
      seed = seed * 1103515245U + 12345U;
      p += kWords[(seed >> 16) % 16];
      p += (w % 12 == 11) ? "\n" : " ";
    }
    return p + "end.\n";
  };
  auto name = [](int i) { return "Section " + std::to_string(i); };
  std::string md = "# Contents\n\n";
  std::string info = "This is manual.info, made by zavo_bench.\n";
  std::vector<std::pair<std::string, std::size_t>> tags;
  tags.emplace_back("Top", info.size());
  info +=
      "\x1f\nFile: manual.info,  Node: Top,  Next: " + name(1) + ",  Up: (dir)\n\nContents\n********\n\n* Menu:\n\n";
  for (int i = 1; i <= sections; ++i) {
    md += "- [" + name(i) + "](#section-" + std::to_string(i) + ")\n";
    info += "* " + name(i) + "::\n";
  }
  for (int i = 1; i <= sections; ++i) {
    const std::string next = i < sections ? name(i + 1) : name(1);
    std::string body;
    for (int k = 0; k < 3; ++k) body += paragraph() + "\n";
    md += "\n## " + name(i) + "\n\n" + body + "Go on to [" + next + "](#section-" +
          std::to_string(i < sections ? i + 1 : 1) + ").\n";
    tags.emplace_back(name(i), info.size());
    info += "\x1f\nFile: manual.info,  Node: " + name(i) + ",  Next: " + next + ",  Up: Top\n\n" + body +
            "Go on to *note " + next + "::.\n";
  }
  info += "\x1f\nTag Table:\n";
  for (const auto& [node, at] : tags) info += "Node: " + node + "\x7f" + std::to_string(at) + "\n";
  info += "\x1f\nEnd Tag Table\n";
  for (const auto& [path, text] : {std::pair{out.markdown, md}, std::pair{out.info, info}}) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) throw std::runtime_error("cannot write " + path);
  }
  return out;
}

// From the start of `program args` in `dir` until the terminal shows `needle`, in ms.
double TimeToScreen(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                    const std::string& needle) {
  PtyProgram p(program, args, {}, dir, 80, 25);
  auto shown = p.WaitFor(needle, Millis(60000));
  if (!shown) throw std::runtime_error(program + " showed no \"" + needle + "\" (" + dir + ")");
  const double ms = std::chrono::duration<double, std::milli>(*shown - p.Started()).count();
  p.Stop(Millis(3000));
  return ms;
}

// Two rows: `viewer FILE` to its first screen against `info -f FILE2` to its first node, run
// after one another `runs` times: opened again (the help file made kept in a cache directory of
// the bench's own, made by a run before), and opened the first time (an empty cache each run).
void OpenAgainstInfo(const Options& o, const std::string& dir, const std::string& file, const std::string& caption,
                     const std::string& infoFile, const std::string& infoNode, const std::string& figure, int runs,
                     std::vector<Row>& rows) {
  WarmCache(dir + "/" + file);
  WarmCache(dir + "/" + infoFile);
  const std::string cache = o.dataDir + "/conversion-cache";
  std::filesystem::remove_all(cache);
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  std::vector<double> again, first, info;
  TimeToScreen(o.zavo2, {file}, dir, caption);  // fills the cache
  for (int r = 0; r < runs; ++r) {
    info.push_back(TimeToScreen("/usr/bin/info", {"-f", "./" + infoFile}, dir, infoNode));
    again.push_back(TimeToScreen(o.zavo2, {file}, dir, caption));
  }
  for (int r = 0; r < runs; ++r) {
    std::filesystem::remove_all(cache);
    first.push_back(TimeToScreen(o.zavo2, {file}, dir, caption));
  }
  std::filesystem::remove_all(cache);
  unsetenv("XDG_CACHE_HOME");
  const double ratio = Median(again) / Median(info);
  rows.push_back({figure + ", opened again", MsRuns(again), "`info` to its first node: " + MsRuns(info),
                  Format("%.2f×", ratio), "≤ 1.0× `info`", Check(ratio <= 1.0)});
  rows.push_back({figure + ", opened the first time (converted)", MsRuns(first),
                  "`info` to its first node: " + MsRuns(info), Format("%.2f×", Median(first) / Median(info)), "—",
                  Verdict::kInfo});
}

void OpenOtherFormats(const Options& o, int runs, std::vector<Row>& rows) {
  if (!std::filesystem::exists("/usr/bin/info")) {
    Progress("no /usr/bin/info (Debian's info package): the rows against it are left out");
    return;
  }
  const std::string coreutils = "/usr/share/info/coreutils.info.gz";
  if (std::filesystem::exists(coreutils)) {
    Progress("zavo2 and info on " + coreutils);
    OpenAgainstInfo(o, "/usr/share/info", "coreutils.info.gz", "coreutils.info.gz: Contents", "coreutils.info.gz",
                    "(coreutils)Top",
                    "`zavo2 coreutils.info.gz` to its first screen (Debian's coreutils manual, 80×25 pty)", runs, rows);
  } else {
    Progress(coreutils + " is not installed: its row is left out");
  }
  const TwinDocuments twins = WriteTwinDocuments(o.dataDir, 2000);
  const double mb = static_cast<double>(std::filesystem::file_size(twins.markdown)) / 1e6;
  // zavo2, whose first screen is its page (zavo1's About window would cover it).
  Progress("zavo2 and info on " + twins.markdown);
  OpenAgainstInfo(o, o.dataDir, std::filesystem::path(twins.markdown).filename().string(),
                  std::filesystem::path(twins.markdown).filename().string() + ": Contents",
                  std::filesystem::path(twins.info).filename().string(), "(manual-2000)Top",
                  Format("`zavo2 FILE.md` to its first screen (%.1f MB of Markdown, 2000 sections; `info` on the "
                         "same as an Info manual)",
                         mb),
                  runs, rows);
}

std::string Today() {
  std::time_t t = std::time(nullptr);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", std::localtime(&t));
  return buf;
}

int Run(const Options& o) {
  std::printf("zavo_bench %s on %s, %d processors\n", Today().c_str(), CpuModel().c_str(), CpuCount());
  std::fflush(stdout);
  DataFile small = Ensure(o.dataDir, "1 MB", "help", Numbered(1500));
  DataFile medium = Ensure(o.dataDir, "64 MB", "help", Numbered(96000));
  DataFile large = Ensure(o.dataDir, "700 MB", "help", Numbered(1000000));
  DataFile longTopics = Ensure(o.dataDir, "long topics", "long", LongTopics());

  std::vector<Row> rows;
  auto wanted = [&](const char* part) {
    return o.only.empty() || ("," + o.only + ",").find(std::string(",") + part + ",") != std::string::npos;
  };
  // Registration is quick: more runs steady its median against a busy machine.
  int registrationRuns = o.runs * 2 - 1;
  if (wanted("registration")) {
    Registration(small, registrationRuns, rows, false);
    Registration(medium, registrationRuns, rows, false);
    Registration(large, registrationRuns, rows, true);
    HelpFileShape utf8Shape = Numbered(1000000);
    utf8Shape.utf8 = true;
    Utf8Registration(large, Ensure(o.dataDir, "700 MB UTF-8", "help", utf8Shape), registrationRuns, rows);
  }
  if (wanted("start")) {
    // Starts are quick and the machine is shared: more runs steady the medians.
    const int startRuns = std::max(o.runs, 7) * 2 + 1;
    SmallFileStart(o, startRuns, rows);
    StartUp(o, Ensure(o.dataDir, "10k topics", "help", Numbered(10000)), startRuns, rows, 1.2);
    StartUp(o, small, o.runs, rows);
    StartUp(o, large, o.runs, rows, 2.0, 80);
    HelpFileShape many = Numbered(10000000);
    many.linesPerTopic = 1;
    StartUp(o, Ensure(o.dataDir, "10M topics", "help", many), o.runs, rows, 1.5, 250);
  }
  if (wanted("escape")) EscapeKey(o, small, o.runs, rows);
  if (wanted("show") || wanted("page") || wanted("again") || wanted("copy") || wanted("find")) {
    WarmCache(longTopics.path);
    if (wanted("show")) ShowTopicScaling(longTopics, o.runs, rows);
    HeadlessViewer v(longTopics.path);
    if (wanted("page")) PageCosts(v, 400, rows);
    if (wanted("again")) ShowAgain(v, longTopics, LongTopicName(1000000), LongTopicName(10), o.runs, rows);
    if (wanted("copy")) CopyDialog(v, LongTopicName(1000000), o.runs, rows);
    if (wanted("find")) FindInPage(v, longTopics, 100, rows);
  }
  if (wanted("huge") || wanted("again")) {
    HelpFileShape hugeShape = Numbered(1000);
    hugeShape.contentsLines = 5000000;
    DataFile huge = Ensure(o.dataDir, "Contents of 5M lines", "help", hugeShape);
    if (wanted("huge")) HugeTopicStart(o, huge, o.runs, rows);
    if (wanted("huge")) FindBarOnHugeTopic(huge, o.runs, rows);
    if (wanted("again")) {
      WarmCache(huge.path);
      HeadlessViewer v(huge.path);
      ShowAgain(v, huge, "Contents", NumberedTopicName(1), o.runs, rows);
    }
  }
  if (wanted("list")) {
    HelpFileShape shuffled = Numbered(1000000);
    shuffled.linesPerTopic = 1;
    shuffled.shuffledNames = true;
    HelpFileShape many = Numbered(10000000);
    many.linesPerTopic = 1;
    TopicList(o, large, o.runs, rows);
    TopicList(o, Ensure(o.dataDir, "1M topics, names shuffled", "help", shuffled), o.runs, rows);
    TopicList(o, Ensure(o.dataDir, "10M topics", "help", many), 3, rows);
  }
  if (wanted("list") || wanted("sorted")) {
    HelpFileShape manyShuffled = Numbered(10000000);
    manyShuffled.linesPerTopic = 1;
    manyShuffled.shuffledNames = true;
    SortedList(o, Ensure(o.dataDir, "10M topics, names shuffled", "help", manyShuffled), 3, rows);
  }
  if (wanted("picker")) {
    HelpFileShape shuffled = Numbered(1000000);
    shuffled.linesPerTopic = 1;
    shuffled.shuffledNames = true;
    Picker(Ensure(o.dataDir, "1M topics, names shuffled", "help", shuffled), o.runs, rows);
  }
  // The 700 MB file makes a million files a run (minutes each); the 64 MB one shows the same
  // cost per topic. `--only export700` measures the large one on purpose.
  if (wanted("export")) {
    Export(o, small, o.runs, rows);
    Export(o, medium, std::min(o.runs, 3), rows);
  }
  if (wanted("export") || wanted("sitesearch")) ExportSearch(o, medium, std::min(o.runs, 5), rows);
  if (!o.only.empty() && wanted("export700")) Export(o, large, 1, rows);
  if (wanted("dump")) DumpAll(o, large, o.runs, rows);
  if (wanted("grep")) SearchAllTopics(large, o.runs, rows);
  if (wanted("grep") || wanted("grepcmd")) GrepCommand(o, large, o.runs, rows);
  if (wanted("check")) {
    HelpFileShape many = Numbered(10000000);
    many.linesPerTopic = 1;
    Checker(o, Ensure(o.dataDir, "10 MB", "help", Numbered(15000)), large,
            Ensure(o.dataDir, "10M topics", "help", many), o.runs, rows);
  }
  if (wanted("check") || wanted("checkshuffled")) {
    HelpFileShape shuffled = Numbered(10000000);
    shuffled.linesPerTopic = 1;
    shuffled.shuffledNames = true;
    CheckerShuffled(o, Ensure(o.dataDir, "10M topics, names shuffled", "help", shuffled), std::min(o.runs, 5), rows);
  }
  if (wanted("open")) OpenOtherFormats(o, o.runs, rows);
  if (wanted("terminal")) {
    int pageCells = HeadlessViewer(small.path).PageCells();
    TerminalBytes(o, small, pageCells, o.runs, rows);
  }
  PrintTable(rows);
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  bench::Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--index-child") return bench::IndexChild(value());
    if (arg == "--scan-child") {
      if (i + 4 >= argc) return 2;
      i += 4;
      return bench::ScanChild(argv[i - 3], argv[i - 2], std::string(argv[i - 1]) == "1", std::string(argv[i]) == "1");
    }
    if (arg == "--data") {
      o.dataDir = value();
    } else if (arg == "--zavo2") {
      o.zavo2 = std::filesystem::absolute(value()).string();
    } else if (arg == "--zavoexport") {
      o.zavoexport = value();
    } else if (arg == "--zavocheck") {
      o.zavocheck = value();
    } else if (arg == "--only") {
      o.only = value();
    } else if (arg == "--runs") {
      o.runs = std::max(1, std::stoi(value()));
    } else {
      std::fprintf(
          stderr,
          "usage: zavo_bench [--data DIR] [--zavo2 PROGRAM] [--zavoexport PROGRAM] [--zavocheck PROGRAM]\n"
          "                  [--runs N] [--only PARTS]\n"
          "PARTS: a comma-separated list of registration, start, show, page, list, sorted, picker, terminal,\n"
          "huge, again, copy, escape, find, dump, grep, grepcmd, check (checkshuffled: its 10M shuffled names\n"
          "alone), export, sitesearch, open (export700: the 700 MB file, not in the default run)\n");
      return 2;
    }
  }
  o.zavo2 = std::filesystem::absolute(o.zavo2).string();
  o.zavoexport = std::filesystem::absolute(o.zavoexport).string();
  o.zavocheck = std::filesystem::absolute(o.zavocheck).string();
  o.dataDir = std::filesystem::absolute(o.dataDir).string();
  try {
    return bench::Run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zavo_bench: %s\n", e.what());
    return 1;
  }
}
