#pragma once
// The machine services behind the terminal backend: printer, child programs, speaker and the
// terminal clipboard. Private to the forms layer.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/backend.h"
#include "ui/music.h"

namespace ui::services {

// Text for the printer: CP437 to UTF-8, each CR, CR LF or LF to a line end, and a final line end
// (the caller passes the text without one).
std::string PrinterText(std::string_view cp437Text);
// Sends text to the print spooler (lp, else lpr, found in PATH's absolute directories, run by its
// full path without a shell, fed by a
// pipe); with neither, writes it to /dev/lp0. Any failure comes back as !ok with a reason.
PrintResult SpoolToPrinter(std::string_view cp437Text);
// The same with another device to fall back on (tests point it at a file).
PrintResult SpoolToPrinter(std::string_view cp437Text, const std::string& fallbackDevice);

// Runs `commandLine` through /bin/sh -c and waits for it. While it runs the caller ignores SIGINT
// and SIGQUIT (as system() does). Returns the exit status, 128+signal when killed, -1 when no
// child could be started.
int RunShell(const std::string& commandLine);

// Plays tones on the terminal `ttyFd`: with the console's tone ioctl when it is a Linux virtual
// console, else one BEL per note; either way waiting for each note's real duration.
void PlayTones(int ttyFd, const std::vector<Tone>& tones);
// The same with the waiting done by `sleep` (milliseconds), so tests see the durations asked for.
using Sleeper = std::function<void(double ms)>;
void PlayTones(int ttyFd, const std::vector<Tone>& tones, const Sleeper& sleep);

// The OSC 52 sequence that puts `cp437Text` (as UTF-8, CR LF and CR turned into LF) on the
// terminal's clipboard, given to `write` in pieces of at most 64 KiB as it is encoded (so a large
// text is never held twice); its payload is ui::ClipboardPayloadSize(cp437Text) long. The caller
// keeps to ui::kClipboardPayloadMax.
void WriteClipboardSequence(std::string_view cp437Text, const std::function<void(std::string_view)>& write);
// The same sequence whole.
std::string ClipboardSequence(std::string_view cp437Text);
std::string Base64(std::string_view bytes);

// CP437 text to UTF-8 with CR LF, CR and LF each becoming "\n" (line ends are not glyphs here).
std::string Utf8Lines(std::string_view cp437Text);

}  // namespace ui::services
