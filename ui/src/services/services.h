#pragma once
// The machine services behind the terminal backend: printer, child programs, speaker and the
// terminal clipboard. Private to the forms layer.

#include <string>
#include <string_view>
#include <vector>

#include "ui/backend.h"
#include "ui/music.h"

namespace ui::services {

// Text for the printer: CP437 to UTF-8, each CR (or CR LF) to a line end, and a final line end.
std::string PrinterText(std::string_view cp437Text);
// Sends text to the print spooler (lp, else lpr, found in PATH, run without a shell, fed by a
// pipe); with neither, writes it to /dev/lp0. Any failure comes back as !ok with a reason.
PrintResult SpoolToPrinter(std::string_view cp437Text);

// Runs `commandLine` through /bin/sh -c and waits for it. While it runs the caller ignores SIGINT
// and SIGQUIT (as system() does). Returns the exit status, 128+signal when killed, -1 when no
// child could be started.
int RunShell(const std::string& commandLine);

// Plays tones on the terminal `ttyFd`: with the console's tone ioctl when it is a Linux virtual
// console, else one BEL per note; either way waiting for each note's real duration.
void PlayTones(int ttyFd, const std::vector<Tone>& tones);

// The OSC 52 sequence that puts `cp437Text` (as UTF-8, CR turned into LF) on the terminal's clipboard.
std::string ClipboardSequence(std::string_view cp437Text);
std::string Base64(std::string_view bytes);

}  // namespace ui::services
