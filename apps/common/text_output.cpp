// SPDX-License-Identifier: MIT
#include "common/text_output.h"

#include <cstdio>
#include <string_view>

#include "helpfile/help_file.h"
#include "helpfile/topic_dump.h"
#include "helpfile/topic_match.h"
#include "platform/read_only_file.h"
#include "platform/standard_input.h"
#include "platform/standard_output.h"
#include "platform/visible_text.h"

namespace apps {
namespace {

// Prints topic names or topic text through one chain: a TopicTextWriter converts the text and
// hands it to a sink over stdout. WriteTextOutput opens the file, settles its encoding, then
// builds the writer. Each successful path ends in Finish, and failures return 1 after a message on
// standard error.
class StdoutSink : public helpfile::TextSink {
 public:
  bool Write(std::string_view text) override { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); }
};

class StringSink : public helpfile::TextSink {
 public:
  bool Write(std::string_view text) override {
    text_ += text;
    return true;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// "; did you mean: A, B" with the nearest names, written as the output writes names; "" for none.
std::string DidYouMean(const helpfile::TopicIndex& index, const helpfile::TopicNameMatch& match,
                       const helpfile::TextOptions& options) {
  if (match.nearest.empty()) return "";
  StringSink names;
  {
    helpfile::TopicTextWriter out(names, options);
    for (std::int32_t k : match.nearest) {
      if (k != match.nearest.front()) out.Converted(", ");
      out.Piece(index.TopicNames[static_cast<std::size_t>(k)]);
    }
    out.Flush();
  }
  return "; did you mean: " + names.Text();
}

// The message is one line whatever the names it quotes hold: their control bytes as escapes.
int Fail(const std::string& programName, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", programName.c_str(), platform::VisibleControls(message).c_str());
  return 1;
}

// The message for a help file that could not be read, naming it as the user did.
std::string FileProblem(helpfile::HelpFile::Status st, const helpfile::HelpSource& source) {
  using Status = helpfile::HelpFile::Status;
  switch (st) {
    case Status::kNoTopics: return source.shownAs + ": not a help file (no .TOPIC: line)";
    case Status::kNoMemory: return source.shownAs + ": not enough memory";
    case Status::kReadError: return source.shownAs + ": cannot be read, or changed while it was read";
    case Status::kNotFound:
      if (source.ownFile) return source.shownAs + " not found in the current directory";
      return source.shownAs + ": " + platform::OpenFailureReason(source.path);
    default: return source.shownAs + ": cannot be read";
  }
}

// The writer fails only when standard output does, which the end of the output tells.
int Finish(const std::string& programName, helpfile::TopicTextWriter& out) {
  out.Flush();
  return platform::FinishStandardOutput(programName, 0);
}

}  // namespace

int WriteTextOutput(const CommandLine& line, const helpfile::HelpSource& source, const std::string& programName,
                    const std::string& firstTopic) {
  using Status = helpfile::HelpFile::Status;
  helpfile::TextOptions options{
      .charset = platform::LocaleIsUtf8() ? helpfile::TextCharset::kUtf8 : helpfile::TextCharset::kAscii,
      .keepLinkMarkers = line.raw};
  StdoutSink sink;

  helpfile::HelpFile file;
  Status st = file.Open(source.path);
  if (st != Status::kOk) return Fail(programName, FileProblem(st, source));
  if (line.action == CommandLine::Action::kDumpAll) {
    // Read in one pass without an index: the encoding is decided as registration decides it.
    options.fileEncoding = line.encoding ? *line.encoding : file.HeadEncoding();
    file.Close();
    helpfile::TopicTextWriter out(sink, options);
    st = helpfile::WriteAllTopicsText(source.path, out);
    if (st != Status::kOk) return Fail(programName, FileProblem(st, source));
    return Finish(programName, out);
  }

  helpfile::TopicIndex index;
  helpfile::ScanOptions scan;
  scan.forcedEncoding = line.encoding;
  st = file.BuildIndex(index, scan);
  if (st != Status::kOk) return Fail(programName, FileProblem(st, source));
  options.fileEncoding = index.encoding;
  helpfile::TopicTextWriter out(sink, options);

  if (line.action == CommandLine::Action::kList) {
    if (!helpfile::EachTopicName(index, line.sorted, [&out](std::string_view name) { out.Line(name); }))
      return Fail(programName, FileProblem(Status::kNoMemory, source));
    return Finish(programName, out);
  }

  // A name given is found by its start too, when that starts one name alone.
  const std::string& topic = line.topic.empty() ? firstTopic : line.topic;
  helpfile::TopicNameMatch match;
  if (line.topic.empty())
    match.topic = index.Find(topic);
  else
    match = helpfile::MatchTopicName(index, topic);
  const std::int32_t k = match.topic;
  if (k == 0 && !match.nearest.empty())
    return Fail(programName, "no topic '" + topic + "'" + DidYouMean(index, match, options));
  if (k == 0) return Fail(programName, "no topic '" + topic + "' in " + source.shownAs);
  st = helpfile::WriteTopicText(file, index, k, out);
  if (st != Status::kOk) return Fail(programName, FileProblem(st, source));
  return Finish(programName, out);
}

}  // namespace apps
