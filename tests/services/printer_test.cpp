// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/temp_dir.h"
#include "services/services.h"

namespace {

namespace fs = std::filesystem;
using ui::PrintResult;
using ui::services::SpoolToPrinter;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Each test gets a directory of its own as the whole PATH, holding whichever fake spoolers it
// writes there.
class SpoolToPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_ = std::make_unique<testutil::TempDir>();
    dir_ = tmp_->path();
    const char* path = std::getenv("PATH");
    hadPath_ = path != nullptr;
    if (path) savedPath_ = path;
    setenv("PATH", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (hadPath_) {
      setenv("PATH", savedPath_.c_str(), 1);
    } else {
      unsetenv("PATH");
    }
    tmp_.reset();
  }

  // A spooler that keeps what it is fed in `received`, then runs `after` (shell commands).
  void WriteSpooler(const std::string& name, const std::string& after = "") {
    WriteScript(name, "/bin/cat > '" + Received().string() + "'\n" + after);
  }
  void WriteScript(const std::string& name, const std::string& body, bool executable = true) {
    fs::path script = dir_ / name;
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(script, executable ? fs::perms::owner_all : fs::perms::owner_read);
  }
  fs::path Received() const { return dir_ / "received"; }

  std::unique_ptr<testutil::TempDir> tmp_;
  fs::path dir_;

 private:
  bool hadPath_ = false;
  std::string savedPath_;
};

TEST_F(SpoolToPrinterTest, LpGetsTheTextExactly) {
  WriteSpooler("lp");
  WriteSpooler("lpr", "exit 9");
  PrintResult result = SpoolToPrinter("\xC9\xCD\xBB Topic\rsecond \x10line");
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadFile(Received()), "\u2554\u2550\u2557 Topic\nsecond \u25BAline\n");
}

TEST_F(SpoolToPrinterTest, LprIsUsedWhenThereIsNoLp) {
  WriteSpooler("lpr");
  PrintResult result = SpoolToPrinter("by lpr");
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadFile(Received()), "by lpr\n");
}

// What each spooler is run with: lp is told the text's type and character set, lpr gets nothing
// but the text (the BSD one takes no such option).
TEST_F(SpoolToPrinterTest, LpIsToldTheTextIsPlainUtf8AndLprIsToldNothing) {
  struct Case {
    const char* spooler;
    std::string arguments;  // one a line
  };
  const Case cases[] = {
      {"lp", "-o\ndocument-format=text/plain;charset=utf-8\n"},
      {"lpr", ""},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "lp");
    const fs::path arguments = dir_ / "arguments";
    WriteSpooler(c.spooler, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + arguments.string() + "'");
    PrintResult result = SpoolToPrinter("%!PS\r(not a program) show");
    EXPECT_TRUE(result.ok) << c.spooler << ": " << result.error;
    EXPECT_EQ(ReadFile(arguments), c.arguments) << c.spooler;
    EXPECT_EQ(ReadFile(Received()), "%!PS\n(not a program) show\n") << c.spooler;
  }
}

// The spooler gets UTF-8 whatever the help file is written in: code page 437 glyph for glyph
// (every byte but the line ends is a glyph there), UTF-8 as it is but for the characters the
// screen shows by stand-ins, which reach the printer as those stand-ins.
TEST_F(SpoolToPrinterTest, TheTextReachesLpAsUtf8InEitherEncoding) {
  using charset::Encoding;
  struct Case {
    Encoding encoding;
    std::string text;
    std::string printed;
  };
  const Case cases[] = {
      {Encoding::kCp437, "\xC9\xCD\xBB box \xBA\r\ncaf\x82 \x11Go\x10", "╔═╗ box ║\ncafé ◄Go►\n"},
      {Encoding::kCp437, "\x01\x1B[2J\x07\x7F", "☺←[2J•⌂\n"},
      {Encoding::kCp437, "one\rtwo\nthree", "one\ntwo\nthree\n"},
      {Encoding::kUtf8, "╔═╗ box ║\r\ncafé ◄Go►", "╔═╗ box ║\ncafé ◄Go►\n"},
      {Encoding::kUtf8, "one\rtwo\nthree\r\rfour", "one\ntwo\nthree\n\nfour\n"},
      {Encoding::kUtf8, "wide 漢字, e\u0301 and \U0001F600", "wide 漢字, e\u0301 and \U0001F600\n"},
      {Encoding::kUtf8, "a\tb\fc", "a\tb\fc\n"},
      {Encoding::kUtf8, "a\x1B[2Jb\x07\x7F", "a\u241B[2Jb\u2407\u2421\n"},
      {Encoding::kUtf8, std::string("nul\0end", 7), "nul\u2400end\n"},
      {Encoding::kUtf8,
       "csi\xC2\x9B"
       "2J",
       "csi\uFFFD2J\n"},
      {Encoding::kUtf8, "bidi \u202Eevil\u202C", "bidi \uFFFDevil\uFFFD\n"},
      {Encoding::kUtf8, "bad \xFF\xC3(", "bad \uFFFD\uFFFD(\n"},
      {Encoding::kUtf8, "cut caf\xC3", "cut caf\uFFFD\n"},
  };
  WriteSpooler("lp");
  for (const Case& c : cases) {
    ui::services::SpoolOptions options;
    options.textEncoding = c.encoding;
    ui::services::SpoolOutcome outcome = SpoolToPrinter(c.text, options);
    EXPECT_TRUE(outcome.result.ok) << outcome.result.error;
    EXPECT_EQ(ReadFile(Received()), c.printed)
        << charset::EncodingName(c.encoding) << " text \"" << testing::PrintToString(c.text) << "\"";
  }
}

TEST_F(SpoolToPrinterTest, AnLpThatIsNotExecutableIsPassedOver) {
  WriteScript("lp", "exit 1", /*executable=*/false);
  WriteSpooler("lpr");
  PrintResult result = SpoolToPrinter("x");
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadFile(Received()), "x\n");
}

TEST_F(SpoolToPrinterTest, FailureCarriesTheFirstLineOfItsComplaint) {
  WriteSpooler("lp",
               "echo >&2; echo 'lp: The printer or class does not exist.' >&2; "
               "echo 'more detail' >&2; exit 1");
  PrintResult result = SpoolToPrinter("text");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "Printing failed: lp: The printer or class does not exist.");
}

TEST_F(SpoolToPrinterTest, SilentFailureGivesTheExitStatus) {
  WriteSpooler("lp", "exit 3");
  PrintResult result = SpoolToPrinter("text");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "Printing failed: lp exited with status 3");
}

TEST_F(SpoolToPrinterTest, SilentFailureOfLprNamesLpr) {
  WriteSpooler("lpr", "exit 2");
  PrintResult result = SpoolToPrinter("text");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "Printing failed: lpr exited with status 2");
}

TEST_F(SpoolToPrinterTest, SpoolerOutputNeverReachesTheScreen) {
  WriteSpooler("lp", "echo 'request id is PDF-1 (1 file(s))'");
  fs::path captured = dir_ / "stdout";
  int saved = dup(1);
  int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  dup2(file, 1);
  close(file);
  PrintResult result = SpoolToPrinter("quiet");
  dup2(saved, 1);
  close(saved);
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadFile(captured), "");
  EXPECT_EQ(ReadFile(Received()), "quiet\n");
}

TEST_F(SpoolToPrinterTest, SpoolerThatStopsReadingDoesNotKillTheProgram) {
  WriteScript("lp", "echo 'lp: no default destination' >&2; exit 1");
  std::string big(1 << 20, 'x');
  PrintResult result = SpoolToPrinter(big);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "Printing failed: lp: no default destination");

  WriteScript("lp", "exit 0");
  result = SpoolToPrinter(big);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "Printing failed: lp stopped reading the text");

  // The SIGPIPE we caused is neither left pending nor has it changed how the signal is handled.
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  struct sigaction current = {};
  sigaction(SIGPIPE, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

// An lp beside the help file (the current directory, or one a relative PATH entry names) is
// never run: only PATH's absolute directories hold spoolers, so here the text goes to the device.
TEST_F(SpoolToPrinterTest, AnLpInTheCurrentDirectoryIsNeverRun) {
  const fs::path helpDir = dir_ / "help";
  const fs::path planted = dir_ / "planted-ran";
  fs::create_directories(helpDir / "bin");
  for (const fs::path& lp : {helpDir / "lp", helpDir / "bin" / "lp", helpDir / "lpr"}) {
    std::ofstream(lp) << "#!/bin/sh\ntouch '" << planted.string() << "'\n";
    fs::permissions(lp, fs::perms::owner_all);
  }
  const fs::path emptyDir = dir_ / "empty";
  fs::create_directory(emptyDir);
  const fs::path oldCwd = fs::current_path();
  fs::current_path(helpDir);
  const std::string cases[] = {
      emptyDir.string() + ":",     ":" + emptyDir.string(), emptyDir.string() + "::/nonexistent", "", ".", "bin",
      "./bin:" + emptyDir.string()};
  for (const std::string& path : cases) {
    SCOPED_TRACE("PATH=" + path);
    setenv("PATH", path.c_str(), 1);
    const fs::path device = dir_ / "lp0";
    std::ofstream(device, std::ios::trunc).flush();
    PrintResult result = SpoolToPrinter("to the port", device.string());
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ReadFile(device), "to the port\n");
    EXPECT_FALSE(fs::exists(planted));
  }
  fs::current_path(oldCwd);
}

TEST_F(SpoolToPrinterTest, WithoutSpoolerTheTextGoesToTheDevice) {
  fs::path device = dir_ / "lp0";
  std::ofstream(device).flush();
  PrintResult result = SpoolToPrinter("straight\rto the port", device.string());
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadFile(device), "straight\nto the port\n");
}

TEST_F(SpoolToPrinterTest, WithoutSpoolerOrDeviceTheReasonIsGiven) {
  fs::path device = dir_ / "lp0";
  PrintResult result = SpoolToPrinter("text", device.string());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "No printer: no lp or lpr, and " + device.string() + ": No such file or directory");
}

// Alive: the process exists and is no zombie we have not waited for yet.
bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, name, state;
  if (!(stat >> pidField >> name >> state)) return false;
  return state != "Z";
}

// A spooler that does not end: the wait is bounded, the spooler is left running in a group of
// its own, and Cancel stops the whole group.
TEST_F(SpoolToPrinterTest, ASpoolerThatDoesNotEndIsLeftRunningOrStopped) {
  struct Case {
    const char* what;
    std::string script;
    std::size_t textSize;
    std::string error;  // how the message begins
  };
  const std::string child = (dir_ / "child").string();
  const Case cases[] = {
      {"takes the text, then waits for ever", "/bin/cat > '" + Received().string() + "'\nexec /bin/sleep 1000", 100,
       "The printer did not finish: lp is still running and may print the text later."},
      {"never reads", "exec /bin/sleep 1000", 1 << 20,
       "The printer did not finish taking the text: lp stopped reading it."},
      {"takes the text and leaves a process of its own behind",
       "/bin/cat > '" + Received().string() + "'\n/bin/sleep 1000 &\necho $! > '" + child + "'\nwait", 100,
       "The printer did not finish: lp is still running"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Received());
    fs::remove(child);
    WriteScript("lp", c.script);
    ui::services::SpoolOptions options;
    options.wait = std::chrono::milliseconds(300);
    ui::services::SpoolOutcome outcome = SpoolToPrinter(std::string(c.textSize, 'x'), options);
    EXPECT_FALSE(outcome.result.ok);
    EXPECT_FALSE(outcome.result.quit);
    EXPECT_EQ(outcome.result.error.substr(0, c.error.size()), c.error) << outcome.result.error;
    EXPECT_NE(outcome.result.error.find("OK leaves it"), std::string::npos) << outcome.result.error;
    EXPECT_NE(outcome.result.error.find("while the viewer runs"), std::string::npos) << outcome.result.error;
    ASSERT_GT(outcome.leftRunning, 0);
    EXPECT_TRUE(Alive(outcome.leftRunning)) << "left to finish on its own";
    EXPECT_EQ(getpgid(outcome.leftRunning), outcome.leftRunning) << "a process group of its own";
    if (c.textSize == 100) {
      EXPECT_EQ(ReadFile(Received()).size(), 101u);
    }
    pid_t descendant = 0;
    if (fs::exists(child)) std::ifstream(child) >> descendant;
    ASSERT_TRUE(outcome.result.cancelJob);
    outcome.result.cancelJob();
    EXPECT_FALSE(Alive(outcome.leftRunning)) << "Cancel stops it";
    if (descendant > 0) {
      for (int i = 0; i < 100 && Alive(descendant); ++i) usleep(10000);
      EXPECT_FALSE(Alive(descendant)) << "and what it started";
    }
  }
}

// A quit, a hang-up or Escape while the spooler runs ends the wait at once (the wait here is far
// longer than the test), and stops the spooler and what it started: none is left behind. Escape
// says so; a quit ends the program.
TEST_F(SpoolToPrinterTest, AQuitOrEscapeDuringTheWaitEndsItAndTheSpooler) {
  struct Case {
    const char* what;
    ui::services::WaitInterrupt interrupt;
    bool quit;
    std::string error;
  };
  const fs::path ready = dir_ / "ready";
  const fs::path self = dir_ / "self";
  const fs::path child = dir_ / "child";
  const Case cases[] = {
      {"quit", ui::services::WaitInterrupt::kQuit, true, ""},
      {"hang-up", ui::services::WaitInterrupt::kHangUp, true, ""},
      {"Escape", ui::services::WaitInterrupt::kCancel, false, "Printing stopped: lp did not finish and was stopped."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& p : {ready, self, child}) fs::remove(p);
    // It ignores SIGHUP and SIGTERM, and what it writes to stderr goes nowhere once we are gone.
    WriteScript("lp", "trap '' HUP TERM\necho $$ > '" + self.string() + "'\n/bin/cat > '" + Received().string() +
                          "'\n/bin/sleep 1000 &\necho $! > '" + child.string() + "'\necho > '" + ready.string() +
                          "'\nwhile :; do /bin/sleep 0.05; echo still printing >&2; done");
    int wake[2];
    ASSERT_EQ(pipe(wake), 0);
    ASSERT_EQ(write(wake[1], "Q", 1), 1);
    ui::services::SpoolOptions options;
    options.wait = std::chrono::minutes(10);
    options.wakeFds = {wake[0]};
    // It comes once the spooler has taken the text and started its child.
    options.interrupted = [&] { return fs::exists(ready) ? c.interrupt : ui::services::WaitInterrupt::kNone; };
    ui::services::SpoolOutcome outcome = SpoolToPrinter("text", options);
    close(wake[0]);
    close(wake[1]);
    EXPECT_EQ(outcome.result.quit, c.quit);
    EXPECT_FALSE(outcome.result.ok);
    EXPECT_EQ(outcome.result.error, c.error);
    EXPECT_FALSE(outcome.result.cancelJob) << "nothing is left to cancel";
    EXPECT_EQ(outcome.leftRunning, -1);
    EXPECT_EQ(ReadFile(Received()), "text\n");
    pid_t spooler = 0, descendant = 0;
    std::ifstream(self) >> spooler;
    std::ifstream(child) >> descendant;
    ASSERT_GT(spooler, 0);
    ASSERT_GT(descendant, 0);
    EXPECT_FALSE(Alive(spooler)) << "the spooler is stopped";
    // The child is not ours to wait for: it is gone once init has taken it.
    for (int i = 0; i < 200 && Alive(descendant); ++i) usleep(10000);
    EXPECT_FALSE(Alive(descendant)) << "and what it started";
  }
}

TEST_F(SpoolToPrinterTest, WithoutSpoolerOnThisMachineDevLp0IsTried) {
  if (access("/dev/lp0", F_OK) == 0) GTEST_SKIP() << "this machine has /dev/lp0";
  PrintResult result = SpoolToPrinter("text");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "No printer: no lp or lpr, and /dev/lp0: No such file or directory");
}

}  // namespace
