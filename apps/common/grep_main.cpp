// SPDX-License-Identifier: MIT
#include "common/grep_main.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "charset/cp437.h"
#include "common/command_line.h"
#include "common/program_main.h"
#include "helpfile/help_file.h"
#include "helpfile/help_source.h"
#include "helpfile/text_search.h"
#include "helpfile/topic_dump.h"
#include "platform/standard_input.h"
#include "platform/standard_output.h"
#include "platform/visible_text.h"

namespace apps {

namespace {

// Text converted by a TopicTextWriter, gathered into a string.
class StringSink final : public helpfile::TextSink {
 public:
  bool Write(std::string_view text) override {
    text_.append(text);
    return true;
  }
  std::string Take() { return std::exchange(text_, {}); }

 private:
  std::string text_;
};

// Writes each hit as it comes; the scan calls it in the file's order, one call at a time. A code
// page 437 file's bytes are written as their glyphs in UTF-8; a UTF-8 file's text as the dump
// writes it (as it is in a UTF-8 locale, '?' for what else cannot be shown, control characters
// as stand-ins). A line's links are written as --dump writes them, [name] or, with --raw, with
// their markers. A line the expression gave up on is told on standard error, where it stands.
class PrintingSink final : public helpfile::TextHitSink {
 public:
  PrintingSink(const helpfile::TopicIndex& index, const std::string& program, bool raw)
      : index_(index),
        program_(program),
        names_(converted_, Options(index, true)),
        lines_(converted_, Options(index, raw)) {}
  void OnHits(std::vector<helpfile::TextHit>& hits, std::int64_t, std::int64_t, std::int64_t) override {
    for (const helpfile::TextHit& h : hits) {
      out_ = Text(names_, index_.TopicNames[static_cast<std::size_t>(h.topic)]);
      out_ += ':';
      out_ += std::to_string(h.line);
      if (!h.error.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s: the expression gave up on this line (%s)\n", program_.c_str(),
                     platform::VisibleControls(out_).c_str(), h.error.c_str());
        continue;
      }
      out_ += ':';
      out_ += Text(lines_, h.text);
      out_ += '\n';
      std::fwrite(out_.data(), 1, out_.size(), stdout);
    }
  }

 private:
  static helpfile::TextOptions Options(const helpfile::TopicIndex& index, bool keepMarkers) {
    const bool utf8 = index.encoding != charset::Encoding::kUtf8 || platform::LocaleIsUtf8();
    return {.charset = utf8 ? helpfile::TextCharset::kUtf8 : helpfile::TextCharset::kAscii,
            .keepLinkMarkers = keepMarkers,
            .fileEncoding = index.encoding};
  }

  std::string Text(helpfile::TopicTextWriter& writer, std::string_view bytes) {
    if (index_.encoding != charset::Encoding::kUtf8 && &writer == &names_) return charset::cp437::ToUtf8(bytes);
    writer.Piece(bytes);
    writer.Flush();
    return converted_.Take();
  }

  const helpfile::TopicIndex& index_;
  const std::string& program_;
  StringSink converted_;
  helpfile::TopicTextWriter names_;  // a name as it is, markers and all
  helpfile::TopicTextWriter lines_;
  std::string out_;
};

// The message is one line whatever the names and the pattern it quotes hold: their control bytes
// as escapes.
int Fail(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), platform::VisibleControls(message).c_str());
  return 2;
}

}  // namespace

int RunGrep(const std::vector<std::string>& args, const forms::ViewerConfig& config) {
  const std::string& program = config.programName;
  const ParsedGrepLine parsed = ParseGrepLine(args);
  if (parsed.usage)
    return Fail(program, "usage: " + program + " --grep " + options::Synopsis(GrepOptions()) + " PATTERN [FILE]");
  if (!parsed.ok) return Fail(program, parsed.error);
  const GrepLine& line = parsed.line;
  helpfile::PatternOptions options;
  options.matchCase = line.matchCase;
  options.regex = line.regex;

  // FILE, "-" or a pipe for standard input, or else the viewer's own help file of the current
  // directory, found whatever the case of its name.
  helpfile::HelpSource source;
  if (std::string error; !OpenHelpSource(line.file, true, config, source, error))
    return Fail(program, platform::VisibleControls(error));
  const std::string& path = source.path;
  const std::string& shown = source.shownAs;
  helpfile::HelpFile file;
  helpfile::TopicIndex index;
  helpfile::ScanOptions scan;
  scan.forcedEncoding = line.encoding;
  helpfile::HelpFile::Status st = file.Open(path);
  if (st == helpfile::HelpFile::Status::kOk) st = file.BuildIndex(index, scan);
  if (st == helpfile::HelpFile::Status::kNotFound) return Fail(program, "cannot open " + shown);
  if (st == helpfile::HelpFile::Status::kNoTopics) return Fail(program, shown + " has no topics");
  if (st != helpfile::HelpFile::Status::kOk) return Fail(program, "cannot read " + shown);

  // The pattern comes as UTF-8 and is compiled for the file's encoding: a UTF-8 file is searched
  // for it as it is, a code page 437 file for its code page 437 bytes.
  options.encoding = index.encoding;
  helpfile::TextPattern pattern = helpfile::TextPattern::CompileUtf8(line.pattern, options);
  if (!pattern.Valid()) return Fail(program, "not a valid expression: " + pattern.Error());
  if (!pattern.Unheld().empty())
    std::fprintf(stderr, "%s: note: %s is in code page 437, which has no '%s': no line holds it\n", program.c_str(),
                 platform::VisibleControls(shown).c_str(), platform::VisibleControls(pattern.Unheld()).c_str());

  PrintingSink sink(index, program, line.raw);
  helpfile::TextScanResult r = helpfile::ScanTopicText(path, index, pattern, sink);
  if (r.status != helpfile::HelpFile::Status::kOk) {
    std::fflush(stdout);
    return Fail(program, "cannot read " + shown);
  }
  // A line the expression gave up on may have matched: as a failure to read, status 2.
  return platform::FinishStandardOutput(program, r.gaveUp > 0 ? 2 : r.matched > 0 ? 0 : 1);
}

}  // namespace apps
