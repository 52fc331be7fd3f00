// SPDX-License-Identifier: MIT
#include "converter/zavopack_cli.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <string_view>

#include "charset/encoding.h"
#include "options/option_table.h"
#include "platform/replaced_file.h"
#include "platform/visible_text.h"
#include "whole_file.h"

#ifndef ZAVO_VERSION
#define ZAVO_VERSION "0"
#endif

namespace converter {
namespace {

using Action = PackCommand::Action;

constexpr std::string_view kUsage =
    "Usage: zavopack --to-cp437 [--crlf|--lf] IN OUT\n"
    "       zavopack --to-utf8 [--crlf|--lf] IN OUT\n"
    "Converts a help file of the zavo1 and zavo2 viewers between its two encodings: UTF-8 text,\n"
    "as editors save it, and the bytes of code page 437. IN '-' reads standard input, OUT '-'\n"
    "writes standard output.\n"
    "\n";

constexpr std::string_view kUsageEnd =
    "\n"
    "TAB, NUL and byte 26 are kept as they are; a byte-order mark at the start of IN is dropped.\n"
    "OUT is written whole or not at all: into a new file beside it, renamed over it at the end.\n"
    "An OUT that is a FIFO or a character device (/dev/null, a terminal) is written into instead.\n"
    "Exit status: 0 written, 1 not converted (IN cannot be read, changed while it was read or holds\n"
    "what OUT cannot, or OUT cannot be written), 2 the command line is wrong.\n";

constexpr std::string_view kStandardInputName = "(standard input)";
constexpr std::string_view kStandardOutputName = "(standard output)";
// Errors told of one input; a file that is not the encoding it is said to be would otherwise
// print one line for nearly every character.
constexpr std::size_t kMaxErrorsShown = 100;

enum PackOption : int { kToCp437, kToUtf8, kCrLf, kLf, kHelp, kVersion };

using options::Argument;

// One row per option; none takes a value.
constexpr std::array kOptions = {
    options::Option{kToCp437, "--to-cp437", 0, Argument::kNone, "",
                    "UTF-8 to code page 437; link markers typed as U+25C4 and U+25BA become the\n"
                    "bytes 17 and 16. A character the code page cannot hold is an error, told\n"
                    "as IN:LINE:COL: error: message (the column in characters), and then OUT is\n"
                    "not written"},
    options::Option{kToUtf8, "--to-utf8", 0, Argument::kNone, "",
                    "code page 437 to UTF-8, every byte as the character of its glyph"},
    options::Option{kCrLf, "--crlf", 0, Argument::kNone, "", "end lines with CR LF (the default of --to-cp437)"},
    options::Option{kLf, "--lf", 0, Argument::kNone, "", "end lines with LF (the default of --to-utf8)"},
    options::Option{kHelp, "--help", 'h', Argument::kNone, "", "print this text and exit"},
    options::Option{kVersion, "--version", 0, Argument::kNone, "", "print the version and exit"},
};

// The message is one line whatever the arguments it quotes hold: their control bytes as escapes.
ParsedPackCommand Fail(const std::string& error) {
  return {.Ok = false, .Command = {}, .Error = platform::VisibleControls(error)};
}

std::string Shown(std::string_view s) { return platform::VisibleControls(s); }

std::string Count(std::size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

options::OptionTable ZavopackOptions() { return kOptions; }

ParsedPackCommand ParsePackCommand(const std::vector<std::string>& args) {
  const options::ParsedArgs parsed = options::Parse(kOptions, args);
  if (!parsed.Ok()) return Fail(parsed.Error);
  PackCommand command;
  const std::vector<std::string>& files = parsed.Operands;
  int actions = 0;  // options that say what the program does: one at most
  int lineEnds = 0;
  for (const options::Given& g : parsed.Options) {
    switch (g.Id) {
      case kToCp437: command.Do = Action::kToCp437; break;
      case kToUtf8: command.Do = Action::kToUtf8; break;
      case kHelp: command.Do = Action::kHelp; break;
      case kVersion: command.Do = Action::kVersion; break;
      case kCrLf: command.LineEnds = LineEnd::kCrLf; break;
      case kLf: command.LineEnds = LineEnd::kLf; break;
      default: break;
    }
    if (g.Id == kCrLf || g.Id == kLf) {
      ++lineEnds;
    } else {
      ++actions;
    }
  }
  if (actions == 0) return Fail("say which way to convert: --to-cp437 or --to-utf8");
  if (actions > 1) return Fail("--to-cp437, --to-utf8, --help and --version exclude each other");
  if (lineEnds > 1) return Fail("--crlf and --lf exclude each other");
  if (command.Do == Action::kHelp || command.Do == Action::kVersion)
    return {.Ok = true, .Command = command, .Error = {}};
  if (files.empty())
    return Fail("no IN and OUT: the file to read and the file to write ('-' for standard input, output)");
  if (files.size() == 1) return Fail("no OUT after '" + files[0] + "': the file to write ('-' for standard output)");
  if (files.size() > 2) return Fail("one IN and one OUT, not also '" + files[2] + "'");
  if (files[0].empty() || files[1].empty()) return Fail("a file's name is empty");
  command.In = files[0];
  command.Out = files[1];
  return {.Ok = true, .Command = command, .Error = {}};
}

LineEnd DefaultLineEnd(PackCommand::Action direction) {
  return direction == Action::kToCp437 ? LineEnd::kCrLf : LineEnd::kLf;
}

namespace {

// Reads IN, converts it and writes OUT.
int Convert(const PackCommand& c, std::istream& in, std::ostream& out, std::ostream& err) {
  const bool fromInput = c.In == "-";
  const bool toOutput = c.Out == "-";
  const std::string inName = fromInput ? std::string(kStandardInputName) : Shown(c.In);
  const std::string outName = toOutput ? std::string(kStandardOutputName) : Shown(c.Out);
  std::string error;
  const std::optional<std::string> text = fromInput ? ReadWholeStream(in, error) : ReadWholeFile(c.In, error);
  if (!text) {
    err << "zavopack: " << inName << ": " << Shown(error) << '\n';
    return 1;
  }

  const LineEnd lineEnd = c.LineEnds.value_or(DefaultLineEnd(c.Do));
  std::string converted;
  if (c.Do == Action::kToCp437) {
    Packed packed = Utf8ToCp437(*text, lineEnd);
    if (!packed.Problems.empty()) {
      const std::size_t shown = std::min(packed.Problems.size(), kMaxErrorsShown);
      for (std::size_t i = 0; i < shown; ++i) {
        const Problem& p = packed.Problems[i];
        err << inName << ':' << p.Line << ':' << p.Column << ": error: " << Shown(p.Message) << '\n';
      }
      if (packed.Problems.size() > shown) {
        err << "zavopack: " << inName << ": " << Count(packed.Problems.size() - shown, "more error") << " not shown\n";
      }
      err << "zavopack: " << outName << " not written: " << Count(packed.Problems.size(), "error") << " in " << inName
          << '\n';
      // The usual cause of invalid UTF-8 is a file packed already, or written in code page 437.
      if (!charset::utf8::IsValid(std::string_view(*text).substr(0, charset::kEncodingSniffBytes), true)) {
        err << "zavopack: " << inName << " is not UTF-8 text: if it is code page 437, --to-utf8 reads it\n";
      }
      return 1;
    }
    converted = std::move(packed.Bytes);
  } else {
    // Converting UTF-8 again as code page 437 turns every accented letter into two or three
    // glyphs; it may still be meant (a code page 437 file can happen to look like UTF-8).
    if (charset::DetectEncoding(std::string_view(*text).substr(0, charset::kEncodingSniffBytes)) ==
        charset::Encoding::kUtf8) {
      err << inName << ": warning: this looks like UTF-8 already; converted as code page 437 all the same\n";
    }
    converted = Cp437ToUtf8(*text, lineEnd);
  }

  if (toOutput) {
    out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
    out.flush();
    if (!out) {
      err << "zavopack: " << outName << ": write error\n";
      return 1;
    }
    return 0;
  }
  if (std::optional<std::string> failure = platform::WriteOutput(c.Out, converted)) {
    err << "zavopack: " << outName << ": " << Shown(*failure) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int ZavopackMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  const ParsedPackCommand parsed = ParsePackCommand(args);
  if (!parsed.Ok) {
    err << "zavopack: " << parsed.Error << " (see zavopack --help)\n";
    return 2;
  }
  const PackCommand& c = parsed.Command;
  if (c.Do == Action::kHelp) {
    out << kUsage << options::Usage(kOptions) << kUsageEnd;
    return 0;
  }
  if (c.Do == Action::kVersion) {
    out << "zavopack " ZAVO_VERSION "\n";
    return 0;
  }
  try {
    return Convert(c, in, out, err);
  } catch (const std::bad_alloc&) {
    // IN and its conversion are held whole; OUT is only written once both are.
    const std::string inName = c.In == "-" ? std::string(kStandardInputName) : Shown(c.In);
    const std::string outName = c.Out == "-" ? std::string(kStandardOutputName) : Shown(c.Out);
    err << "zavopack: " << inName << ": not enough memory to convert it; " << outName << " not written\n";
    return 1;
  }
}

}  // namespace converter
