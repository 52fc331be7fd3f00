// SPDX-License-Identifier: MIT
// A small program on the terminal backend for the tmux smoke test: it draws boxes, glyphs and
// colours, and writes every input event as a line to the log file named on its command line.
// Ends on QuitEvent or 'q'; 'k' crashes it (SIGSEGV), 't' ends it by an uncaught exception.
// Exits 2 when the terminal cannot be opened.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "ui/cp437.h"
#include "ui/terminal.h"

namespace {

// Describe indexes this table and kActions by the numeric value of the enum, so the order here
// must follow ui::Key and the mouse actions.
const char* const kKeys[] = {"None",   "Char",     "Enter", "Escape", "Tab",  "Backspace", "Delete",
                             "Insert", "Left",     "Right", "Up",     "Down", "Home",      "End",
                             "PageUp", "PageDown", "F1",    "F2",     "F3",   "F4",        "F5",
                             "F6",     "F7",       "F8",    "F9",     "F10",  "F11",       "F12"};
const char* const kActions[] = {"press", "release", "drag", "move", "wheelup", "wheeldown"};

// Appends in a fixed order, so Shift and Alt together give "+Shift+Alt"; with no modifier the
// result is empty and the log line gets no suffix.
std::string Mods(std::uint8_t m) {
  std::string s;
  if (m & ui::kShift) s += "+Shift";
  if (m & ui::kCtrl) s += "+Ctrl";
  if (m & ui::kAlt) s += "+Alt";
  return s;
}

// Tries the event's alternatives in turn; what none of them matches is logged as "invoke". Left
// with Ctrl held gives "key Left+Ctrl".
std::string Describe(const ui::InputEvent& e) {
  if (auto* k = std::get_if<ui::KeyEvent>(&e)) {
    std::string s = std::string("key ") + kKeys[static_cast<int>(k->key)];
    // The character is a code page 437 byte, converted so that the log holds UTF-8.
    if (k->key == ui::Key::kChar) s += " " + charset::cp437::ToUtf8(std::string(1, static_cast<char>(k->ch)));
    return s + Mods(k->mods);
  }
  if (auto* m = std::get_if<ui::MouseEvent>(&e)) {
    return std::string("mouse ") + kActions[static_cast<int>(m->action)] + " " + std::to_string(m->button) + " " +
           std::to_string(m->x) + "," + std::to_string(m->y) + Mods(m->mods);
  }
  if (auto* r = std::get_if<ui::ResizeEvent>(&e)) {
    return "resize " + std::to_string(r->width) + "x" + std::to_string(r->height);
  }
  if (std::holds_alternative<ui::QuitEvent>(e)) return "quit";
  if (std::holds_alternative<ui::RedrawEvent>(e)) return "redraw";
  // Only the size is logged, so line breaks in the pasted text cannot split the event's line.
  if (auto* p = std::get_if<ui::PasteEvent>(&e)) return "paste " + std::to_string(p->text.size()) + " bytes";
  return "invoke";
}

// Repaints the whole grid from its current size, so nothing of an earlier frame stays behind.
void Draw(ui::CellGrid& grid, int events) {
  grid.Fill(ui::Cell{' ', ui::kWhite, ui::kCyan});
  ui::Canvas screen(grid, ui::Rect{0, 0, grid.Width(), grid.Height()}, 0, 0);
  screen.Fill(2, 1, 40, 9, ' ', ui::kBrightWhite, ui::kBlue);
  screen.Box(2, 1, 40, 9, 2, ui::kBrightWhite, ui::kBlue);
  screen.Text(4, 1, " Probe ", ui::kYellow, ui::kBlue);
  // The space after each hex escape also ends it; a following hex digit would be read as part of
  // the escape.
  screen.Text(4, 3, "\x11 \x10 \x01 left right smile", ui::kYellow, ui::kBlue);
  screen.Text(4, 5, "events " + std::to_string(events), ui::kBrightWhite, ui::kBlue);
  screen.Fill(45, 1, 30, 6, ' ', ui::kBlack, ui::kWhite);
  screen.Box(45, 1, 30, 6, 1, ui::kBlack, ui::kWhite);
  screen.Text(47, 3, "red", ui::kRed, ui::kWhite);
  screen.Text(52, 3, "light red", ui::kLightRed, ui::kWhite);
  screen.Text(2, grid.Height() - 1, "size " + std::to_string(grid.Width()) + "x" + std::to_string(grid.Height()),
              ui::kBlack, ui::kCyan);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: term_probe LOGFILE\n");
    return 64;
  }
  // Append mode keeps the lines of earlier runs.
  std::FILE* log = std::fopen(argv[1], "a");
  if (log == nullptr) {
    std::perror(argv[1]);
    return 64;
  }
  std::string error;
  auto backend = ui::OpenTerminal(&error);
  if (!backend) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::fprintf(log, "open failed\n");
    std::fclose(log);
    return 2;
  }
  ui::CellGrid grid(backend->Width(), backend->Height());
  int events = 0;
  Draw(grid, events);
  backend->Present(grid, -1, -1);
  // Written only after Present has returned: the write-counting test takes this line as the end of
  // the first screen. It polls the log while the probe runs, hence the flush.
  std::fprintf(log, "ready %dx%d pid %d\n", backend->Width(), backend->Height(), static_cast<int>(getpid()));
  std::fflush(log);

  for (;;) {
    auto e = backend->NextEvent(true);
    if (!e) continue;
    std::fprintf(log, "%s\n", Describe(*e).c_str());
    // Flushed before the key is acted on, so the line for 'k' or 't' is in the file even though
    // the process then dies.
    std::fflush(log);
    ++events;
    if (std::holds_alternative<ui::QuitEvent>(*e)) break;
    // With a modifier held, these letters are ordinary events that are logged and counted.
    if (auto* k = std::get_if<ui::KeyEvent>(&*e); k && k->key == ui::Key::kChar && k->mods == 0) {
      if (k->ch == 'q') break;
      if (k->ch == 'k') std::raise(SIGSEGV);
      if (k->ch == 't') throw std::runtime_error("probe");
    }
    // Must precede Draw, which takes the canvas and the bottom row from the grid's size.
    if (auto* r = std::get_if<ui::ResizeEvent>(&*e)) grid.Resize(r->width, r->height);
    Draw(grid, events);
    backend->Present(grid, -1, -1);
  }
  // Destroys the backend first, so "exit" in the log means that the terminal has already been
  // given up.
  backend.reset();
  std::fprintf(log, "exit\n");
  std::fclose(log);
  return 0;
}
