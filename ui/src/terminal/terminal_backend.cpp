// SPDX-License-Identifier: MIT
#include "terminal/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <deque>
#include <mutex>
#include <vector>

#include "charset/unicode.h"
#include "services/services.h"
#include "terminal/curses_wide.h"
#include "terminal/input_decoder.h"
#include "terminal/screen_style.h"
#include "terminal/signals.h"
#include "terminal/terminfo_check.h"
#include "ui/clipboard_export.h"
#include "ui/cp437.h"
#include "ui/terminal.h"

namespace ui {
namespace terminal {
namespace {

// Short, so that Escape answers at once; terminals send a sequence's bytes together.
constexpr int kEscDelayMs = 25;
// A paste whose end does not come within this pause is taken as cut short, so that the keys
// after it work; a terminal sends the paste at once, a slow line in pieces.
constexpr int kPasteDelayMs = 1000;

// Button press/release (1000), drag (1002) and the SGR encoding (1006): presses, releases,
// drags and the wheel anywhere on the screen, tmux included. Bracketed paste (2004): pasted text
// comes between markers, as text, never as the keys it holds.
constexpr std::string_view kInputModesOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
constexpr std::string_view kInputModesOff = "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l";

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Capability(const char* name) {
  const char* s = tigetstr(name);
  // tigetstr's "not a string capability" is the address -1.
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
  return s;
}

const cchar_t* AcsFor(LineShape shape) {
  switch (shape) {
    case LineShape::kHLine: return WACS_HLINE;
    case LineShape::kVLine: return WACS_VLINE;
    case LineShape::kULCorner: return WACS_ULCORNER;
    case LineShape::kURCorner: return WACS_URCORNER;
    case LineShape::kLLCorner: return WACS_LLCORNER;
    case LineShape::kLRCorner: return WACS_LRCORNER;
    case LineShape::kLTee: return WACS_LTEE;
    case LineShape::kRTee: return WACS_RTEE;
    case LineShape::kTTee: return WACS_TTEE;
    case LineShape::kBTee: return WACS_BTEE;
    case LineShape::kPlus: return WACS_PLUS;
    case LineShape::kBlock: return WACS_BLOCK;
    case LineShape::kShade: return WACS_CKBOARD;
    case LineShape::kNone: break;
  }
  return nullptr;
}

// What one CP437 byte is drawn as: a character and the attributes it needs (the alternate
// character set for line drawing).
struct Glyph {
  wchar_t ch = L' ';
  attr_t attrs = A_NORMAL;
};

class TerminalBackend final : public Backend {
 public:
  TerminalBackend() = default;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;
  ~TerminalBackend() override;

  bool Start(int fd, const std::string& termType, std::string* error);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Present(const CellGrid& grid, int cursorX, int cursorY) override;
  std::optional<InputEvent> NextEvent(bool wait) override;
  int RunCommand(const std::string& commandLine) override;
  PrintResult Print(std::string_view text, charset::Encoding encoding = charset::Encoding::kCp437) override;
  void PlayTune(const std::vector<Tone>& tones) override;
  bool ExportClipboard(std::string_view text, charset::Encoding encoding = charset::Encoding::kCp437) override;
  void Beep() override;
  void Post(std::function<void()> fn) override;

 private:
  void BuildGlyphs();
  void LeaveFirstState();
  ExtendedKeyTable BuildExtendedKeys();
  void UpdateRestoreBytes();
  void PutCell(int x, int y, const Cell& c);
  // A Unicode cell as itself; false (and nothing drawn) where the terminal cannot show it so.
  bool PutUnicodeCell(int x, int y, const Cell& c, bool wide);
  // Cell x of row y as the grid holds it; the right half of a wide character is drawn with its
  // left half.
  void PutRowCell(const CellGrid& grid, int x, int y, int w);
  short PairFor(const CellLook& look);
  void WriteTty(std::string_view bytes);

  // Feeds the decoder what curses has; true when there was anything.
  bool ReadCurses();
  void ReadNotes();
  // A lone ESC byte becomes the Escape key once the escape delay has passed without more, and an
  // unfinished paste is delivered after a pause in it; `read` is whether input came just now.
  void SettleEscape(bool read);
  // Asked while a spooler runs: whether the program must end now (a note or Ctrl+C read meanwhile
  // stays queued for the event loop).
  services::WaitInterrupt PrintInterrupted();
  void HandleNote(char note);
  void TakeDecoded();
  void CheckSize();
  void Suspend();
  // After the terminal was handed to someone else (a child, the shell while stopped).
  void TakeTerminalBack();

  int fd_ = -1;
  FILE* file_ = nullptr;
  SCREEN* screen_ = nullptr;
  termios saved_{};
  bool signalsInstalled_ = false;

  bool utf8_ = false;
  ColorMode colorMode_ = ColorMode::kNone;
  std::array<Glyph, 256> glyphs_{};
  std::array<short, 256> pairs_{};  // by ANSI foreground * 16 + background; 0 not yet made
  int nextPair_ = 1;

  int width_ = 0, height_ = 0;
  CellGrid last_;
  bool fullRepaint_ = true;
  bool caretShown_ = false;
  int caretX_ = -1, caretY_ = -1;

  InputDecoder decoder_;
  std::int64_t pendingSince_ = -1;
  std::deque<InputEvent> queue_;
  // Code posted by other threads, and the pipe that wakes the poll when some comes.
  std::mutex postedMu_;
  std::deque<InputEvent> posted_;
  int wakeFds_[2] = {-1, -1};
  void TakePosted();
  bool hungUp_ = false;              // SIGHUP came, or the terminal went away
  std::vector<pid_t> spoolersLeft_;  // left to finish on their own; waited for when they have
};

bool TerminalBackend::Start(int fd, const std::string& termType, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  fd_ = fd;
  if (tcgetattr(fd_, &saved_) != 0) return fail("zavo: the controlling terminal is not a terminal");
  std::string reason = CheckTerminalType(termType, fd_);
  if (!reason.empty()) return fail(reason);

  // Before newterm: curses leaves alone the signals that already have a handler.
  if (!signals::Install(fd_, saved_, error)) return false;
  signalsInstalled_ = true;

  file_ = fdopen(fd_, "r+");
  if (file_ == nullptr) return fail(std::string("zavo: cannot use the terminal: ") + strerror(errno));
  screen_ = newterm(termType.c_str(), file_, file_);
  if (screen_ == nullptr) return fail("zavo: cannot start the terminal '" + termType + "'");
  set_term(screen_);
  LeaveFirstState();

  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && strcmp(codeset, "UTF-8") == 0;

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  // The decoder waits the escape delay for what follows an ESC, from the bytes curses passes
  // through: curses waiting too would make a lone Escape take both delays.
  set_escdelay(0);
  leaveok(stdscr, TRUE);
  idlok(stdscr, TRUE);  // lets curses scroll the screen instead of sending every line again
  typeahead(-1);        // an update always completes: Present sends only what changed
  curs_set(0);
  // Mouse reports are decoded here, from the raw bytes; curses must not take them for a key.
  keyok(KEY_MOUSE, FALSE);
  wtimeout(stdscr, 0);

  // NO_COLOR, whatever its value: no colour is sent, as on a monochrome terminal.
  // Curses is not even asked to start colours then: it would send its default pair.
  const bool noColor = getenv("NO_COLOR") != nullptr;
  const bool colors = !noColor && has_colors() && start_color() == OK;
  colorMode_ = ChooseColorMode(colors ? COLORS : 0, colors ? COLOR_PAIRS : 0, noColor);
  BuildGlyphs();
  decoder_ = InputDecoder(BuildExtendedKeys());

  width_ = COLS;
  height_ = LINES;
  UpdateRestoreBytes();
  WriteTty(kInputModesOn);
  // Without the pipe, posted code waits for the next key instead of waking the poll.
  if (pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) wakeFds_[0] = wakeFds_[1] = -1;
  return true;
}

TerminalBackend::~TerminalBackend() {
  // A spooler left to finish ends with the viewer: none outlives it.
  for (pid_t pid : spoolersLeft_) {
    if (!services::ReapSpooler(pid)) services::StopSpooler(pid);
  }
  for (int fd : wakeFds_)
    if (fd >= 0) close(fd);
  if (screen_ != nullptr) {
    WriteTty(kInputModesOff);
    endwin();
    delscreen(screen_);
  }
  if (signalsInstalled_) signals::Uninstall();
  if (file_ != nullptr) {
    fclose(file_);
  } else if (fd_ >= 0) {
    close(fd_);
  }
}

// Until it has been through endwin once, curses takes its caller for a low-level terminfo user and
// sends every cursor move of an update on its own: a first screen went out in some 70 writes, each
// a wake-up of the terminal. One pass through endwin, whose bytes go to /dev/null, ends that; the
// update after it sends what starting would have sent (the alternate screen, the scroll region,
// the keypad mode, a cleared screen) to the terminal, and every later update leaves in one write.
// The terminal's modes are not touched meanwhile: curses' calls to set them fail on /dev/null.
void TerminalBackend::LeaveFirstState() {
  const int tty = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (tty >= 0 && null >= 0 && dup3(null, fd_, O_CLOEXEC) >= 0) {
    endwin();
    // fd_ gets its terminal back whatever happens: the program owns no other way to reach it.
    while (dup3(tty, fd_, O_CLOEXEC) < 0 && (errno == EINTR || errno == EBUSY)) {
    }
    doupdate();
  }
  if (null >= 0) close(null);
  if (tty >= 0) close(tty);
}

void TerminalBackend::BuildGlyphs() {
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<std::uint8_t>(b);
    Glyph& g = glyphs_[static_cast<size_t>(b)];
    if (utf8_) {
      char32_t cp = charset::cp437::ToCodePoint(byte);
      if (cp < 0x20) cp = U' ';
      // A glyph the terminal would draw two cells wide (or not at all) would shift the row.
      if (wcwidth(static_cast<wchar_t>(cp)) == 1) {
        g.ch = static_cast<wchar_t>(cp);
        continue;
      }
    } else if (const cchar_t* acs = AcsFor(LineShapeOf(byte))) {
      wchar_t wch[CCHARW_MAX + 1] = {};
      attr_t attrs = A_NORMAL;
      short pair = 0;
      if (getcchar(acs, wch, &attrs, &pair, nullptr) != ERR && wch[0] != 0) {
        g.ch = wch[0];
        g.attrs = attrs;
        continue;
      }
    }
    char a = ui::cp437::ToAscii(byte);
    g.ch = (a < 0x20 || a > 0x7E) ? L' ' : static_cast<wchar_t>(a);
  }
}

ExtendedKeyTable TerminalBackend::BuildExtendedKeys() {
  ExtendedKeyTable table;
  for (const std::string& name : ExtendedKeyNames()) {
    std::string seq = Capability(name.c_str());
    if (seq.empty()) continue;
    int code = key_defined(seq.c_str());
    if (code > 0) table[code] = ExtendedKeyFor(name);
  }
  return table;
}

void TerminalBackend::UpdateRestoreBytes() {
  std::string bytes(kInputModesOff);
  bytes += Capability("sgr0");
  bytes += Capability("cnorm");
  bytes += Capability("rmkx");
  std::string cup = Capability("cup");
  if (!cup.empty()) {
    if (const char* at = tiparm(cup.c_str(), height_ - 1, 0)) bytes += at;
    bytes += "\r\n";
  }
  bytes += Capability("rmcup");
  signals::SetRestoreBytes(bytes);
}

void TerminalBackend::WriteTty(std::string_view bytes) {
  const char* p = bytes.data();
  size_t n = bytes.size();
  while (n > 0) {
    ssize_t w = write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

short TerminalBackend::PairFor(const CellLook& look) {
  if (look.fg < 0) return 0;
  short& pair = pairs_[static_cast<size_t>(look.fg) * 16 + static_cast<size_t>(look.bg)];
  if (pair == 0 && nextPair_ < COLOR_PAIRS && nextPair_ < 0x7FFF) {
    if (init_pair(static_cast<short>(nextPair_), static_cast<short>(look.fg), static_cast<short>(look.bg)) == OK) {
      pair = static_cast<short>(nextPair_++);
    }
  }
  return pair;
}

void TerminalBackend::PutCell(int x, int y, const Cell& c) {
  CellLook look = LookFor(colorMode_, c.fg, c.bg);
  const Glyph& g = glyphs_[c.ch];
  attr_t attrs = g.attrs;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  wchar_t text[2] = {g.ch, L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, PairFor(look), nullptr);
  mvwadd_wch(stdscr, y, x, &cc);
}

bool TerminalBackend::PutUnicodeCell(int x, int y, const Cell& c, bool wide) {
  // Only a UTF-8 terminal gets the character itself, and only where it agrees on its width: a
  // character it drew wider or narrower would shift the rest of the row.
  if (!utf8_ || c.cp == 0 || wcwidth(static_cast<wchar_t>(c.cp)) != (wide ? 2 : 1)) return false;
  // The layout never puts a control or format character in a cell; should anything else, it is
  // drawn as its code page 437 glyph rather than given to the terminal.
  if (charset::unicode::DrawnAsStandIn(c.cp)) return false;
  CellLook look = LookFor(colorMode_, c.fg, c.bg);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  wchar_t text[CCHARW_MAX + 1] = {static_cast<wchar_t>(c.cp)};
  std::size_t n = 1;
  for (char32_t m : c.marks)
    if (m != 0 && n < CCHARW_MAX && wcwidth(static_cast<wchar_t>(m)) == 0 && !charset::unicode::DrawnAsStandIn(m))
      text[n++] = static_cast<wchar_t>(m);
  cchar_t cc;
  if (setcchar(&cc, text, attrs, PairFor(look), nullptr) == ERR) return false;
  mvwadd_wch(stdscr, y, x, &cc);
  return true;
}

void TerminalBackend::PutRowCell(const CellGrid& grid, int x, int y, int w) {
  const Cell& c = grid.At(x, y);
  if (c.cp == 0) {
    PutCell(x, y, c);
    return;
  }
  switch (c.part) {
    case CellPart::kWhole:
      if (!PutUnicodeCell(x, y, c, false)) PutCell(x, y, c);  // its code page 437 glyph, or '?'
      return;
    case CellPart::kWideLeft:
      // A half without the other (the rest written over, or cut by the screen's edge) is a space.
      if (x + 1 < w && grid.At(x + 1, y).part == CellPart::kWideRight && grid.At(x + 1, y).cp == c.cp) {
        if (PutUnicodeCell(x, y, c, true)) return;
        PutCell(x, y, c);
        Cell rest = c;
        rest.ch = ' ';
        PutCell(x + 1, y, rest);
        return;
      }
      break;
    case CellPart::kWideRight:
      if (x > 0 && grid.At(x - 1, y).part == CellPart::kWideLeft && grid.At(x - 1, y).cp == c.cp) return;
      break;
  }
  Cell space = c;
  space.ch = ' ';
  PutCell(x, y, space);
}

void TerminalBackend::Present(const CellGrid& grid, int cursorX, int cursorY) {
  const int w = std::min(grid.Width(), width_);
  const int h = std::min(grid.Height(), height_);
  const bool full = fullRepaint_ || last_.Width() != grid.Width() || last_.Height() != grid.Height();
  bool changed = full;
  if (full) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  std::vector<char> dirty;
  for (int y = 0; y < h; ++y) {
    dirty.assign(static_cast<std::size_t>(w), full ? 1 : 0);
    if (!full) {
      for (int x = 0; x < w; ++x) {
        const Cell& c = grid.At(x, y);
        const Cell& was = last_.At(x, y);
        if (c == was) continue;
        dirty[static_cast<std::size_t>(x)] = 1;
        // A wide character is drawn as a pair: a change to either half, now or before, draws both.
        auto wideLeft = [](const Cell& k) { return k.cp != 0 && k.part == CellPart::kWideLeft; };
        auto wideRight = [](const Cell& k) { return k.cp != 0 && k.part == CellPart::kWideRight; };
        if ((wideLeft(c) || wideLeft(was)) && x + 1 < w) dirty[static_cast<std::size_t>(x) + 1] = 1;
        if ((wideRight(c) || wideRight(was)) && x > 0) dirty[static_cast<std::size_t>(x) - 1] = 1;
      }
    }
    for (int x = 0; x < w; ++x) {
      if (dirty[static_cast<std::size_t>(x)] == 0) continue;
      PutRowCell(grid, x, y, w);
      changed = true;
    }
  }
  last_ = grid;
  fullRepaint_ = false;

  const bool show = cursorX >= 0 && cursorY >= 0 && cursorX < w && cursorY < h;
  if (show) {
    if (!caretShown_ || cursorX != caretX_ || cursorY != caretY_) changed = true;
    if (!caretShown_) {
      leaveok(stdscr, FALSE);
      curs_set(1);
    }
    wmove(stdscr, cursorY, cursorX);
    caretX_ = cursorX;
    caretY_ = cursorY;
  } else if (caretShown_) {
    curs_set(0);
    leaveok(stdscr, TRUE);
    changed = true;
  }
  caretShown_ = show;
  if (!changed) return;  // nothing for the terminal
  wnoutrefresh(stdscr);
  doupdate();
}

std::optional<InputEvent> TerminalBackend::NextEvent(bool wait) {
  for (;;) {
    if (!queue_.empty()) {
      InputEvent e = std::move(queue_.front());
      queue_.pop_front();
      return e;
    }
    const bool read = ReadCurses();
    ReadNotes();
    TakePosted();
    SettleEscape(read);
    TakeDecoded();
    if (!queue_.empty()) continue;
    if (!wait) return std::nullopt;

    int timeout = -1;
    if (pendingSince_ >= 0) {
      const int delay = decoder_.InPaste() ? kPasteDelayMs : kEscDelayMs;
      timeout = static_cast<int>(std::max<std::int64_t>(0, delay - (NowMs() - pendingSince_)));
    }
    pollfd fds[3] = {{fd_, POLLIN, 0}, {signals::NoteFd(), POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (poll(fds, 3, timeout) < 0 && errno != EINTR) return std::nullopt;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      // The terminal went away (its window was closed): nothing more can come from it.
      queue_.push_back(QuitEvent{.signal = SIGHUP});
    }
  }
}

void TerminalBackend::SettleEscape(bool read) {
  const int delay = decoder_.InPaste() ? kPasteDelayMs : kEscDelayMs;
  if (decoder_.Pending()) {
    std::int64_t now = NowMs();
    // A paste's delay is a pause in it: it counts from the last piece that came.
    if (pendingSince_ < 0 || (read && decoder_.InPaste())) pendingSince_ = now;
    if (now - pendingSince_ >= delay) {
      decoder_.Timeout();
      pendingSince_ = -1;
    }
  } else {
    pendingSince_ = -1;
  }
}

void TerminalBackend::Post(std::function<void()> fn) {
  std::lock_guard lk(postedMu_);
  posted_.push_back(InvokeEvent{std::move(fn)});
  if (wakeFds_[1] >= 0) {
    char one = 1;
    [[maybe_unused]] ssize_t n = write(wakeFds_[1], &one, 1);  // a full pipe already wakes the poll
  }
}

void TerminalBackend::TakePosted() {
  if (wakeFds_[0] >= 0) {
    char drain[64];
    while (read(wakeFds_[0], drain, sizeof drain) > 0) {
    }
  }
  std::lock_guard lk(postedMu_);
  while (!posted_.empty()) {
    queue_.push_back(std::move(posted_.front()));
    posted_.pop_front();
  }
}

bool TerminalBackend::ReadCurses() {
  for (bool read = false;; read = true) {
    wint_t wch = 0;
    int r = wget_wch(stdscr, &wch);
    if (r == ERR) return read;
    if (r == KEY_CODE_YES) {
      if (wch == KEY_RESIZE) {
        CheckSize();
      } else {
        decoder_.Feed(InputItem::KeyCode(static_cast<int>(wch)), NowMs());
      }
    } else {
      decoder_.Feed(InputItem::Char(static_cast<int>(wch)), NowMs());
    }
  }
}

void TerminalBackend::ReadNotes() {
  while (char note = signals::ReadNote()) HandleNote(note);
}

void TerminalBackend::HandleNote(char note) {
  switch (note) {
    case signals::kHangUp: hungUp_ = true; [[fallthrough]];
    case signals::kQuit:
      TakeDecoded();
      queue_.push_back(QuitEvent{.signal = note == signals::kHangUp ? SIGHUP : signals::QuitSignal()});
      break;
    case signals::kStop:
      TakeDecoded();
      Suspend();
      break;
    case signals::kContinue:
      // Stopped and continued by someone else (SIGSTOP): the shell may have changed the modes.
      TakeTerminalBack();
      queue_.push_back(RedrawEvent{});
      break;
    case signals::kResize: CheckSize(); break;
    default: break;
  }
}

void TerminalBackend::TakeDecoded() {
  while (decoder_.HasEvent()) {
    DecodedEvent e = decoder_.TakeEvent();
    if (std::holds_alternative<SuspendRequest>(e)) {
      Suspend();
      continue;
    }
    std::visit(
        [this](auto&& ev) {
          using T = std::decay_t<decltype(ev)>;
          if constexpr (!std::is_same_v<T, SuspendRequest>) queue_.push_back(ev);
        },
        e);
  }
}

void TerminalBackend::CheckSize() {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 && (ws.ws_row != LINES || ws.ws_col != COLS)) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
  if (COLS == width_ && LINES == height_) return;
  width_ = COLS;
  height_ = LINES;
  fullRepaint_ = true;
  UpdateRestoreBytes();
  decoder_.Feed(InputItem::Resize(width_, height_), NowMs());
}

void TerminalBackend::Suspend() {
  WriteTty(kInputModesOff);
  endwin();
  signals::StopProcess();
  // Continuing us left a note of its own; the notes that came meanwhile still count.
  std::string later;
  while (char note = signals::ReadNote()) {
    if (note != signals::kContinue && note != signals::kStop) later += note;
  }
  TakeTerminalBack();
  queue_.push_back(RedrawEvent{});
  for (char note : later) HandleNote(note);
}

void TerminalBackend::TakeTerminalBack() {
  reset_prog_mode();
  WriteTty(kInputModesOn);
  fullRepaint_ = true;
  CheckSize();
}

int TerminalBackend::RunCommand(const std::string& commandLine) {
  WriteTty(kInputModesOff);
  def_prog_mode();
  endwin();
  fflush(stdout);
  fflush(stderr);
  int status = services::RunShell(commandLine);
  // A Ctrl+Z typed at the child was the child's; the signals it sent us too are spent.
  std::string later;
  while (char note = signals::ReadNote()) {
    if (note != signals::kContinue && note != signals::kStop) later += note;
  }
  TakeTerminalBack();
  for (char note : later) HandleNote(note);
  return status;
}

PrintResult TerminalBackend::Print(std::string_view text, charset::Encoding encoding) {
  std::erase_if(spoolersLeft_, services::ReapSpooler);
  services::SpoolOptions options;
  options.textEncoding = encoding;
  options.wakeFds = {fd_, signals::NoteFd()};
  options.interrupted = [this] { return PrintInterrupted(); };
  services::SpoolOutcome outcome = services::SpoolToPrinter(text, options);
  if (outcome.leftRunning > 0) spoolersLeft_.push_back(outcome.leftRunning);
  if (outcome.result.quit) {
    // The end asked for while printing waits in the queue: the program ends with its signal.
    for (const InputEvent& e : queue_) {
      if (const auto* q = std::get_if<QuitEvent>(&e)) {
        outcome.result.quitSignal = q->signal;
        break;
      }
    }
  }
  return outcome.result;
}

services::WaitInterrupt TerminalBackend::PrintInterrupted() {
  pollfd tty = {fd_, POLLIN, 0};
  bool read = false;
  if (poll(&tty, 1, 0) > 0 && (tty.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    hungUp_ = true;
    queue_.push_back(QuitEvent{.signal = SIGHUP});
  } else {
    read = ReadCurses();
  }
  ReadNotes();
  SettleEscape(read);
  TakeDecoded();
  if (hungUp_) return services::WaitInterrupt::kHangUp;
  for (const InputEvent& e : queue_) {
    if (std::holds_alternative<QuitEvent>(e)) return services::WaitInterrupt::kQuit;
  }
  // Escape stops the printing; it is not also a key for the windows.
  auto escape = std::find_if(queue_.begin(), queue_.end(), [](const InputEvent& e) {
    const auto* key = std::get_if<KeyEvent>(&e);
    return key != nullptr && key->key == Key::kEscape && key->mods == kModNone;
  });
  if (escape != queue_.end()) {
    queue_.erase(escape);
    return services::WaitInterrupt::kCancel;
  }
  return services::WaitInterrupt::kNone;
}

void TerminalBackend::PlayTune(const std::vector<Tone>& tones) {
  // The tune gives way to what the user does meanwhile: a click on the banner while it plays
  // plays it again from the start (once the handler has run), and Ctrl+C or a signal ends the
  // program at once, instead of waiting behind every tune asked for.
  services::PlayTones(fd_, tones, [this](double ms) {
    if (!queue_.empty() || decoder_.HasEvent()) return false;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {signals::NoteFd(), POLLIN, 0}};
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return true;
      const int n = poll(fds, 2, static_cast<int>(left.count()));
      if (n > 0) return false;
      if (n < 0 && errno != EINTR) return true;
    }
  });
}

bool TerminalBackend::ExportClipboard(std::string_view text, charset::Encoding encoding) {
  if (ClipboardPayloadSize(text, encoding) > kClipboardPayloadMax) return false;
  services::WriteClipboardSequence(
      text, [this](std::string_view piece) { WriteTty(piece); }, encoding);
  return true;
}

void TerminalBackend::Beep() { beep(); }

}  // namespace

std::unique_ptr<Backend> OpenTerminalOn(int ttyFd, const std::string& termType, std::string* error) {
  auto backend = std::make_unique<TerminalBackend>();
  if (!backend->Start(ttyFd, termType, error)) return nullptr;
  return backend;
}

}  // namespace terminal

std::unique_ptr<Backend> OpenTerminal(std::string* error, std::string_view programName) {
  setlocale(LC_ALL, "");
  terminal::signals::SetReportName(programName);
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::unique_ptr<Backend> backend;
  if (fd < 0) {
    if (error) *error = std::string("zavo: cannot open the terminal /dev/tty: ") + strerror(errno);
  } else {
    const char* term = getenv("TERM");
    backend = terminal::OpenTerminalOn(fd, term != nullptr ? term : "", error);
  }
  // The messages of the backend's parts say "zavo: "; the program's own name replaces that.
  constexpr std::string_view kPrefix = "zavo: ";
  if (!backend && error && programName != "zavo" && error->starts_with(kPrefix))
    *error = std::string(programName) + ": " + error->substr(kPrefix.size());
  return backend;
}

}  // namespace ui
