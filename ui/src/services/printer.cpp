// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "charset/encoding.h"
#include "charset/unicode.h"
#include "platform/programs.h"
#include "services/services.h"
#include "ui/cp437.h"

namespace ui::services {
namespace {

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// A pipe whose ends are close-on-exec and above the standard streams, so that placing them on
// the child's 0 and 2 never overwrites one another.
bool MakePipe(Fd& readEnd, Fd& writeEnd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    if (fds[i] <= 2) {
      int moved = fcntl(fds[i], F_DUPFD_CLOEXEC, 3);
      close(fds[i]);
      fds[i] = moved;
    }
  }
  readEnd.Reset(fds[0]);
  writeEnd.Reset(fds[1]);
  return readEnd.Valid() && writeEnd.Valid();
}

// Keeps a spooler that stops reading early from killing the program with SIGPIPE: the signal is
// held while we write, and one we caused is taken off the pending set before it is released.
class HoldSigpipe {
 public:
  HoldSigpipe() {
    sigemptyset(&pipeSignal_);
    sigaddset(&pipeSignal_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSignal_, &oldMask_);
  }
  HoldSigpipe(const HoldSigpipe&) = delete;
  HoldSigpipe& operator=(const HoldSigpipe&) = delete;
  ~HoldSigpipe() {
    if (!wasPending_) {
      timespec zero = {};
      while (sigtimedwait(&pipeSignal_, nullptr, &zero) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
  }

 private:
  sigset_t pipeSignal_;
  sigset_t oldMask_;
  bool wasPending_ = false;
};

std::string FirstLine(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.pop_back();
    }
    if (!line.empty()) return line;
    start = end + 1;
  }
  return {};
}

PrintResult Failed(const std::string& reason) { return {false, "Printing failed: " + reason}; }

struct SpoolerRun {
  bool allWritten = false;
  int status = 0;
  bool waited = false;
  bool timedOut = false;  // no progress for the whole wait: the spooler is still running
  WaitInterrupt interrupt = WaitInterrupt::kNone;
};

using Clock = std::chrono::steady_clock;

// Where the spooler's complaints go: a file already unlinked, not a pipe. A spooler we leave
// running (after a quit, or when it takes too long) may still write a line to stderr, and a pipe
// whose reader is gone would kill it with SIGPIPE, and the print with it. Above the standard
// streams, so that placing it on the child's 2 overwrites nothing.
Fd MakeErrorFile() {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir != nullptr && *dir == '/' ? dir : "/tmp") + "/zavo-lp-XXXXXX";
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return Fd(open("/dev/null", O_WRONLY | O_CLOEXEC));  // complaints are lost, printing is not
  unlink(pattern.c_str());
  if (fd <= 2) {
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    fd = moved;
  }
  return Fd(fd);
}

// The first 64 KiB the spooler wrote to its error file.
std::string ReadErrors(const Fd& errors) {
  std::string text(65536, '\0');
  ssize_t n = errors.Valid() ? pread(errors.Get(), text.data(), text.size(), 0) : -1;
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

// Writes `text` to the spooler's stdin, then waits for it: at most options.wait after the last
// byte it took, and only until a wake descriptor tells of a quit.
SpoolerRun FeedAndWait(pid_t pid, Fd& input, const std::string& text, const SpoolOptions& options) {
  SpoolerRun run;
  fcntl(input.Get(), F_SETFL, fcntl(input.Get(), F_GETFL) | O_NONBLOCK);
  std::size_t written = 0;
  if (text.empty()) input.Close();
  Clock::time_point lastProgress = Clock::now();
  {
    HoldSigpipe hold;
    std::vector<pollfd> fds;
    for (;;) {
      fds.clear();
      int inputSlot = -1;
      if (input.Valid()) {
        inputSlot = static_cast<int>(fds.size());
        fds.push_back({input.Get(), POLLOUT, 0});
      }
      // Input or a signal note wakes the wait at once.
      for (int fd : options.wakeFds) fds.push_back({fd, POLLIN, 0});
      // While it runs we look at it every 100 ms: its ending is told by no descriptor of ours.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(lastProgress + options.wait - Clock::now()).count();
      int timeout = static_cast<int>(std::clamp<long long>(left, 0, 100));
      int ready = poll(fds.data(), fds.size(), timeout);
      if (ready < 0) {
        if (errno == EINTR) continue;
        break;
      }
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        run.status = status;
        run.waited = true;
        break;
      }
      if (options.interrupted) run.interrupt = options.interrupted();
      if (run.interrupt != WaitInterrupt::kNone) break;
      if (Clock::now() - lastProgress >= options.wait) {
        run.timedOut = true;
        break;
      }
      if (inputSlot >= 0 && fds[static_cast<std::size_t>(inputSlot)].revents != 0) {
        ssize_t n = write(input.Get(), text.data() + written, text.size() - written);
        if (n > 0) {
          written += static_cast<std::size_t>(n);
          lastProgress = Clock::now();
          if (written == text.size()) input.Close();
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
          input.Close();  // EPIPE: it stopped reading
          lastProgress = Clock::now();
        }
      }
    }
  }
  input.Close();
  run.allWritten = written == text.size();
  return run;
}

SpoolOutcome RunSpooler(const std::string& program, const std::string& name, std::vector<std::string> arguments,
                        const std::string& text, const SpoolOptions& options) {
  Fd inputRead, inputWrite;
  Fd errors = MakeErrorFile();
  if (!MakePipe(inputRead, inputWrite) || !errors.Valid()) {
    return {Failed(std::string("cannot make a pipe: ") + std::strerror(errno))};
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inputRead.Get(), 0);
  // Its chatter (a job number) must not land on the screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors.Get(), 2);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGHUP, SIGTERM}) {
    sigaddset(&defaults, s);
  }
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A group of its own: the terminal's Ctrl+C and hang-up are ours to act on, and what we send
  // the spooler reaches whatever it started too.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  arguments.insert(arguments.begin(), name);
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawnError = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  inputRead.Close();
  if (spawnError != 0) {
    return {Failed("cannot run " + program + ": " + std::strerror(spawnError))};
  }

  SpoolerRun run = FeedAndWait(pid, inputWrite, text, options);
  if (run.interrupt == WaitInterrupt::kCancel) {
    StopSpooler(pid);
    return {PrintResult{false, "Printing stopped: " + name + " did not finish and was stopped."}};
  }
  if (run.interrupt != WaitInterrupt::kNone) {
    // Ending now: the spooler, and whatever it started, with us.
    StopSpooler(pid);
    PrintResult quit;
    quit.ok = false;
    quit.quit = true;
    return {quit};
  }
  if (run.timedOut) {
    PrintResult late;
    late.ok = false;
    late.error = run.allWritten ? "The printer did not finish: " + name +
                                      " is still running and may print the text later. OK leaves it to finish "
                                      "while the viewer runs; Cancel stops it."
                                : "The printer did not finish taking the text: " + name +
                                      " stopped reading it. OK leaves it to print what it has while the viewer runs; "
                                      "Cancel stops it.";
    late.cancelJob = [pid] { StopSpooler(pid); };
    return {late, pid};
  }
  std::string complaint = FirstLine(ReadErrors(errors));
  if (!run.waited) return {Failed(complaint.empty() ? "lost track of " + name : complaint)};
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) {
    if (run.allWritten) return {};
    return {Failed(complaint.empty() ? name + " stopped reading the text" : complaint)};
  }
  if (!complaint.empty()) return {Failed(complaint)};
  if (WIFSIGNALED(run.status)) {
    return {Failed(name + " was killed by signal " + std::to_string(WTERMSIG(run.status)))};
  }
  return {Failed(name + " exited with status " + std::to_string(WEXITSTATUS(run.status)))};
}

PrintResult NoPrinter(const std::string& reason) { return {false, "No printer: " + reason}; }

// Straight to the printer port. The open does not wait for the printer to be ready, and a
// printer that stops taking bytes is given up on rather than hanging the program.
PrintResult WriteToDevice(const std::string& device, const std::string& text) {
  Fd fd(open(device.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.Valid()) {
    return NoPrinter("no lp or lpr, and " + device + ": " + std::strerror(errno));
  }
  HoldSigpipe hold;
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd.Get(), text.data() + written, text.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p = {fd.Get(), POLLOUT, 0};
      int ready = poll(&p, 1, 10000);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return NoPrinter(device + " is not ready");
      continue;
    }
    return NoPrinter(device + ": " + std::strerror(n < 0 ? errno : EIO));
  }
  return {};
}

}  // namespace

PrintResult SpoolToPrinter(std::string_view cp437Text) { return SpoolToPrinter(cp437Text, SpoolOptions{}).result; }

PrintResult SpoolToPrinter(std::string_view cp437Text, const std::string& fallbackDevice) {
  SpoolOptions options;
  options.fallbackDevice = fallbackDevice;
  SpoolOutcome outcome = SpoolToPrinter(cp437Text, options);
  if (outcome.leftRunning > 0) StopSpooler(outcome.leftRunning);  // nobody here to leave it to
  return outcome.result;
}

std::string PrinterTextFromUtf8(std::string_view utf8Text) {
  std::string out;
  out.reserve(utf8Text.size() + 1);
  for (std::size_t i = 0; i < utf8Text.size();) {
    const char c = utf8Text[i];
    if (c == '\r' || c == '\n') {
      out += '\n';
      i += c == '\r' && i + 1 < utf8Text.size() && utf8Text[i + 1] == '\n' ? 2 : 1;
      continue;
    }
    const charset::utf8::Decoded decoded = charset::utf8::DecodeAt(utf8Text, i);
    char32_t cp = decoded.valid ? decoded.cp : charset::utf8::kReplacement;
    // TAB and FF keep their meaning on paper (the next tab stop, the next page).
    if (cp != U'\t' && cp != U'\f' && charset::unicode::DrawnAsStandIn(cp)) cp = charset::unicode::StandIn(cp);
    if (decoded.valid && cp == decoded.cp) {
      out.append(utf8Text.substr(i, decoded.length));
    } else {
      charset::cp437::AppendUtf8(out, cp);
    }
    i += decoded.length;
  }
  out += '\n';
  return out;
}

SpoolOutcome SpoolToPrinter(std::string_view text, const SpoolOptions& options) {
  const std::string printed =
      options.textEncoding == charset::Encoding::kUtf8 ? PrinterTextFromUtf8(text) : PrinterText(text);
  // Only where the user put programs: an empty or relative PATH entry would find an lp planted
  // in the current directory, beside the help file.
  if (std::optional<std::string> lp = platform::FindProgramOnPath("lp")) {
    return RunSpooler(*lp, "lp", {std::begin(kLpOptions), std::end(kLpOptions)}, printed, options);
  }
  if (std::optional<std::string> lpr = platform::FindProgramOnPath("lpr")) {
    return RunSpooler(*lpr, "lpr", {}, printed, options);
  }
  return {WriteToDevice(options.fallbackDevice, printed)};
}

void StopSpooler(pid_t pid) {
  kill(-pid, SIGKILL);
  // SIGKILL ends it at once, unless it is inside the kernel for a moment: a second at most.
  for (int i = 0; i < 100 && !ReapSpooler(pid); ++i) poll(nullptr, 0, 10);
}

bool ReapSpooler(pid_t pid) {
  int status = 0;
  pid_t got = waitpid(pid, &status, WNOHANG);
  return got == pid || (got < 0 && errno == ECHILD);
}

}  // namespace ui::services
