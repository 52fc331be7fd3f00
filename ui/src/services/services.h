// SPDX-License-Identifier: MIT
#pragma once
// The machine services behind the terminal backend: printer, child programs, speaker and the
// terminal clipboard. Private to the forms layer.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "charset/encoding.h"
#include "ui/backend.h"
#include "ui/music.h"

namespace ui::services {

// Text for the printer: CP437 to UTF-8, each CR, CR LF or LF to a line end, and a final line end
// (the caller passes the text without one).
std::string PrinterText(std::string_view cp437Text);
// The same for UTF-8 text, which stays UTF-8: each CR, CR LF or LF to a line end, a final line
// end, an invalid sequence to U+FFFD, and every character the screen shows by a stand-in (controls
// other than TAB and FF, zero-width and bidirectional format characters, ...) to that stand-in, so
// that nothing of a help file reaches the printer as a control code.
std::string PrinterTextFromUtf8(std::string_view utf8Text);
// How long a spooler may take to finish once it has the whole text, or to take more of it. lp and
// lpr hand the job to the print service and end in well under a second; one that is still there
// after this waits for a service that does not answer, and the windows are off the screen while
// we wait.
constexpr std::chrono::milliseconds kSpoolerWait{10000};
// What lp is given besides the text on its standard input: the text's type, so that the print
// service neither guesses it from the text's first bytes nor reads it in another character set.
// CUPS' lp and the System V and LPRng ones take -o. lpr is run without options: the BSD and
// LPRng ones know none of these, and where lpr is CUPS' own, lp is there too and is taken first.
inline constexpr const char* kLpOptions[] = {"-o", "document-format=text/plain;charset=utf-8"};

// What calls a spooler's wait off: the program is asked to end (a signal, Ctrl+C), its
// terminal hung up, or the user pressed Escape to stop printing.
enum class WaitInterrupt { kNone, kQuit, kHangUp, kCancel };

struct SpoolOptions {
  std::string fallbackDevice = "/dev/lp0";  // without a spooler (tests point it at a file)
  std::chrono::milliseconds wait = kSpoolerWait;
  // While the spooler runs, `interrupted` is asked whether to stop waiting at once when any of
  // these becomes readable (the terminal backend gives its terminal and its signal notes), and
  // every tenth of a second besides (a lone Escape is told only after the escape delay).
  std::vector<int> wakeFds;
  std::function<WaitInterrupt()> interrupted;
  // What the text to print is written in (a help file's encoding). The spooler is given UTF-8
  // either way.
  charset::Encoding textEncoding = charset::Encoding::kCp437;
};

struct SpoolOutcome {
  PrintResult result;
  // A spooler still running when we stopped waiting (its own process group; not yet waited for,
  // see ReapSpooler); -1 when none.
  pid_t leftRunning = -1;
};

// Sends text (in options.TextEncoding, CR as line separator) to the print spooler as UTF-8 plain
// text (lp, else lpr, found in PATH's absolute directories, run by its full path without a shell,
// in a process group of its own, fed by a pipe); with neither, writes it to the fallback device.
// lp is told the text is plain UTF-8 text (kLpOptions): a print service that guesses the type
// from the first bytes would otherwise run a topic that starts with "%!" as PostScript. Any failure comes back as !ok
// with a reason. The wait is bounded: a spooler that has not ended `wait` after the last byte it took (or that takes
// none for that long) is left running, and the result says so and can stop it (cancelJob). Escape meanwhile stops the
// spooler's process group and says so; a quit or a hang-up ends the wait at once (result.quit) and stops the group
// too: no spooler outlives the program.
SpoolOutcome SpoolToPrinter(std::string_view text, const SpoolOptions& options);
PrintResult SpoolToPrinter(std::string_view cp437Text);
PrintResult SpoolToPrinter(std::string_view cp437Text, const std::string& fallbackDevice);
// Kills a spooler's process group and waits a moment for it (a spooler left running, stopped by
// Cancel or when the program ends).
void StopSpooler(pid_t pid);
// True once a spooler left running has ended (and it is waited for); false while it runs.
bool ReapSpooler(pid_t pid);

// Runs `commandLine` through /bin/sh -c and waits for it. While it runs the caller ignores SIGINT
// and SIGQUIT (as system() does). Returns the exit status, 128+signal when killed, -1 when no
// child could be started.
int RunShell(const std::string& commandLine);

// Plays tones on the terminal `ttyFd`: with the console's tone ioctl when it is a Linux virtual
// console, else one BEL per note; either way waiting for each note's real duration.
void PlayTones(int ttyFd, const std::vector<Tone>& tones);
// The same with the waiting done by `sleep` (milliseconds), so tests see the durations asked for.
// The sleeper returns false when the tune is to stop there (the user did something meanwhile):
// the console's tone is silenced and nothing more is played.
using Sleeper = std::function<bool(double ms)>;
void PlayTones(int ttyFd, const std::vector<Tone>& tones, const Sleeper& sleep);

// The OSC 52 sequence that puts `cp437Text` (as UTF-8, CR LF and CR turned into LF) on the
// terminal's clipboard, given to `write` in pieces of at most 64 KiB as it is encoded (so a large
// text is never held twice); its payload is ui::ClipboardPayloadSize(cp437Text) long. The caller
// keeps to ui::kClipboardPayloadMax.
// A UTF-8 text (`encoding`) goes as UTF-8, as ui::AppendAsUtf8 makes it.
void WriteClipboardSequence(std::string_view cp437Text, const std::function<void(std::string_view)>& write,
                            charset::Encoding encoding = charset::Encoding::kCp437);
// The same sequence whole.
std::string ClipboardSequence(std::string_view cp437Text, charset::Encoding encoding = charset::Encoding::kCp437);
std::string Base64(std::string_view bytes);

// CP437 text to UTF-8 with CR LF, CR and LF each becoming "\n" (line ends are not glyphs here).
std::string Utf8Lines(std::string_view cp437Text);

}  // namespace ui::services
