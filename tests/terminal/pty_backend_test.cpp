// SPDX-License-Identifier: MIT
// The terminal backend on a pseudo-terminal: what it writes to the terminal for a Present, the
// input it decodes through curses, and the terminal modes it leaves behind on every way out.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "describe.h"
#include "terminal/terminal_backend.h"
#include "ui/clipboard_export.h"
#include "ui/cp437.h"
#include "ui/terminal.h"
#include "ui/text_layout.h"

namespace ui::terminal {
namespace {

using testing::Describe;
using namespace std::chrono_literals;

// The mouse reports and bracketed paste, turned on and off together on every way in and out.
constexpr std::string_view kInputModesOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
constexpr std::string_view kInputModesOff = "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l";

std::string Escaped(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 27) {
      out += "\\e";
    } else if (c < 32 || c == 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

class PtyBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    reader_ = std::thread([this] { ReadMaster(); });
  }

  void TearDown() override {
    backend_.reset();
    stop_ = true;
    reader_.join();
    close(slave_);
    close(master_);
  }

  void ReadMaster() {
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard lock(mu_);
      output_.append(buf, static_cast<size_t>(n));
      cv_.notify_all();
    }
  }

  void Open(const std::string& term = "xterm-256color") {
    std::string error;
    backend_ = OpenTerminalOn(dup(slave_), term, &error);
    ASSERT_TRUE(backend_) << error;
  }

  // Everything written to the terminal since the last call: a marker written after it on the
  // same terminal says when all of it has been read.
  std::string Output() {
    std::string marker = "\x02sync" + std::to_string(++syncs_) + "\x03";
    EXPECT_EQ(write(slave_, marker.data(), marker.size()), static_cast<ssize_t>(marker.size()));
    std::unique_lock lock(mu_);
    bool seen = cv_.wait_for(lock, 5s, [&] { return output_.find(marker) != std::string::npos; });
    EXPECT_TRUE(seen) << "the terminal's output did not arrive";
    size_t at = output_.find(marker);
    std::string got = output_.substr(0, at);
    output_.erase(0, at == std::string::npos ? output_.size() : at + marker.size());
    return got;
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // The next event, waiting a while for it.
  std::optional<InputEvent> Next(std::chrono::milliseconds patience = 3s) {
    auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
      if (auto e = backend_->NextEvent(false)) return e;
      std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
  }

  std::string NextText() {
    auto e = Next();
    return e ? Describe(*e) : "(nothing)";
  }

  int master_ = -1, slave_ = -1;
  std::unique_ptr<Backend> backend_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::condition_variable cv_;
  std::string output_;
  int syncs_ = 0;
};

CellGrid Page(int top) {
  // A help page of 75 × 15 cells in a frame on the desktop, showing lines from `top`.
  CellGrid g(80, 25, Cell{' ', kBlack, kCyan});
  Canvas screen(g, Rect{0, 0, 80, 25}, 0, 0);
  screen.Box(1, 1, 77, 17, 2, kBrightWhite, kBlue);
  // Lines that have little in common, so that only scrolling makes a one-line move cheap.
  static const char* const kWords[] = {"topic",    "index",  "viewer", "screen", "window", "link",
                                       "history",  "search", "print",  "copy",   "back",   "help",
                                       "contents", "page",   "scroll", "button", "mouse"};
  for (int r = 0; r < 15; ++r) {
    unsigned n = static_cast<unsigned>(top + r);
    std::string text;
    for (unsigned k = 0; text.size() < 75; ++k) {
      text += kWords[(n * 7 + k * k * 3 + n * k) % 17];
      text += (n + k) % 3 ? " " : ", ";
    }
    text.resize(75, ' ');
    screen.Text(2, 2 + r, text, kWhite, kBlue);
  }
  return g;
}

TEST_F(PtyBackend, PresentSendsOnlyWhatChanged) {
  Open();
  CellGrid g = Page(0);
  backend_->Present(g, -1, -1);
  EXPECT_GT(Output().size(), 75u * 15u);

  backend_->Present(g, -1, -1);
  EXPECT_EQ(Escaped(Output()), "") << "a Present without a change wrote to the terminal";

  g.At(10, 5) = Cell{0x01, kYellow, kBlue};
  backend_->Present(g, -1, -1);
  std::string out = Output();
  EXPECT_NE(out.find("\u263A"), std::string::npos) << Escaped(out);
  EXPECT_LT(out.size(), 60u) << Escaped(out);
}

TEST_F(PtyBackend, ScrollingAPageByOneLineCostsLessThanItsCells) {
  Open();
  backend_->Present(Page(0), -1, -1);
  Output();
  backend_->Present(Page(1), -1, -1);
  size_t bytes = Output().size();
  RecordProperty("scroll_bytes", static_cast<int>(bytes));
  std::printf("one-line scroll of a 75x15 page: %zu bytes\n", bytes);
  EXPECT_LT(bytes, 75u * 15u);
}

TEST_F(PtyBackend, EveryByteIsDrawnAsItsGlyph) {
  Open();
  CellGrid g(80, 25);
  for (int b = 0; b < 256; ++b) g.At(b % 64, b / 64) = Cell{static_cast<std::uint8_t>(b), kWhite, kBlack};
  backend_->Present(g, -1, -1);
  std::string out = Output();
  for (const char* glyph :
       {"\u263A", "\u25BA", "\u25C4", "\u2022", "\u2554", "\u2566", "\u2591", "\u00C7", "\u03B1", "\u25A0", "\u2302"}) {
    EXPECT_NE(out.find(glyph), std::string::npos) << "missing " << glyph;
  }
  // Control bytes never reach the terminal as such; only curses' own cursor movement uses any.
  for (unsigned char c : out) {
    bool allowed = c >= 0x20 || c == 0x1b || c == '\r' || c == '\n' || c == '\b' || c == '\t';
    EXPECT_TRUE(allowed) << "control byte " << int{c} << " in the output";
  }
}

// A row of Unicode cells as the text layout makes them: a wide character, one with a combining
// mark, and a wide character whose right half is later written over.
CellGrid UnicodeRow() {
  CellGrid g(80, 25);
  std::vector<Cell> row;
  LayOutUtf8("\u6F22 e\u0301 \u5B57|", 0, 8, {}, kWhite, kBlack, row);
  for (int x = 0; x < 8; ++x) g.At(x, 0) = row[static_cast<std::size_t>(x)];
  return g;
}

TEST_F(PtyBackend, UnicodeCellsAreDrawnWholeAndAHalfAloneAsASpace) {
  Open();
  CellGrid g = UnicodeRow();
  backend_->Present(g, -1, -1);
  std::string out = Output();
  EXPECT_NE(out.find("\u6F22"), std::string::npos) << Escaped(out);
  EXPECT_NE(out.find("e\u0301"), std::string::npos) << Escaped(out);
  EXPECT_NE(out.find("\u5B57"), std::string::npos) << Escaped(out);
  // The right half of 字 (cell 6) written over: its left half alone is a space, drawn again.
  g.At(6, 0) = Cell{'x', kWhite, kBlack};
  backend_->Present(g, -1, -1);
  out = Output();
  EXPECT_EQ(out.find("\u5B57"), std::string::npos) << Escaped(out);
  EXPECT_NE(out.find(" x"), std::string::npos) << Escaped(out);
}

TEST_F(PtyBackend, UnicodeCellsInALocaleWithoutUtf8AreAsciiStandIns) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  Open();
  backend_->Present(UnicodeRow(), -1, -1);
  std::string out = Output();
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  // 漢 is '?' and a space, é its base letter without the mark (e), 字 '?' and a space.
  EXPECT_NE(out.find("?  e ? |"), std::string::npos) << Escaped(out);
  for (unsigned char c : out) EXPECT_LT(c, 0x80) << "byte " << int{c} << " in " << Escaped(out);
}

TEST_F(PtyBackend, SixteenColoursWhereTheTerminalHasThem) {
  Open("xterm-256color");
  CellGrid g(80, 25);
  g.At(0, 0) = Cell{'A', kYellow, kBlue};
  g.At(1, 0) = Cell{'B', kRed, kLightCyan};
  backend_->Present(g, -1, -1);
  std::string out = Output();
  // Yellow is bright ANSI 3 (93), blue ANSI 4 (44), red ANSI 1, light cyan bright ANSI 6.
  EXPECT_NE(out.find("\x1b[93m"), std::string::npos) << Escaped(out);
  EXPECT_NE(out.find("\x1b[44m"), std::string::npos) << Escaped(out);
  EXPECT_NE(out.find("\x1b[31m"), std::string::npos) << Escaped(out);
  EXPECT_NE(out.find("\x1b[106m"), std::string::npos) << Escaped(out);
}

TEST_F(PtyBackend, EightColoursShowBrightForegroundsInBold) {
  Open("screen");
  CellGrid g(80, 25);
  g.At(0, 0) = Cell{'A', kYellow, kLightBlue};
  backend_->Present(g, -1, -1);
  std::string out = Output();
  EXPECT_NE(out.find("\x1b[33m"), std::string::npos) << Escaped(out);
  EXPECT_NE(out.find("\x1b[44m"), std::string::npos) << Escaped(out);
  EXPECT_TRUE(std::regex_search(out, std::regex("\x1b\\[([0-9;]*;)?1(;[0-9;]*)?m"))) << Escaped(out);
  EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[9[0-7]m"))) << Escaped(out);
}

TEST_F(PtyBackend, CaretIsShownWhereAskedAndHiddenOtherwise) {
  Open();
  CellGrid g(80, 25);
  backend_->Present(g, 5, 3);
  std::string shown = Output();
  EXPECT_NE(shown.find("\x1b[?25h"), std::string::npos) << Escaped(shown);
  EXPECT_NE(shown.find("\x1b[4;6H"), std::string::npos) << Escaped(shown);
  backend_->Present(g, -1, -1);
  std::string hidden = Output();
  EXPECT_NE(hidden.find("\x1b[?25l"), std::string::npos) << Escaped(hidden);
}

struct TypedKey {
  std::string bytes;
  std::string event;
};

class PtyInput : public PtyBackend, public ::testing::WithParamInterface<const char*> {};

// The same keys whether the terminfo entry knows them (curses sends its key code) or not
// (TERM=screen inside tmux: the bytes come through and are parsed).
TEST_P(PtyInput, KeysAndMouseAsTerminalsSendThem) {
  Open(GetParam());
  const TypedKey keys[] = {
      {"\x1b[1;5H", "Home+Ctrl"},
      {"\x1b[1;5F", "End+Ctrl"},
      {"\x1b[1;2A", "Up+Shift"},
      {"\x1b[Z", "Tab+Shift"},
      {"\x1bOA", "Up"},
      {"\x1b[D", "Left"},
      {"\x1b[3~", "Delete"},
      {"\x1b[6~", "PageDown"},
      {"\x1bx", "Char 120+Alt"},
      {"\x1b[1;3S", "F4+Alt"},
      {"\x1bOP", "F1"},
      {"\x1b[24~", "F12"},
      {"\t", "Tab"},
      {"\r", "Enter"},
      {"\x7f", "Backspace"},
      {"\xc3\xa9", "Char 130"},
      {"\x1b", "Escape"},
      {"\x1b[<0;10;5M", "mouse press b1 9,4"},
      {"\x1b[<0;10;5m", "mouse release b1 9,4"},
      {"\x1b[<64;3;3M", "mouse wheelup b0 2,2"},
      {"\x1b[M *%", "mouse press b1 9,4"},
      {"\x03", "quit"},
  };
  for (const auto& k : keys) {
    Type(k.bytes);
    std::string got = NextText();
    // The time is the backend's clock: drop it from the comparison.
    if (auto t = got.find(" t"); got.rfind("mouse", 0) == 0 && t != std::string::npos) got.resize(t);
    EXPECT_EQ(got, k.event) << "typed " << Escaped(k.bytes);
  }
  EXPECT_FALSE(Next(100ms).has_value());
}

INSTANTIATE_TEST_SUITE_P(Terminals, PtyInput, ::testing::Values("xterm-256color", "screen"));

// A paste, as the terminal brackets it, is one event of text, whether it came in one write or
// in pieces; the keys typed after it are keys again.
TEST_F(PtyBackend, APasteIsOneEventOfText) {
  Open();
  Type("\x1b[200~p\t\t\t\r\x1b[201~");
  EXPECT_EQ(NextText(), "paste \"p\\x9\\x9\\x9\\x13\"");
  Type("\x1b[200~a\xcf\x89");
  std::this_thread::sleep_for(100ms);
  Type("\x1b[A\x1b[201~");
  EXPECT_EQ(NextText(), "paste \"a\xcf\x89\\x27[A\"");
  Type("\t");
  EXPECT_EQ(NextText(), "Tab");
  EXPECT_FALSE(Next(100ms).has_value());
}

// A tune gives way to input: it stops at once when input is waiting or comes while it plays, and
// that input is still there to be read.
TEST_F(PtyBackend, ATuneStopsWhenInputComes) {
  Open();
  const std::vector<Tone> long_tune(4, Tone{1047, 2500, 0});  // ten seconds
  Type("\x1b[<0;10;5M");
  auto start = std::chrono::steady_clock::now();
  backend_->PlayTune(long_tune);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  std::string got = NextText();
  EXPECT_EQ(got.substr(0, got.find(" t")), "mouse press b1 9,4");

  std::thread typist([this] {
    std::this_thread::sleep_for(200ms);
    Type("\x03");
  });
  start = std::chrono::steady_clock::now();
  backend_->PlayTune(long_tune);
  const auto played = std::chrono::steady_clock::now() - start;
  typist.join();
  EXPECT_GE(played, 150ms);
  EXPECT_LT(played, 3s);
  EXPECT_EQ(NextText(), "quit");

  // Nothing typed: the whole tune.
  start = std::chrono::steady_clock::now();
  backend_->PlayTune(std::vector<Tone>(2, Tone{1047, 100, 50}));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
}

TEST_F(PtyBackend, MouseEventsCarryAMonotonicTime) {
  Open();
  Type("\x1b[<0;1;1M");
  auto first = Next();
  std::this_thread::sleep_for(20ms);
  Type("\x1b[<0;1;1m");
  auto second = Next();
  ASSERT_TRUE(first && second);
  EXPECT_GE(std::get<MouseEvent>(*second).timeMs - std::get<MouseEvent>(*first).timeMs, 20);
}

// Every signal whose default action would end the program there and then, with the terminal
// left in the program's modes, ends it through the event loop instead.
TEST_F(PtyBackend, SignalsToEndTheProgramArriveAsQuit) {
  const std::vector<int> signals = {SIGINT,    SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,  SIGPIPE,
                                    SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT, SIGXCPU, SIGRTMIN, SIGRTMAX};
  for (int sig : signals) {
    // Each run of the backend tells the first signal that asked it to end, for the exit status.
    backend_.reset();
    Open();
    raise(sig);
    auto e = Next();
    ASSERT_TRUE(e && std::holds_alternative<QuitEvent>(*e)) << "signal " << sig;
    EXPECT_EQ(std::get<QuitEvent>(*e).signal, sig);
  }
  backend_.reset();
  for (int sig : signals) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the handler of signal " << sig << " outlived the backend";
  }
}

TEST_F(PtyBackend, ResizeFollowsTheTerminal) {
  Open();
  winsize ws{};
  ws.ws_row = 30;
  ws.ws_col = 100;
  ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &ws), 0);
  raise(SIGWINCH);  // the pty is not our controlling terminal: nobody else sends it
  EXPECT_EQ(NextText(), "resize 100x30");
  EXPECT_EQ(backend_->Width(), 100);
  EXPECT_EQ(backend_->Height(), 30);
  EXPECT_FALSE(Next(100ms).has_value());
}

TEST_F(PtyBackend, UnusableTerminalTypesAreRefusedWithoutTouchingTheScreen) {
  struct Case {
    const char* term;
    const char* error;
  };
  for (const Case& c :
       {Case{"dumb", "zavo: terminal type 'dumb' cannot position the cursor"},
        Case{"no-such-terminal", "zavo: terminal type 'no-such-terminal' is not known"},
        // The environment's value reaches the terminal with its control bytes shown.
        Case{"x\x1b]0;owned\x07\x1b[2J", "zavo: terminal type 'x\\e]0;owned\\x07\\e[2J' is not known"}}) {
    std::string error;
    auto b = OpenTerminalOn(dup(slave_), c.term, &error);
    EXPECT_FALSE(b) << c.term;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(Escaped(Output()), "") << c.term;
  }
}

TEST(OpenTerminal, WithoutAControllingTerminalItFailsWithAReason) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setsid();  // a new session has no controlling terminal: /dev/tty cannot be opened
    std::string error;
    auto b = OpenTerminal(&error);
    _exit(!b && error.rfind("zavo: cannot open the terminal /dev/tty: ", 0) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

TEST_F(PtyBackend, ClosingRestoresTheTerminal) {
  termios before{}, during{}, after{};
  tcgetattr(slave_, &before);
  Open();
  backend_->Present(Page(0), -1, -1);
  tcgetattr(slave_, &during);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u) << "not in raw mode";
  backend_.reset();
  tcgetattr(slave_, &after);
  EXPECT_TRUE(SameModes(before, after));
  std::string out = Output();
  EXPECT_LT(out.rfind(kInputModesOn), out.rfind(kInputModesOff)) << Escaped(out);
  EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << Escaped(out);
}

TEST_F(PtyBackend, RunCommandHandsOverTheTerminalInItsNormalModes) {
  Open();
  CellGrid g(80, 25, Cell{'x', kWhite, kBlue});
  backend_->Present(g, -1, -1);
  Output();
  char path[] = "/tmp/zavo-stty-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  std::string command = std::string("stty -a <") + ttyname(slave_) + " >" + path;
  EXPECT_EQ(backend_->RunCommand(command), 0);
  std::ifstream in(path);
  std::stringstream modes;
  modes << in.rdbuf();
  std::remove(path);
  const std::string m = modes.str();
  for (const char* flag : {"icanon", "echo", "isig"}) {
    EXPECT_TRUE(std::regex_search(m, std::regex(std::string("(^|\\s)") + flag + "(\\s|$)"))) << flag << " in\n" << m;
  }
  termios now{};
  tcgetattr(slave_, &now);
  EXPECT_EQ(now.c_lflag & (ICANON | ECHO), 0u) << "raw mode not restored after the command";
  std::string around = Output();
  EXPECT_LT(around.find(kInputModesOff), around.rfind(kInputModesOn)) << Escaped(around);
  // The next Present sends the whole screen again, though the grid did not change.
  backend_->Present(g, -1, -1);
  EXPECT_GE(Output().size(), 80u * 25u);
}

TEST_F(PtyBackend, ClipboardAndBeepGoToTheTerminal) {
  Open();
  backend_->Present(CellGrid(80, 25), -1, -1);
  Output();
  backend_->ExportClipboard("hi");
  std::string clip = Output();
  EXPECT_NE(clip.find("\x1b]52;"), std::string::npos) << Escaped(clip);
  EXPECT_NE(clip.find("aGk="), std::string::npos) << Escaped(clip);
  // Beyond what a terminal takes in one sequence, nothing is sent: the caller says so instead.
  EXPECT_FALSE(backend_->ExportClipboard(std::string(ui::kClipboardPayloadMax / 4 * 3 + 1, 'x')));
  EXPECT_EQ(Escaped(Output()), "");
  backend_->Beep();
  EXPECT_NE(Output().find('\a'), std::string::npos);
}

// A crash in a child process that runs the backend on our pty.
class PtyCrash : public PtyBackend, public ::testing::WithParamInterface<int> {};

TEST_P(PtyCrash, ACrashRestoresTheTerminalAndSaysSo) {
  const int sig = GetParam();
  termios before{};
  tcgetattr(slave_, &before);
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    dup2(err[1], 2);
    std::string error;
    auto b = OpenTerminalOn(dup(slave_), "xterm-256color", &error);
    if (!b) _exit(3);
    b->Present(Page(0), -1, -1);
    if (sig == SIGABRT) std::terminate();
    raise(sig);
    _exit(4);
  }
  close(err[1]);
  std::string report;
  char buf[256];
  for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(err[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), sig);

  std::string expected = sig == SIGABRT
                             ? "zavo: internal error (std::terminate); terminal restored\n"
                             : "zavo: internal error (signal " + std::to_string(sig) + "); terminal restored\n";
  EXPECT_NE(report.find(expected), std::string::npos) << report;
  EXPECT_EQ(report.find("terminal restored"), report.rfind("terminal restored")) << report;
  termios after{};
  tcgetattr(slave_, &after);
  EXPECT_TRUE(SameModes(before, after)) << "terminal modes not restored";
  std::string out = Output();
  EXPECT_LT(out.rfind(kInputModesOn), out.rfind(kInputModesOff)) << Escaped(out);
  EXPECT_NE(out.find("\x1b[?1049l", out.rfind(kInputModesOff)), std::string::npos) << Escaped(out);
  EXPECT_NE(out.find("\x1b[?25h", out.rfind(kInputModesOff)), std::string::npos) << Escaped(out);
}

INSTANTIATE_TEST_SUITE_P(Signals, PtyCrash,
                         ::testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS, SIGXFSZ));

}  // namespace
}  // namespace ui::terminal
