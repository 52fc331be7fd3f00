// SPDX-License-Identifier: MIT
// The index scan through mapped windows of the file: the same index as reading it, whatever
// falls on a window boundary; and a file cut short by another program under a mapped window is
// a read error, not a crash, with the program's own SIGBUS action back in place afterwards.

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "helpfile/format.h"
#include "helpfile/help_file.h"
#include "helpfile/text_rules.h"
#include "index_check.h"
#include "platform/mapped_window.h"
#include "platform/sigbus.h"

namespace helpfile_test {
using testutil::TempDir;
namespace {

using helpfile::HelpFile;
using helpfile::ScanOptions;
using helpfile::TopicIndex;
using platform::PageSize;
using namespace std::string_literals;

struct Entry {
  std::int64_t FilePos;
  std::int32_t LineCount;
  std::string Name;
  bool operator==(const Entry&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "{" << e.FilePos << ", " << e.LineCount << ", \"" << Escaped(e.Name) << "\"}";
}

std::vector<Entry> Entries(const TopicIndex& index) {
  std::vector<Entry> out;
  for (std::size_t k = 0; k < index.Topics.size() && k < index.TopicNames.size(); ++k) {
    out.push_back({index.Topics[k].FilePos, index.Topics[k].LineCount, std::string(index.TopicNames[k])});
  }
  return out;
}

// The format read the slow, obvious way: the whole text split into lines, then walked.
struct Reference {
  std::vector<Entry> Index;
  std::vector<ExpectedTopic> Topics;
};
Reference ReadReference(const std::string& bytes) {
  std::size_t textEnd = std::min(bytes.find(helpfile::kEndOfFile), bytes.size());
  struct Line {
    std::string Text;
    std::size_t Next;  // just after its line end
  };
  std::vector<Line> lines;
  for (std::size_t start = 0; start < textEnd;) {
    std::size_t end = start;
    while (end < textEnd && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    std::size_t next = end;
    if (end < textEnd) {
      next = end + 1;
      if (bytes[end] == '\r' && next < textEnd && bytes[next] == '\n') ++next;
    }
    lines.push_back({bytes.substr(start, end - start), next});
    start = next;
  }
  auto isMarker = [](const std::string& s) {
    return s.rfind(helpfile::kTopicMarker, 0) == 0 &&
           s.find_first_not_of(' ', helpfile::kTopicMarker.size()) == std::string::npos;
  };
  Reference ref;
  ref.Index.push_back({0, 0, ""});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (isMarker(lines[i].Text)) {
      bool named = i + 1 < lines.size();
      std::string name = named ? lines[i + 1].Text : "";
      auto pos = static_cast<std::int64_t>(named ? lines[i + 1].Next : textEnd);
      ref.Index.push_back({pos, 0, name});
      ref.Topics.push_back({name, {}});
      if (named) ++i;
    } else {
      ++ref.Index.back().LineCount;
      if (!ref.Topics.empty()) ref.Topics.back().Lines.push_back(helpfile::ExpandTabs(lines[i].Text));
    }
  }
  return ref;
}

// The SIGBUS action a test installs, as the terminal's crash handler does in the viewer; the
// action found before is back when the test ends.
volatile sig_atomic_t gForeignSignals = 0;
void OnForeignSigbus(int, siginfo_t* info, void*) {
  gForeignSignals = gForeignSignals + 1;
  // A fault of the test's own cut-short mapping: zeros there, so the read goes on.
  if (info->si_code > 0) {
    auto page = reinterpret_cast<std::uintptr_t>(info->si_addr) & ~(std::uintptr_t{PageSize()} - 1);
    ::mmap(reinterpret_cast<void*>(page), PageSize(), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  }
}

class SigbusActionScope {
 public:
  // `resetHand`: the handler runs once, as the terminal's crash handler does.
  SigbusActionScope(bool custom, bool resetHand) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGUSR2);
    if (custom) {
      action.sa_sigaction = OnForeignSigbus;
      action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER | (resetHand ? SA_RESETHAND : 0);
    } else {
      action.sa_handler = SIG_DFL;
    }
    ::sigaction(SIGBUS, &action, &saved_);
    ::sigaction(SIGBUS, nullptr, &installed_);
    gForeignSignals = 0;
  }
  ~SigbusActionScope() { ::sigaction(SIGBUS, &saved_, nullptr); }

  // The action now in place is the one this scope installed.
  void ExpectInstalled() const {
    struct sigaction now {};
    ::sigaction(SIGBUS, nullptr, &now);
    if (installed_.sa_flags & SA_SIGINFO) {
      EXPECT_EQ(reinterpret_cast<void*>(now.sa_sigaction), reinterpret_cast<void*>(installed_.sa_sigaction));
    } else {
      EXPECT_EQ(reinterpret_cast<void*>(now.sa_handler), reinterpret_cast<void*>(installed_.sa_handler));
    }
    const int flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER | SA_RESETHAND | SA_RESTART;
    EXPECT_EQ(now.sa_flags & flags, installed_.sa_flags & flags);
    EXPECT_EQ(sigismember(&now.sa_mask, SIGUSR2), sigismember(&installed_.sa_mask, SIGUSR2));
  }

 private:
  struct sigaction saved_ {};
  struct sigaction installed_ {};
};

// Builds the index of `path` through windows of `windowSize` (0: by reading the file) and
// counts the windows mapped.
HelpFile::Status Build(const std::string& path, std::size_t windowSize, TopicIndex& index, int* windows = nullptr) {
  ScanOptions options;
  if (windowSize != 0) options.windowSize = windowSize;
  options.noMapping = windowSize == 0;
  int mapped = 0;
  options.afterMap = [&](std::int64_t, std::size_t) { ++mapped; };
  HelpFile file;
  if (file.Open(path) != HelpFile::Status::kOk) return HelpFile::Status::kNotFound;
  HelpFile::Status status = file.BuildIndex(index, options);
  if (windows) *windows = mapped;
  return status;
}

// How many windows of `windowSize` the scan of `bytes` maps: up to the one with the first
// byte 26 in it.
int WindowsFor(const std::string& bytes, std::size_t windowSize) {
  std::size_t stop = bytes.find(helpfile::kEndOfFile);
  std::size_t needed = stop == std::string::npos ? bytes.size() : stop + 1;
  return static_cast<int>((needed + windowSize - 1) / windowSize);
}

// Checks that mapping the file gives the reference's index, and that its topics read back.
void ExpectMappedIndex(const std::string& path, const std::string& bytes, std::size_t windowSize) {
  SCOPED_TRACE("window of " + std::to_string(windowSize) + " bytes");
  Reference ref = ReadReference(bytes);
  TopicIndex index;
  int windows = 0;
  HelpFile::Status status = Build(path, windowSize, index, &windows);
  EXPECT_EQ(windows, WindowsFor(bytes, windowSize));
  if (ref.Topics.empty()) {
    EXPECT_EQ(status, HelpFile::Status::kNoTopics);
    return;
  }
  ASSERT_EQ(status, HelpFile::Status::kOk);
  EXPECT_EQ(Entries(index), ref.Index);
  HelpFile file;
  ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
  ExpectIndexHolds(file, index, ref.Index[0].LineCount, ref.Topics);
}

std::string RandomHelpFile(std::mt19937& rng, std::size_t pieces) {
  static const std::vector<std::string> kPieces = {".TOPIC:",
                                                   ".TOPIC:",
                                                   "\r\n.TOPIC:\r\n",
                                                   "\r\n.TOPIC:  \r\nName\r\n",
                                                   "\r",
                                                   "\n",
                                                   "\r\n",
                                                   "\r\n",
                                                   "\n\r",
                                                   ".",
                                                   " ",
                                                   "a",
                                                   "body text of some length",
                                                   "\t",
                                                   "\0"s,
                                                   ".topic:",
                                                   ".TOPIC: x",
                                                   "\r\r\n",
                                                   std::string(300, 'w'),
                                                   std::string(1000, 'x'),
                                                   std::string(130, '.')};
  std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
  std::string bytes;
  for (std::size_t i = 0; i < pieces; ++i) bytes += kPieces[pick(rng)];
  if (rng() % 8 == 0) bytes.insert(rng() % (bytes.size() + 1), 1, helpfile::kEndOfFile);
  return bytes;
}

TEST(MappedScan, RandomFilesIndexAsWhenRead) {
  TempDir dir;
  std::mt19937 rng(20261222);
  const std::size_t page = PageSize();
  for (int round = 0; round < 120; ++round) {
    std::string bytes = RandomHelpFile(rng, 1 + rng() % 400);
    std::string path = dir.Write("HELP.TXT", bytes);
    SCOPED_TRACE("round " + std::to_string(round) + ": \"" + Escaped(bytes, 3000) + "\"");
    // Reading is what the mapped scan must match; the reference stands in for it below.
    TopicIndex read;
    if (Build(path, 0, read) == HelpFile::Status::kOk) {
      ASSERT_EQ(Entries(read), ReadReference(bytes).Index);
    }
    for (std::size_t windowSize : {page, 2 * page, 3 * page, ScanOptions::kDefaultWindowSize}) {
      ExpectMappedIndex(path, bytes, windowSize);
    }
    if (::testing::Test::HasFailure()) return;
  }
}

// A file whose bytes `before` end exactly at the end of window 2, `after` starting window 3.
std::string AcrossWindows(std::size_t windowSize, const std::string& before, const std::string& after) {
  std::string bytes = "first line\r\n.TOPIC:\r\nContents\r\n";
  const std::size_t boundary = 2 * windowSize;
  std::string line = "filler text of a body line, long enough to be typical.\r\n";
  while (bytes.size() + line.size() + before.size() <= boundary) bytes += line;
  bytes += std::string(boundary - bytes.size() - before.size(), 'f');
  bytes += before;
  bytes += after;
  for (int i = 0; i < 80; ++i) bytes += line;
  bytes += ".TOPIC:\r\nLast\r\nthe end\r\n";
  return bytes;
}

struct BoundaryCase {
  const char* Label;
  std::string Before;  // the end of window 2
  std::string After;   // the start of window 3
};

TEST(MappedScan, WhatFallsOnAWindowBoundary) {
  const std::vector<BoundaryCase> cases = {
      {"CR LF split: one line end", "\r\nbody\r", "\nnext\r\n"},
      {"CR, then CR: two line ends", "\r\nbody\r", "\rnext\r\n"},
      {"a marker line starts the window", "\r\n", ".TOPIC:\r\nSplit\r\nline\r\n"},
      {"a dot line that is no marker starts the window", "\r\n", ".TOPICS\r\nline\r\n"},
      {"marker split after its dot", "\r\n.", "TOPIC:\r\nSplit\r\nline\r\n"},
      {"marker split in its letters", "\r\n.TOP", "IC:\r\nSplit\r\nline\r\n"},
      {"marker split before its spaces", "\r\n.TOPIC:", "   \r\nSplit\r\nline\r\n"},
      {"marker split by its CR LF", "\r\n.TOPIC:  \r", "\nSplit\r\nline\r\n"},
      {"marker ends at the window's end with CR", "\r\n.TOPIC:\r", "Split\rline\r"},
      {"name split", "\r\n.TOPIC:\r\nSp", "lit\r\nline\r\n"},
      {"name split by its CR LF: the topic starts after the LF", "\r\n.TOPIC:\r\nSplit\r", "\nline\r\n"},
      {"name ends at the window's end with CR, then a line", "\r\n.TOPIC:\r\nSplit\r", "line\r\n"},
      {"name ends with CR, then an empty line", "\r\n.TOPIC:\r\nSplit\r", "\r\nline\r\n"},
      {"byte 26 starts the window", "\r\nlast line\r\n", "\x1a.TOPIC:\r\nHidden\r\n"},
      {"byte 26 ends the window", "\r\nlast line\x1a", ".TOPIC:\r\nHidden\r\n"},
      {"a marker without line end ends the text at the window's end", "\r\n.TOPIC:", "\x1a\r\nHidden\r\n"},
  };
  TempDir dir;
  for (std::size_t windowSize : {PageSize(), 2 * PageSize()}) {
    for (const BoundaryCase& c : cases) {
      std::string bytes = AcrossWindows(windowSize, c.Before, c.After);
      SCOPED_TRACE(std::string(c.Label) + ": \"" + Escaped(c.Before) + "\" | \"" + Escaped(c.After) + "\"");
      ASSERT_EQ(bytes.substr(2 * windowSize - c.Before.size(), c.Before.size() + c.After.size()), c.Before + c.After);
      ExpectMappedIndex(dir.Write("HELP.TXT", bytes), bytes, windowSize);
    }
  }
}

struct CutCase {
  const char* Label;
  int Window;                // the window mapped when the file is cut
  double CutTo;              // the new size, in windows
  bool CustomAction;         // a handler of the program's own in place, else the default action
  bool WrittenBack = false;  // the whole file written again once the window is scanned
};

TEST(MappedScan, FileCutShortUnderAWindowIsAReadError) {
  const std::vector<CutCase> cases = {
      {"cut to nothing under the first window", 0, 0, true},
      {"cut to where the window starts", 2, 2, true},
      {"cut mid-window, on a page", 2, 2.5, true},
      {"cut mid-window, mid-page", 1, 1.3, true},
      {"cut under the last window", 4, 4.1, true},
      {"cut a few bytes short of the end", 4, 4.6, true},
      {"cut, with the default action in place", 2, 2.25, false},
      {"cut, then written again as it was before the next window", 1, 1.5, true, true},
      {"cut to nothing, then written again", 0, 0, false, true},
  };
  TempDir dir;
  const std::size_t windowSize = 4 * PageSize();
  std::string bytes = AcrossWindows(windowSize, "", "");
  while (bytes.size() < 4 * windowSize + windowSize * 7 / 10) bytes += "line\r\n.TOPIC:\r\nMore\r\n";
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.Label);
    std::string path = dir.Write("HELP.TXT", bytes);
    const auto cutTo = static_cast<off_t>(c.CutTo * static_cast<double>(windowSize));
    ASSERT_LT(cutTo, static_cast<off_t>(bytes.size()));

    // An index from before, which a failed scan leaves as it is.
    TopicIndex index;
    ASSERT_EQ(Build(dir.Write("OTHER.TXT", ".TOPIC:\r\nBefore\r\nline\r\n"), 0, index), HelpFile::Status::kOk);
    const std::vector<Entry> before = Entries(index);

    SigbusActionScope action(c.CustomAction, true);
    HelpFile::Status status;
    {
      ScanOptions options;
      options.windowSize = windowSize;
      options.afterMap = [&](std::int64_t offset, std::size_t) {
        if (offset == c.Window * static_cast<std::int64_t>(windowSize)) {
          ASSERT_EQ(::truncate(path.c_str(), cutTo), 0);
        }
      };
      options.afterScan = [&](std::int64_t offset, std::size_t) {
        if (c.WrittenBack && offset == c.Window * static_cast<std::int64_t>(windowSize)) dir.Write("HELP.TXT", bytes);
      };
      HelpFile file;
      ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
      status = file.BuildIndex(index, options);
    }
    EXPECT_EQ(status, HelpFile::Status::kReadError);
    EXPECT_EQ(Entries(index), before);
    EXPECT_EQ(gForeignSignals, 0);
    action.ExpectInstalled();

    // The file as it is now reads as any other.
    ExpectMappedIndex(path, c.WrittenBack ? bytes : bytes.substr(0, static_cast<std::size_t>(cutTo)), windowSize);
    action.ExpectInstalled();
  }
}

// Bytes written to the end of the file while it is scanned are read, as a read would find them.
TEST(MappedScan, FileThatGrowsDuringTheScanIsReadToItsNewEnd) {
  TempDir dir;
  const std::size_t windowSize = PageSize();
  const std::string bytes = AcrossWindows(windowSize, "\r\n.TOPIC:\r\nSplit\r", "\nline\r\n");
  const std::string added = "more\r\n.TOPIC:\r\nAdded\r\nits line\r\n" + std::string(windowSize, 'a');
  const int lastWindow = static_cast<int>((bytes.size() - 1) / windowSize);
  for (int window : {0, lastWindow}) {
    SCOPED_TRACE("grows after window " + std::to_string(window));
    std::string path = dir.Write("HELP.TXT", bytes);
    TopicIndex index;
    HelpFile::Status status;
    {
      ScanOptions options;
      options.windowSize = windowSize;
      options.afterScan = [&](std::int64_t offset, std::size_t) {
        if (offset == window * static_cast<std::int64_t>(windowSize)) dir.Write("HELP.TXT", bytes + added);
      };
      HelpFile file;
      ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
      status = file.BuildIndex(index, options);
    }
    ASSERT_EQ(status, HelpFile::Status::kOk);
    EXPECT_EQ(Entries(index), ReadReference(bytes + added).Index);
  }
}

// A SIGBUS from anywhere but the scan's window is not the scan's to handle.
TEST(MappedScan, OtherSigbusGoesToTheActionInPlace) {
  TempDir dir;
  const std::size_t windowSize = PageSize();
  std::string bytes = AcrossWindows(windowSize, "\r\n.TOPIC:\r\nSplit\r", "\nline\r\n");
  std::string path = dir.Write("HELP.TXT", bytes);
  std::string otherPath = dir.Write("OTHER.BIN", std::string(2 * PageSize(), 'o'));

  struct Source {
    const char* Label;
    void (*Raise)(const std::string& otherPath);
  };
  const Source sources[] = {
      {"sent by a process", [](const std::string&) { ::raise(SIGBUS); }},
      {"a fault of another mapping",
       [](const std::string& other) {
         int fd = ::open(other.c_str(), O_RDONLY);
         ASSERT_GE(fd, 0);
         void* p = ::mmap(nullptr, 2 * PageSize(), PROT_READ, MAP_PRIVATE, fd, 0);
         ::close(fd);
         ASSERT_NE(p, MAP_FAILED);
         ASSERT_EQ(::truncate(other.c_str(), 0), 0);
         EXPECT_EQ(static_cast<volatile const char*>(p)[PageSize()], 0);
         ::munmap(p, 2 * PageSize());
       }},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.Label);
    dir.Write("OTHER.BIN", std::string(2 * PageSize(), 'o'));
    SigbusActionScope action(true, false);
    TopicIndex index;
    HelpFile::Status status;
    {
      ScanOptions options;
      options.windowSize = windowSize;
      options.afterMap = [&](std::int64_t offset, std::size_t) {
        if (offset == static_cast<std::int64_t>(windowSize)) source.Raise(otherPath);
      };
      HelpFile file;
      ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
      status = file.BuildIndex(index, options);
    }
    EXPECT_EQ(gForeignSignals, 1);
    action.ExpectInstalled();
    // The scan reads the rest of the file.
    ASSERT_EQ(status, HelpFile::Status::kOk);
    EXPECT_EQ(Entries(index), ReadReference(bytes).Index);
  }
}

// The crash action the terminal registers with the owner of SIGBUS, counted instead of ending
// the program; registered while the scope lives.
volatile sig_atomic_t gCrashes = 0;
volatile sig_atomic_t gCrashSignal = 0;
volatile sig_atomic_t gCrashSawDefault = 0;  // SIGBUS's default action was in place for it
void CountCrash(int sig) {
  gCrashes = gCrashes + 1;
  gCrashSignal = sig;
  struct sigaction now {};
  ::sigaction(SIGBUS, nullptr, &now);
  gCrashSawDefault = (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_DFL;
}

class CrashActionScope {
 public:
  CrashActionScope() {
    gCrashes = 0;
    gCrashSignal = 0;
    gCrashSawDefault = 0;
    platform::SetSigbusCrashAction(CountCrash);
  }
  ~CrashActionScope() { platform::SetSigbusCrashAction(nullptr); }
};

// With a crash action registered, as in the viewer: a window's fault is still the scan's read
// error and no crash, and every other SIGBUS is the crash action's. Once the crash action is
// taken away, the action from before is back.
TEST(MappedScan, WithACrashActionOnlyOtherSigbusIsACrash) {
  struct OwnerCase {
    const char* Label;
    bool CutUnderWindow;  // else a SIGBUS is sent while the window is scanned
    HelpFile::Status Status;
    int Crashes;
  };
  const std::vector<OwnerCase> cases = {
      {"the file cut short under a window", true, HelpFile::Status::kReadError, 0},
      {"a SIGBUS sent during the scan", false, HelpFile::Status::kOk, 1},
  };
  TempDir dir;
  const std::size_t windowSize = PageSize();
  const std::string bytes = AcrossWindows(windowSize, "\r\n.TOPIC:\r\nSplit\r", "\nline\r\n");
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.Label);
    std::string path = dir.Write("HELP.TXT", bytes);
    SigbusActionScope before(true, false);
    TopicIndex index;
    HelpFile::Status status;
    {
      CrashActionScope crash;
      ScanOptions options;
      options.windowSize = windowSize;
      options.afterMap = [&](std::int64_t offset, std::size_t) {
        if (offset != static_cast<std::int64_t>(windowSize)) return;
        if (c.CutUnderWindow) {
          ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(windowSize + windowSize / 2)), 0);
        } else {
          ::raise(SIGBUS);
        }
      };
      HelpFile file;
      ASSERT_EQ(file.Open(path), HelpFile::Status::kOk);
      status = file.BuildIndex(index, options);
      EXPECT_EQ(gCrashes, c.Crashes);
      if (c.Crashes > 0) {
        EXPECT_EQ(gCrashSignal, SIGBUS);
        EXPECT_EQ(gCrashSawDefault, 1);
      }
    }
    EXPECT_EQ(status, c.Status);
    if (c.Status == HelpFile::Status::kOk) {
      EXPECT_EQ(Entries(index), ReadReference(bytes).Index);
    }
    EXPECT_EQ(gForeignSignals, 0);
    before.ExpectInstalled();
  }
}

// A SIGBUS outside any scan is the crash action's too.
TEST(MappedScan, ASigbusOutsideAScanGoesToTheCrashAction) {
  SigbusActionScope before(true, false);
  {
    CrashActionScope crash;
    ::raise(SIGBUS);
    EXPECT_EQ(gCrashes, 1);
    EXPECT_EQ(gCrashSignal, SIGBUS);
    // As for the terminal's other crash signals: raising it again from the action ends the program.
    EXPECT_EQ(gCrashSawDefault, 1);
  }
  EXPECT_EQ(gForeignSignals, 0);
  before.ExpectInstalled();
}

}  // namespace
}  // namespace helpfile_test
