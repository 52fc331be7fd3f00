// zavo_bench: the viewers' speed and memory on synthetic help files from 1 MB to 700 MB, each
// figure the median of several runs and set beside a figure of a known tool (`wc -l`) measured
// in the same run on the same file. Prints one table row per figure.
//
//   zavo_bench [--data DIR] [--zavo2 PROGRAM] [--runs N] [--only PARTS]
//
// DIR keeps the generated files between runs (they are made when missing). PARTS picks some of
// registration, start, show, page, terminal.

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/help.h"
#include "forms/help_forms.h"
#include "help_gen.h"
#include "helpfile/help_file.h"
#include "measure.h"
#include "pty_program.h"
#include "ui/application.h"
#include "ui/headless.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"
#include "zavo2/viewer2_config.h"

namespace bench {
namespace {

using Steady = std::chrono::steady_clock;

struct Options {
  std::string dataDir = "build/bench-data";
  std::string zavo2 = "build/bin/zavo2";
  int runs = 5;
  std::string only;  // parts to run, comma-separated; empty: all
};

// ---- The table ----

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

// ---- The files ----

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

// ---- Registration ----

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
  std::printf("%.4f %ld %ld %zu %zu %zu %lld\n", ms, before, after, scanned, withLookup, index.Topics.size() - 1,
              lines);
  return 0;
}

struct IndexRun {
  double ms = 0;
  long beforeKiB = 0, peakKiB = 0;
  std::size_t scannedBytes = 0, indexBytes = 0, topics = 0;
  long long lines = 0;  // every line the index accounts for, marker and name lines included
};

IndexRun RunIndexChild(const std::string& path) {
  std::istringstream in(RunSelf({"--index-child", path}));
  IndexRun r;
  in >> r.ms >> r.beforeKiB >> r.peakKiB >> r.scannedBytes >> r.indexBytes >> r.topics >> r.lines;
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

// ---- The real program on a terminal ----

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

void StartUp(const Options& o, const DataFile& f, int runs, std::vector<Row>& rows, bool judged) {
  Progress("zavo2 start to first screen on " + f.label);
  ScratchDir dir("ZAVO2.TXT", f.path);
  WarmCache(f.path);
  std::vector<double> ms, wc;
  long peak = 0;
  for (int r = 0; r < runs; ++r) {
    wc.push_back(TimeWcLines(f.path, nullptr));
    StartRun run = StartToFirstScreen(o.zavo2, dir.Path());
    ms.push_back(run.ms);
    peak = std::max(peak, run.peakKiB);
  }
  double m = Median(ms), wcMs = Median(wc);
  double ratio = m / wcMs;
  rows.push_back({Format("`zavo2` start to painted first screen (80×25 pty), %s file", f.label.c_str()), MsRuns(ms),
                  "`wc -l`: " + MsRuns(wc), Format("%.2f×", ratio), judged ? "≤ 2× `wc -l`" : "—",
                  judged ? Check(ratio <= 2.0) : Verdict::kInfo});
  rows.push_back({Format("`zavo2` peak resident memory at its first screen, %s file", f.label.c_str()),
                  Mib(peak * 1024.0), "the whole program: index, terminal library, one topic", "—",
                  judged ? "≤ 80 MiB" : "—", judged ? Check(peak <= 80L * 1024) : Verdict::kInfo});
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

// ---- The engine and the forms layer, headless ----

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

void ShowTopicScaling(HeadlessViewer& v, int runs, std::vector<Row>& rows) {
  double perLineAt10k = 0;
  for (std::int64_t lines : kLongTopics) {
    if (lines < 10000) continue;
    Progress("HelpShowTopic of " + std::to_string(lines) + " lines");
    std::string name = LongTopicName(lines);
    std::vector<double> ms;
    // Small topics are quick: more runs for a steady median.
    int n = lines <= 10000 ? runs * 10 + 1 : lines <= 100000 ? runs * 3 : runs;
    for (int r = 0; r < n; ++r) {
      v.Show(LongTopicName(10));  // the lines of a long topic are freed before the clock starts
      ms.push_back(v.TimedCall([&] { engine::HelpShowTopic(v.State(), name); }));
      if (v.State().Session().LineCount() != lines) throw std::runtime_error(name + " shows the wrong number of lines");
    }
    double m = Median(ms);
    double perLine = m * 1e6 / static_cast<double>(lines);
    if (lines == 10000) perLineAt10k = perLine;
    double ratio = perLine / perLineAt10k;
    bool judged = lines == 1000000;
    rows.push_back({Format("`HelpShowTopic` of a topic of %lld lines", static_cast<long long>(lines)),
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
  }
  if (wanted("start")) {
    StartUp(o, small, o.runs, rows, false);
    StartUp(o, large, o.runs, rows, true);
  }
  if (wanted("show") || wanted("page")) {
    WarmCache(longTopics.path);
    HeadlessViewer v(longTopics.path);
    if (wanted("show")) ShowTopicScaling(v, o.runs, rows);
    if (wanted("page")) PageCosts(v, 400, rows);
  }
  if (wanted("dump")) DumpAll(o, large, o.runs, rows);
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
    if (arg == "--data") {
      o.dataDir = value();
    } else if (arg == "--zavo2") {
      o.zavo2 = std::filesystem::absolute(value()).string();
    } else if (arg == "--only") {
      o.only = value();
    } else if (arg == "--runs") {
      o.runs = std::max(1, std::stoi(value()));
    } else {
      std::fprintf(stderr,
                   "usage: zavo_bench [--data DIR] [--zavo2 PROGRAM] [--runs N] [--only PARTS]\n"
                   "PARTS: a comma-separated list of registration, start, show, page, dump, terminal\n");
      return 2;
    }
  }
  o.zavo2 = std::filesystem::absolute(o.zavo2).string();
  o.dataDir = std::filesystem::absolute(o.dataDir).string();
  try {
    return bench::Run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zavo_bench: %s\n", e.what());
    return 1;
  }
}
