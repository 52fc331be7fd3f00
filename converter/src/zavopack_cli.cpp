// SPDX-License-Identifier: MIT
#include "converter/zavopack_cli.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string_view>

#include "charset/encoding.h"
#include "converter/info_import.h"
#include "options/option_table.h"
#include "platform/replaced_file.h"
#include "platform/visible_text.h"
#include "whole_file.h"

#ifndef ZAVO_VERSION
// Used only when the build sets no version. Whatever replaces it must also be a string literal,
// because --version joins it to the text around it by literal concatenation.
#define ZAVO_VERSION "0"
#endif

namespace converter {
namespace {

using Action = PackCommand::Action;

// Printed before the option list, which options::Usage makes from kOptions, with kUsageEnd after
// it. A new option gets its description from its row in the table; only these synopsis lines are
// kept by hand.
constexpr std::string_view kUsage =
    "Usage: zavopack --to-cp437 [--crlf|--lf] IN OUT\n"
    "       zavopack --to-utf8 [--crlf|--lf] IN OUT\n"
    "       zavopack --from-markdown [--width N] [--split-level N] IN.md... OUT\n"
    "       zavopack --from-info MANUAL OUT\n"
    "Converts a help file of the zavo1 and zavo2 viewers between its two encodings: UTF-8 text,\n"
    "as editors save it, and the bytes of code page 437; or makes one, in UTF-8, from Markdown\n"
    "documents or an Info manual. IN '-' reads standard input, OUT '-' writes standard output.\n"
    "\n";

// The exit statuses promised here are the values that WriteOut, Import, Convert and ZavopackMain
// return, so a change there has to be made here too.
constexpr std::string_view kUsageEnd =
    "\n"
    "TAB, NUL and byte 26 are kept as they are; a byte-order mark at the start of IN is dropped.\n"
    "OUT is written whole or not at all: into a new file beside it, renamed over it at the end.\n"
    "An OUT that is a FIFO or a character device (/dev/null, a terminal) is written into instead.\n"
    "Exit status: 0 written, 1 not converted (IN cannot be read, changed while it was read or holds\n"
    "what OUT cannot, or OUT cannot be written), 2 the command line is wrong.\n";

// Stand in messages for the operand '-'. A Markdown document read from standard input also goes to
// MarkdownToHelp under this name.
constexpr std::string_view kStandardInputName = "(standard input)";
constexpr std::string_view kStandardOutputName = "(standard output)";
// Errors told of one input; a file that is not the encoding it is said to be would otherwise
// print one line for nearly every character.
constexpr std::size_t kMaxErrorsShown = 100;

// The ids join the rows of kOptions to the switch in ParsePackCommand. An id that is neither a
// line end nor a number is counted there as an action, so a new option of another kind needs its
// own branch in that count.
enum PackOption : int { kToCp437, kToUtf8, kFromMarkdown, kFromInfo, kWidth, kSplitLevel, kCrLf, kLf, kHelp, kVersion };

using options::Argument;

// One row per option.
constexpr std::array kOptions = {
    options::Option{kToCp437, "--to-cp437", 0, Argument::kNone, "",
                    "UTF-8 to code page 437; link markers typed as U+25C4 and U+25BA become the\n"
                    "bytes 17 and 16. A character the code page cannot hold is an error, told\n"
                    "as IN:LINE:COL: error: message (the column in characters), and then OUT is\n"
                    "not written"},
    options::Option{kToUtf8, "--to-utf8", 0, Argument::kNone, "",
                    "code page 437 to UTF-8, every byte as the character of its glyph"},
    options::Option{kFromMarkdown, "--from-markdown", 0, Argument::kNone, "",
                    "Markdown to a help file: a topic for each heading of level 1 to\n"
                    "--split-level, links to headings as links, text wrapped at --width\n"
                    "columns; a link to no heading is told as IN:LINE:COL: warning: message"},
    options::Option{kFromInfo, "--from-info", 0, Argument::kNone, "",
                    "a GNU Info manual to a help file: a topic for each node (Top is Contents),\n"
                    "menus, cross references and Next/Prev/Up as links; MANUAL is its .info or\n"
                    ".info.gz file, its parts are read beside it"},
    options::Option{kWidth, "--width", 0, Argument::kRequired, "N",
                    "wrap Markdown text at N columns: 64 (zavo2's page) unless told; 75 for\n"
                    "zavo1's page"},
    options::Option{kSplitLevel, "--split-level", 0, Argument::kRequired, "N",
                    "start a topic at each Markdown heading of level 1 to N (2)"},
    options::Option{kCrLf, "--crlf", 0, Argument::kNone, "", "end lines with CR LF (the default of --to-cp437)"},
    options::Option{kLf, "--lf", 0, Argument::kNone, "", "end lines with LF (the default of --to-utf8)"},
    options::Option{kHelp, "--help", 'h', Argument::kNone, "", "print this text and exit"},
    options::Option{kVersion, "--version", 0, Argument::kNone, "", "print the version and exit"},
};

// The value of a number option, or a message when it is not a whole number in [least, most].
std::optional<long> NumberOf(std::string_view name, const options::Given& g, long least, long most,
                             std::string& error) {
  // Set by strtol to the first character it did not use: for "64x" the value is 64 and `end`
  // stands at the 'x', which refuses it.
  char* end = nullptr;
  const long v = std::strtol(g.value.c_str(), &end, 10);
  // An empty value is tested by itself, since strtol would leave `end` at the terminator and give
  // 0. A number too big for long comes back as the type's limit, which the range test refuses for
  // the ranges used here, so errno is not looked at.
  if (g.value.empty() || *end != 0 || v < least || v > most) {
    // The value is quoted as it was typed; Fail turns its control bytes into escapes.
    error = "option '" + std::string(name) + "' takes a number from " + std::to_string(least) + " to " +
            std::to_string(most) + ", not '" + g.value + "'";
    return std::nullopt;
  }
  return v;
}

// The message is one line whatever the arguments it quotes hold: their control bytes as escapes.
ParsedPackCommand Fail(const std::string& error) {
  return {.ok = false, .command = {}, .error = platform::VisibleControls(error)};
}

// Forms the plural with a plain "s" on the last word: 1 and "more error" give "1 more error", 150
// give "150 more errors".
std::string Count(std::size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

options::OptionTable ZavopackOptions() { return kOptions; }

// Works on the arguments alone and opens no file. The first rule broken is the one told: the
// table's own errors, then a bad number, then options that do not go together, then the operands.
// The later steps index the operands relying on the earlier count checks.
ParsedPackCommand ParsePackCommand(const std::vector<std::string>& args) {
  const options::ParsedArgs parsed = options::Parse(kOptions, args);
  if (!parsed.Ok()) return Fail(parsed.error);
  PackCommand command;
  const std::vector<std::string>& files = parsed.operands;
  int actions = 0;  // options that say what the program does: one at most
  // Counts the entries, not the different options, so two --lf entries are refused just as --crlf
  // with --lf is.
  int lineEnds = 0;
  // Only tested for being above 0: a second --width entry is no error and replaces the value of
  // the first.
  int numbers = 0;
  std::string error;
  for (const options::Given& g : parsed.options) {
    switch (g.id) {
      case kToCp437: command.action = Action::kToCp437; break;
      case kToUtf8: command.action = Action::kToUtf8; break;
      case kFromMarkdown: command.action = Action::kFromMarkdown; break;
      case kFromInfo: command.action = Action::kFromInfo; break;
      case kHelp: command.action = Action::kHelp; break;
      case kVersion: command.action = Action::kVersion; break;
      case kCrLf: command.lineEnds = LineEnd::kCrLf; break;
      case kLf: command.lineEnds = LineEnd::kLf; break;
      case kWidth:
      case kSplitLevel: {
        const bool width = g.id == kWidth;
        // A width may be 20 to 1000 and a split level 1 to 6, Markdown having six levels of
        // heading. The value fits the narrower types it is cast to below.
        const std::optional<long> v =
            width ? NumberOf("--width", g, 20, 1000, error) : NumberOf("--split-level", g, 1, 6, error);
        // Leaves at once, so a bad number is told even when the action is missing as well.
        if (!v) return Fail(error);
        if (width) {
          command.width = static_cast<std::size_t>(*v);
        } else {
          command.splitLevel = static_cast<int>(*v);
        }
        break;
      }
      default: break;
    }
    if (g.id == kCrLf || g.id == kLf) {
      ++lineEnds;
    } else if (g.id == kWidth || g.id == kSplitLevel) {
      ++numbers;
    } else {
      // --help and --version count as actions too, which is why --help beside --to-utf8 is refused
      // instead of one winning over the other.
      ++actions;
    }
  }
  if (actions == 0) return Fail("say which way to convert: --to-cp437, --to-utf8, --from-markdown or --from-info");
  if (actions > 1)
    return Fail("--to-cp437, --to-utf8, --from-markdown, --from-info, --help and --version exclude each other");
  if (lineEnds > 1) return Fail("--crlf and --lf exclude each other");
  // Returns before the operands are looked at: --help needs no IN and OUT, and any given with it
  // are ignored.
  if (command.action == Action::kHelp || command.action == Action::kVersion)
    return {.ok = true, .command = command, .error = {}};
  if (files.empty())
    return Fail("no IN and OUT: the file to read and the file to write ('-' for standard input, output)");
  // From here on there are at least two operands, which the accesses to files[0] and the range
  // from begin() + 1 to end() - 1 below depend on.
  if (files.size() == 1) return Fail("no OUT after '" + files[0] + "': the file to write ('-' for standard output)");
  if (numbers > 0 && command.action != Action::kFromMarkdown)
    return Fail("--width and --split-level go with --from-markdown");
  if (lineEnds > 0 && (command.action == Action::kFromMarkdown || command.action == Action::kFromInfo))
    return Fail("--crlf and --lf go with --to-cp437 and --to-utf8 (an imported help file ends lines with LF)");
  if (files.size() > 2 && command.action != Action::kFromMarkdown)
    return Fail("one IN and one OUT, not also '" + files[2] + "'");
  if (std::ranges::any_of(files, [](const std::string& f) { return f.empty(); })) return Fail("a file's name is empty");
  // Only IN is restricted; OUT may still be '-' for an Info manual.
  if (command.action == Action::kFromInfo && files[0] == "-")
    return Fail("--from-info reads a manual's files, not '-'");
  command.in = files[0];
  // All operands between the first and the last. For a.md b.md c.md out.hlp, `in` is a.md,
  // `moreIn` holds b.md and c.md, and `out` is out.hlp; with two operands the range is empty.
  command.moreIn.assign(files.begin() + 1, files.end() - 1);
  command.out = files.back();
  return {.ok = true, .command = command, .error = {}};
}

// Applies when neither --crlf nor --lf was given; Convert asks for it through value_or.
LineEnd DefaultLineEnd(PackCommand::Action direction) {
  return direction == Action::kToCp437 ? LineEnd::kCrLf : LineEnd::kLf;
}

namespace {

// Writes the converted text to OUT, whole or not at all.
int WriteOut(const PackCommand& c, const std::string& converted, std::ostream& out, std::ostream& err) {
  const std::string outName = c.out == "-" ? std::string(kStandardOutputName) : platform::VisibleControls(c.out);
  if (c.out == "-") {
    out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
    // Flushed before the stream is tested: a failure to write buffered text, as on a full disk,
    // would otherwise show only after 0 had been returned.
    out.flush();
    if (!out) {
      err << "zavopack: " << outName << ": write error\n";
      return 1;
    }
    return 0;
  }
  // The optional holds the reason for a failure, so an empty one means OUT was written.
  if (std::optional<std::string> failure = platform::WriteOutput(c.out, converted)) {
    err << "zavopack: " << outName << ": " << platform::VisibleControls(*failure) << '\n';
    return 1;
  }
  return 0;
}

// Reads the Markdown files or the Info manual, makes the help file and writes OUT.
int Import(const PackCommand& c, std::istream& in, std::ostream& out, std::ostream& err) {
  Imported imported;
  if (c.action == Action::kFromInfo) {
    // The importer opens the manual itself, so its error is given the manual's name here, while
    // the Markdown branch reads the files and names them on its own.
    imported = ImportInfoFile(c.in);
    if (!imported.ok) imported.error = platform::VisibleControls(c.in) + ": " + imported.error;
  } else {
    std::vector<MarkdownFile> files;
    std::vector<std::string> names{c.in};
    names.insert(names.end(), c.moreIn.begin(), c.moreIn.end());
    // Every document is read before any is converted; the first that cannot be read ends the run
    // with OUT untouched.
    for (const std::string& name : names) {
      std::string error;
      std::optional<std::string> text = name == "-" ? ReadWholeStream(in, error) : ReadWholeFile(name, error);
      const std::string shown = name == "-" ? std::string(kStandardInputName) : platform::VisibleControls(name);
      if (!text) {
        err << "zavopack: " << shown << ": " << platform::VisibleControls(error) << '\n';
        return 1;
      }
      // A file's name goes in unescaped, as the warnings below escape the names they print.
      files.push_back({name == "-" ? shown : name, std::move(*text)});
    }
    imported = MarkdownToHelp(files, {.width = c.width, .splitLevel = c.splitLevel});
  }
  // Printed before `ok` is tested, so the warnings of a failed import are seen too. They leave the
  // exit status as it is.
  for (const ImportNote& w : imported.warnings) {
    err << platform::VisibleControls(w.file);
    // A note whose line is 0 has no position and is told with the file's name alone.
    if (w.line > 0) err << ':' << w.line << ':' << w.column;
    err << ": warning: " << platform::VisibleControls(w.message) << '\n';
  }
  if (!imported.ok) {
    err << "zavopack: " << platform::VisibleControls(imported.error) << '\n';
    return 1;
  }
  return WriteOut(c, imported.text, out, err);
}

// Reads IN, converts it and writes OUT.
int Convert(const PackCommand& c, std::istream& in, std::ostream& out, std::ostream& err) {
  // Past this line the action is one of the two encoding directions, which lets the plain else
  // below stand for --to-utf8.
  if (c.action == Action::kFromMarkdown || c.action == Action::kFromInfo) return Import(c, in, out, err);
  const bool fromInput = c.in == "-";
  const bool toOutput = c.out == "-";
  const std::string inName = fromInput ? std::string(kStandardInputName) : platform::VisibleControls(c.in);
  const std::string outName = toOutput ? std::string(kStandardOutputName) : platform::VisibleControls(c.out);
  std::string error;
  // IN is in memory to its end before OUT is touched, so both may name the same file.
  const std::optional<std::string> text = fromInput ? ReadWholeStream(in, error) : ReadWholeFile(c.in, error);
  if (!text) {
    err << "zavopack: " << inName << ": " << platform::VisibleControls(error) << '\n';
    return 1;
  }

  const LineEnd lineEnd = c.lineEnds.value_or(DefaultLineEnd(c.action));
  std::string converted;
  if (c.action == Action::kToCp437) {
    Packed packed = Utf8ToCp437(*text, lineEnd);
    // A single problem is enough to leave OUT unwritten; the converted bytes are then dropped.
    if (!packed.problems.empty()) {
      // With 250 problems, 100 are printed, then "150 more errors not shown", and the closing line
      // gives the full 250.
      const std::size_t shown = std::min(packed.problems.size(), kMaxErrorsShown);
      for (std::size_t i = 0; i < shown; ++i) {
        const Problem& p = packed.problems[i];
        err << inName << ':' << p.line << ':' << p.column << ": error: " << platform::VisibleControls(p.message)
            << '\n';
      }
      if (packed.problems.size() > shown) {
        err << "zavopack: " << inName << ": " << Count(packed.problems.size() - shown, "more error") << " not shown\n";
      }
      err << "zavopack: " << outName << " not written: " << Count(packed.problems.size(), "error") << " in " << inName
          << '\n';
      // The usual cause of invalid UTF-8 is a file packed already, or written in code page 437.
      if (!charset::utf8::IsValid(std::string_view(*text).substr(0, charset::kEncodingSniffBytes), true)) {
        // Only the start of IN is tested, so a file whose first invalid byte comes later gets the
        // errors without this hint.
        err << "zavopack: " << inName << " is not UTF-8 text: if it is code page 437, --to-utf8 reads it\n";
      }
      return 1;
    }
    converted = std::move(packed.bytes);
  } else {
    // Converting UTF-8 again as code page 437 turns every accented letter into two or three
    // glyphs; it may still be meant (a code page 437 file can happen to look like UTF-8).
    if (charset::DetectEncoding(std::string_view(*text).substr(0, charset::kEncodingSniffBytes)) ==
        charset::Encoding::kUtf8) {
      // A warning only: the conversion goes on, and the exit status is the one WriteOut gives.
      err << inName << ": warning: this looks like UTF-8 already; converted as code page 437 all the same\n";
    }
    // Returns plain text and no list of problems, since each of the 256 byte values has a
    // character to become.
    converted = Cp437ToUtf8(*text, lineEnd);
  }
  return WriteOut(c, converted, out, err);
}

}  // namespace

// Parses the arguments, answers --help and --version itself and leaves the rest to Convert. It
// uses just the streams it is handed and returns the exit status instead of ending the process, so
// a caller can run it on string streams.
int ZavopackMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  const ParsedPackCommand parsed = ParsePackCommand(args);
  if (!parsed.ok) {
    // Printed without escaping, because Fail has done that already.
    err << "zavopack: " << parsed.error << " (see zavopack --help)\n";
    return 2;
  }
  const PackCommand& c = parsed.command;
  if (c.action == Action::kHelp) {
    out << kUsage << options::Usage(kOptions) << kUsageEnd;
    return 0;
  }
  if (c.action == Action::kVersion) {
    out << "zavopack " ZAVO_VERSION "\n";
    return 0;
  }
  // Only running out of memory is turned into a message and status 1; another exception goes on to
  // the caller.
  try {
    return Convert(c, in, out, err);
  } catch (const std::bad_alloc&) {
    // IN and its conversion are held whole; OUT is only written once both are.
    const std::string inName = c.in == "-" ? std::string(kStandardInputName) : platform::VisibleControls(c.in);
    // The names are made again because those inside Convert are gone once the exception has left
    // it. With several Markdown documents it is the first that is named, whichever one the memory
    // ran out on.
    const std::string outName = c.out == "-" ? std::string(kStandardOutputName) : platform::VisibleControls(c.out);
    err << "zavopack: " << inName << ": not enough memory to convert it; " << outName << " not written\n";
    return 1;
  }
}

}  // namespace converter
