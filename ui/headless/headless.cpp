// SPDX-License-Identifier: MIT
#include "ui/headless.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "ui/application.h"
#include "ui/cp437.h"

namespace ui {

// HeadlessBackend

HeadlessBackend::HeadlessBackend(int width, int height) : width_(width), height_(height), grid_(width, height) {}

// The grid is copied, so the picture stays as last presented while the program goes on drawing.
// Grid() and the cursor getters take no lock, so they are to be read only while the program is
// idle or has ended.
void HeadlessBackend::Present(const CellGrid& grid, int cursorX, int cursorY) {
  std::lock_guard lk(mu_);
  grid_ = grid;
  cursorX_ = cursorX;
  cursorY_ = cursorY;
  ++presents_;
}

// The program's half of the handshake with WaitIdle. Only a blocking call on an empty queue counts
// as idle; a poll with `wait` false returns before idle_ is set, so a program that polls while
// busy does not release the test.
std::optional<InputEvent> HeadlessBackend::NextEvent(bool wait) {
  std::unique_lock lk(mu_);
  if (queue_.empty()) {
    if (!wait) return std::nullopt;
    idle_ = true;
    cv_.notify_all();
    // The wait gives up mu_, which lets Push and WaitIdle in; the condition is checked again after
    // each wake-up, as cv_ is shared by both threads.
    cv_.wait(lk, [&] { return !queue_.empty(); });
  }
  idle_ = false;
  InputEvent ev = std::move(queue_.front());
  queue_.pop_front();
  // The size changes only as the event is taken, so events queued ahead of a resize are still
  // handled at the old size. grid_ keeps its old size until the next Present.
  if (auto* r = std::get_if<ResizeEvent>(&ev)) {
    width_ = r->width;
    height_ = r->height;
  }
  return ev;
}

int HeadlessBackend::RunCommand(const std::string& commandLine) {
  commands.push_back(commandLine);
  return commandHandler ? commandHandler(commandLine) : 0;
}

// Both lists grow together, so an index into one fits the other.
PrintResult HeadlessBackend::Print(std::string_view text, charset::Encoding encoding) {
  printed.emplace_back(text);
  printedEncodings.push_back(encoding);
  return printHandler ? printHandler(text) : PrintResult{};
}

void HeadlessBackend::PlayTune(const std::vector<Tone>& tones) { tunes.push_back(tones); }

// The limit applies to the payload size worked out for this encoding, not to text.size(). A
// payload of exactly the limit passes; a refused text is not recorded.
bool HeadlessBackend::ExportClipboard(std::string_view text, charset::Encoding encoding) {
  if (ClipboardPayloadSize(text, encoding) > clipboardPayloadMax) return false;
  exported.emplace_back(text);
  return true;
}

void HeadlessBackend::Beep() { ++beeps; }

// Once the event is queued, WaitIdle holds until the program has taken it and asked for more, so
// Push followed by WaitIdle can't return on the idleness from before.
void HeadlessBackend::Push(InputEvent ev) {
  std::lock_guard lk(mu_);
  queue_.push_back(std::move(ev));
  idle_ = false;
  cv_.notify_all();
}

// An ended program never asks for input again, so finished_ releases the wait too, even with
// events left in the queue.
bool HeadlessBackend::WaitIdle(int timeoutMs) {
  std::unique_lock lk(mu_);
  return cv_.wait_for(lk, std::chrono::milliseconds(timeoutMs), [&] { return (idle_ && queue_.empty()) || finished_; });
}

void HeadlessBackend::MarkFinished() {
  std::lock_guard lk(mu_);
  finished_ = true;
  cv_.notify_all();
}

bool HeadlessBackend::Finished() {
  std::lock_guard lk(mu_);
  return finished_;
}

// HeadlessDriver

namespace {
constexpr int kSettleTimeoutMs = 20000;
}

HeadlessDriver::HeadlessDriver(int width, int height) : backend_(width, height) {}

// A std::thread destroyed while joinable terminates the process, so the program is asked to quit
// and then joined. The join has no time limit, and a stored failure is not rethrown here.
HeadlessDriver::~HeadlessDriver() {
  if (!thread_.joinable()) return;
  if (!backend_.Finished()) backend_.Push(QuitEvent{});
  thread_.join();
}

void HeadlessDriver::Start(std::function<void(Application&)> program) {
  app_ = std::make_unique<Application>(backend_);
  thread_ = std::thread([this, program = std::move(program)] {
    try {
      program(*app_);
    } catch (const ProgramExit&) {
    } catch (...) {
      failure_ = std::current_exception();
    }
    // Comes after failure_ is stored: whoever sees the program finished, under the backend's lock,
    // then sees its exception as well.
    backend_.MarkFinished();
  });
  Settle();
}

bool HeadlessDriver::WaitFinished(int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    if (backend_.Finished()) {
      if (thread_.joinable()) thread_.join();
      // The exchange empties failure_, so an exception reaches the test once and not again from a
      // later Settle.
      if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
      return true;
    }
    backend_.WaitIdle(50);
  }
  return false;
}

void HeadlessDriver::Settle() {
  if (!backend_.WaitIdle(kSettleTimeoutMs)) throw std::runtime_error("the program did not come back to wait for input");
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void HeadlessDriver::Send(InputEvent ev) {
  backend_.Push(std::move(ev));
  Settle();
}

void HeadlessDriver::PressKey(ui::Key k, std::uint8_t mods) { Send(KeyEvent{k, 0, mods}); }

void HeadlessDriver::Char(char c, std::uint8_t mods) { Send(KeyEvent{Key::kChar, static_cast<std::uint8_t>(c), mods}); }

// All the bytes are queued before the one wait, so the test sees the screen after the last of
// them, not after each.
void HeadlessDriver::Type(std::string_view text) {
  for (char c : text) backend_.Push(KeyEvent{Key::kChar, static_cast<std::uint8_t>(c), kModNone});
  Settle();
}

void HeadlessDriver::Alt(char letter) { Char(letter, kAlt); }

// Event times come from clockMs_, not from real time, so the gaps between clicks don't depend on
// how fast the test runs.
void HeadlessDriver::Press(int x, int y, int button) {
  clockMs_ += 1000;
  Send(MouseEvent{MouseAction::kPress, button, x, y, kModNone, clockMs_});
}

void HeadlessDriver::Release(int x, int y, int button) {
  clockMs_ += 10;
  Send(MouseEvent{MouseAction::kRelease, button, x, y, kModNone, clockMs_});
}

void HeadlessDriver::Click(int x, int y, int button, std::uint8_t mods) {
  clockMs_ += 1000;
  backend_.Push(MouseEvent{MouseAction::kPress, button, x, y, mods, clockMs_});
  backend_.Push(MouseEvent{MouseAction::kRelease, button, x, y, mods, clockMs_ + 10});
  Settle();
}

// With the clock at T the presses are at T and T + 100. The clock itself stays at T, and the next
// click, at T + 1000, is well apart from this pair.
void HeadlessDriver::DoubleClick(int x, int y) {
  clockMs_ += 1000;
  backend_.Push(MouseEvent{MouseAction::kPress, 1, x, y, kModNone, clockMs_});
  backend_.Push(MouseEvent{MouseAction::kRelease, 1, x, y, kModNone, clockMs_ + 10});
  backend_.Push(MouseEvent{MouseAction::kPress, 1, x, y, kModNone, clockMs_ + 100});
  backend_.Push(MouseEvent{MouseAction::kRelease, 1, x, y, kModNone, clockMs_ + 110});
  Settle();
}

void HeadlessDriver::Drag(int fromX, int fromY, int toX, int toY) {
  clockMs_ += 1000;
  backend_.Push(MouseEvent{MouseAction::kPress, 1, fromX, fromY, kModNone, clockMs_});
  // The longer axis moves one cell a step and the other follows, rounded towards the start: from
  // (2, 1) to (6, 3) takes 4 steps, through (3, 1), (4, 2), (5, 2) and (6, 3). With no distance
  // the loop is skipped, and with it the division by zero steps.
  int steps = std::max(std::abs(toX - fromX), std::abs(toY - fromY));
  for (int i = 1; i <= steps; ++i) {
    int x = fromX + (toX - fromX) * i / steps;
    int y = fromY + (toY - fromY) * i / steps;
    backend_.Push(MouseEvent{MouseAction::kDrag, 1, x, y, kModNone, clockMs_ + i});
  }
  backend_.Push(MouseEvent{MouseAction::kRelease, 1, toX, toY, kModNone, clockMs_ + steps + 1});
  Settle();
}

void HeadlessDriver::Wheel(int x, int y, bool down, std::uint8_t mods) {
  clockMs_ += 1000;
  Send(MouseEvent{down ? MouseAction::kWheelDown : MouseAction::kWheelUp, 0, x, y, mods, clockMs_});
}

void HeadlessDriver::Resize(int width, int height) { Send(ResizeEvent{width, height}); }

void HeadlessDriver::Paste(std::string_view utf8) { Send(PasteEvent{std::string(utf8)}); }

void HeadlessDriver::Quit() { Send(QuitEvent{}); }

void HeadlessDriver::Call(std::function<void()> fn) { Send(InvokeEvent{std::move(fn)}); }

std::string HeadlessDriver::Row(int y) { return backend_.Grid().RowText(y); }
std::string HeadlessDriver::RowBytes(int y) { return backend_.Grid().RowBytes(y); }

std::string HeadlessDriver::Text(int x, int y, int w, int h) {
  std::string out;
  for (int r = y; r < y + h; ++r) {
    if (r > y) out += '\n';
    out += backend_.Grid().RowText(r, std::max(0, x), w);
  }
  return out;
}

std::string HeadlessDriver::Screen() { return Text(0, 0, backend_.Grid().Width(), backend_.Grid().Height()); }

Cell HeadlessDriver::At(int x, int y) {
  const CellGrid& g = backend_.Grid();
  return g.InBounds(x, y) ? g.At(x, y) : Cell{};
}

// A byte match anywhere on the screen wins over a match in the second pass, even one on a higher
// row. Text that runs over a row's end is not found.
std::pair<int, int> HeadlessDriver::Find(std::string_view utf8) {
  std::string needle = charset::cp437::FromUtf8(utf8);
  const CellGrid& g = backend_.Grid();
  for (int y = 0; y < g.Height(); ++y) {
    size_t p = g.RowBytes(y).find(needle);
    if (p != std::string::npos) return {static_cast<int>(p), y};
  }
  // Text in Unicode cells (a UTF-8 help file's) is found as the row shows it.
  for (int y = 0; y < g.Height(); ++y) {
    const std::string row = g.RowText(y);
    for (size_t p = row.find(utf8); p != std::string::npos; p = row.find(utf8, p + 1)) {
      // A glyph can take several bytes in UTF-8, so the offset is not the column: after two line
      // characters of 3 bytes each, offset 6 is the third cell. A negative answer moves the search
      // on to the next match.
      const int x = g.CellAtTextOffset(y, p);
      if (x >= 0) return {x, y};
    }
  }
  return {-1, -1};
}

// app_ is created by Start, so this and Clipboard() must not be called before it.
Application& HeadlessDriver::App() { return *app_; }
const std::string& HeadlessDriver::Clipboard() { return app_->ClipboardText(); }

}  // namespace ui
