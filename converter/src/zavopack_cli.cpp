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
    "       zavopack --from-markdown [--width N] [--split-level N] IN.md... OUT\n"
    "       zavopack --from-info MANUAL OUT\n"
    "Converts a help file of the zavo1 and zavo2 viewers between its two encodings: UTF-8 text,\n"
    "as editors save it, and the bytes of code page 437; or makes one, in UTF-8, from Markdown\n"
    "documents or an Info manual. IN '-' reads standard input, OUT '-' writes standard output.\n"
    "\n"
    "  --to-cp437  UTF-8 to code page 437; link markers typed as U+25C4 and U+25BA become the\n"
    "              bytes 17 and 16. A character the code page cannot hold is an error, told\n"
    "              as IN:LINE:COL: error: message (the column in characters), and then OUT is\n"
    "              not written\n"
    "  --to-utf8   code page 437 to UTF-8, every byte as the character of its glyph\n"
    "  --from-markdown\n"
    "              Markdown to a help file: a topic for each heading of level 1 to\n"
    "              --split-level, links to headings as links, text wrapped at --width\n"
    "              columns; a link to no heading is told as IN:LINE:COL: warning: message\n"
    "  --from-info a GNU Info manual to a help file: a topic for each node (Top is Contents),\n"
    "              menus, cross references and Next/Prev/Up as links; MANUAL is its .info or\n"
    "              .info.gz file, its parts are read beside it\n"
    "  --width N   wrap Markdown text at N columns: 64 (zavo2's page) unless told; 75 for\n"
    "              zavo1's page\n"
    "  --split-level N  start a topic at each Markdown heading of level 1 to N (2)\n"
    "  --crlf      end lines with CR LF (the default of --to-cp437)\n"
    "  --lf        end lines with LF (the default of --to-utf8)\n"
    "  -h, --help  print this text and exit\n"
    "  --version   print the version and exit\n"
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

// One row per option that takes no value.
struct Option {
  std::string_view LongName;  // "--crlf"
  char ShortName;             // 'h', or 0
  bool IsAction;              // says what the program does: one such option at most
  bool IsLineEnd;             // --crlf, --lf: one of them at most
  void (*Apply)(PackCommand& command);
};

constexpr std::array kOptions = {
    Option{"--to-cp437", 0, true, false, [](PackCommand& c) { c.Do = Action::kToCp437; }},
    Option{"--to-utf8", 0, true, false, [](PackCommand& c) { c.Do = Action::kToUtf8; }},
    Option{"--from-markdown", 0, true, false, [](PackCommand& c) { c.Do = Action::kFromMarkdown; }},
    Option{"--from-info", 0, true, false, [](PackCommand& c) { c.Do = Action::kFromInfo; }},
    Option{"--crlf", 0, false, true, [](PackCommand& c) { c.LineEnds = LineEnd::kCrLf; }},
    Option{"--lf", 0, false, true, [](PackCommand& c) { c.LineEnds = LineEnd::kLf; }},
    Option{"--help", 'h', true, false, [](PackCommand& c) { c.Do = Action::kHelp; }},
    Option{"--version", 0, true, false, [](PackCommand& c) { c.Do = Action::kVersion; }},
};

// The options that take a number, as --NAME N or --NAME=N.
struct NumberOption {
  std::string_view LongName;
  long Least, Most;
  void (*Apply)(PackCommand& command, long value);
};

constexpr std::array kNumberOptions = {
    NumberOption{"--width", 20, 1000, [](PackCommand& c, long v) { c.Width = static_cast<std::size_t>(v); }},
    NumberOption{"--split-level", 1, 6, [](PackCommand& c, long v) { c.SplitLevel = static_cast<int>(v); }},
};

const NumberOption* FindNumberOption(std::string_view name) {
  for (const NumberOption& o : kNumberOptions)
    if (o.LongName == name) return &o;
  return nullptr;
}

const Option* FindLong(std::string_view name) {
  for (const Option& o : kOptions)
    if (o.LongName == name) return &o;
  return nullptr;
}

const Option* FindShort(char c) {
  for (const Option& o : kOptions)
    if (o.ShortName != 0 && o.ShortName == c) return &o;
  return nullptr;
}

// The message is one line whatever the arguments it quotes hold: their control bytes as escapes.
ParsedPackCommand Fail(const std::string& error) {
  return {.Ok = false, .Command = {}, .Error = platform::VisibleControls(error)};
}

std::string Shown(std::string_view s) { return platform::VisibleControls(s); }

std::string Count(std::size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

ParsedPackCommand ParsePackCommand(const std::vector<std::string>& args) {
  PackCommand command;
  std::vector<std::string> files;
  int actions = 0;
  int lineEnds = 0;
  bool optionsEnd = false;
  auto apply = [&](const Option& o) {
    o.Apply(command);
    if (o.IsAction) ++actions;
    if (o.IsLineEnd) ++lineEnds;
  };
  int numbers = 0;
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string& arg = args[at];
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      files.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg.starts_with("--")) {
      const std::size_t eq = arg.find('=');
      const std::string name = arg.substr(0, eq);
      if (const NumberOption* n = FindNumberOption(name)) {
        std::string value;
        if (eq != std::string::npos) {
          value = arg.substr(eq + 1);
        } else if (at + 1 < args.size()) {
          value = args[++at];
        } else {
          return Fail("option '" + name + "' needs a number");
        }
        char* end = nullptr;
        const long v = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != 0 || v < n->Least || v > n->Most)
          return Fail("option '" + name + "' takes a number from " + std::to_string(n->Least) + " to " +
                          std::to_string(n->Most) + ", not '" += value + "'");
        n->Apply(command, v);
        ++numbers;
        continue;
      }
      const Option* o = FindLong(name);
      if (o == nullptr) return Fail("unknown option '" + name + "'");
      if (eq != std::string::npos) return Fail("option '" + name + "' takes no argument");
      apply(*o);
    } else {
      for (std::size_t k = 1; k < arg.size(); ++k) {
        const Option* o = FindShort(arg[k]);
        if (o == nullptr) return Fail(std::string("unknown option '-") + arg[k] + "'");
        apply(*o);
      }
    }
  }
  if (actions == 0) return Fail("say which way to convert: --to-cp437, --to-utf8, --from-markdown or --from-info");
  if (actions > 1)
    return Fail("--to-cp437, --to-utf8, --from-markdown, --from-info, --help and --version exclude each other");
  if (lineEnds > 1) return Fail("--crlf and --lf exclude each other");
  if (command.Do == Action::kHelp || command.Do == Action::kVersion)
    return {.Ok = true, .Command = command, .Error = {}};
  if (files.empty())
    return Fail("no IN and OUT: the file to read and the file to write ('-' for standard input, output)");
  if (files.size() == 1) return Fail("no OUT after '" + files[0] + "': the file to write ('-' for standard output)");
  if (numbers > 0 && command.Do != Action::kFromMarkdown)
    return Fail("--width and --split-level go with --from-markdown");
  if (lineEnds > 0 && (command.Do == Action::kFromMarkdown || command.Do == Action::kFromInfo))
    return Fail("--crlf and --lf go with --to-cp437 and --to-utf8 (an imported help file ends lines with LF)");
  if (files.size() > 2 && command.Do != Action::kFromMarkdown)
    return Fail("one IN and one OUT, not also '" + files[2] + "'");
  if (std::ranges::any_of(files, [](const std::string& f) { return f.empty(); })) return Fail("a file's name is empty");
  if (command.Do == Action::kFromInfo && files[0] == "-") return Fail("--from-info reads a manual's files, not '-'");
  command.In = files[0];
  command.MoreIn.assign(files.begin() + 1, files.end() - 1);
  command.Out = files.back();
  return {.Ok = true, .Command = command, .Error = {}};
}

LineEnd DefaultLineEnd(PackCommand::Action direction) {
  return direction == Action::kToCp437 ? LineEnd::kCrLf : LineEnd::kLf;
}

namespace {

// Writes the converted text to OUT, whole or not at all.
int WriteOut(const PackCommand& c, const std::string& converted, std::ostream& out, std::ostream& err) {
  const std::string outName = c.Out == "-" ? std::string(kStandardOutputName) : Shown(c.Out);
  if (c.Out == "-") {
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

// Reads the Markdown files or the Info manual, makes the help file and writes OUT.
int Import(const PackCommand& c, std::istream& in, std::ostream& out, std::ostream& err) {
  Imported imported;
  if (c.Do == Action::kFromInfo) {
    imported = ImportInfoFile(c.In);
    if (!imported.Ok) imported.Error = Shown(c.In) + ": " + imported.Error;
  } else {
    std::vector<MarkdownFile> files;
    std::vector<std::string> names{c.In};
    names.insert(names.end(), c.MoreIn.begin(), c.MoreIn.end());
    for (const std::string& name : names) {
      std::string error;
      std::optional<std::string> text = name == "-" ? ReadWholeStream(in, error) : ReadWholeFile(name, error);
      const std::string shown = name == "-" ? std::string(kStandardInputName) : Shown(name);
      if (!text) {
        err << "zavopack: " << shown << ": " << Shown(error) << '\n';
        return 1;
      }
      files.push_back({name == "-" ? shown : name, std::move(*text)});
    }
    imported = MarkdownToHelp(files, {.Width = c.Width, .SplitLevel = c.SplitLevel});
  }
  for (const ImportNote& w : imported.Warnings) {
    err << Shown(w.File);
    if (w.Line > 0) err << ':' << w.Line << ':' << w.Column;
    err << ": warning: " << Shown(w.Message) << '\n';
  }
  if (!imported.Ok) {
    err << "zavopack: " << Shown(imported.Error) << '\n';
    return 1;
  }
  return WriteOut(c, imported.Text, out, err);
}

// Reads IN, converts it and writes OUT.
int Convert(const PackCommand& c, std::istream& in, std::ostream& out, std::ostream& err) {
  if (c.Do == Action::kFromMarkdown || c.Do == Action::kFromInfo) return Import(c, in, out, err);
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
  return WriteOut(c, converted, out, err);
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
    out << kUsage;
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
