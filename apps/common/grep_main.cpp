// SPDX-License-Identifier: MIT
#include "common/grep_main.h"

#include <cstdio>

#include "helpfile/code_page.h"
#include "helpfile/file_paths.h"
#include "helpfile/help_file.h"
#include "helpfile/text_search.h"

namespace apps {

namespace {

// Writes each hit as it comes; the scan calls it in the file's order, one call at a time.
class PrintingSink final : public helpfile::TextHitSink {
 public:
  explicit PrintingSink(const helpfile::TopicIndex& index) : index_(index) {}
  void OnHits(std::vector<helpfile::TextHit>& hits, std::int64_t, std::int64_t, std::int64_t) override {
    for (const helpfile::TextHit& h : hits) {
      out_ = helpfile::ToUtf8(index_.TopicNames[static_cast<std::size_t>(h.Topic)]);
      out_ += ':';
      out_ += std::to_string(h.Line);
      out_ += ':';
      out_ += helpfile::ToUtf8(h.Text);
      out_ += '\n';
      std::fwrite(out_.data(), 1, out_.size(), stdout);
    }
  }

 private:
  const helpfile::TopicIndex& index_;
  std::string out_;
};

int Fail(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
  return 2;
}

}  // namespace

int RunGrep(const std::vector<std::string>& args, const forms::ViewerConfig& config) {
  const std::string& program = config.programName;
  helpfile::PatternOptions options;
  std::vector<std::string> words;
  bool optionsEnd = false;
  for (const std::string& a : args) {
    if (!optionsEnd && a == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && a == "--case") {
      options.matchCase = true;
    } else if (!optionsEnd && a == "-E") {
      options.regex = true;
    } else {
      words.push_back(a);
    }
  }
  if (words.empty() || words.size() > 2)
    return Fail(program, "usage: " + program + " --grep [--case] [-E] PATTERN [FILE]");

  // The viewer's own help file of the current directory, found whatever the case of its name.
  std::string path = words.size() == 2
                         ? words[1]
                         : helpfile::FindFileNoCase("", config.texts.helpFile).value_or(config.texts.helpFile);
  helpfile::TextPattern pattern = helpfile::TextPattern::Compile(helpfile::FromUtf8(words[0]), options);
  if (!pattern.Valid()) return Fail(program, "not a valid expression: " + pattern.Error());

  helpfile::HelpFile file;
  helpfile::TopicIndex index;
  helpfile::HelpFile::Status st = file.Open(path);
  if (st == helpfile::HelpFile::Status::kOk) st = file.BuildIndex(index);
  if (st == helpfile::HelpFile::Status::kNotFound) return Fail(program, "cannot open " + path);
  if (st == helpfile::HelpFile::Status::kNoTopics) return Fail(program, path + " has no topics");
  if (st != helpfile::HelpFile::Status::kOk) return Fail(program, "cannot read " + path);

  PrintingSink sink(index);
  helpfile::TextScanResult r = helpfile::ScanTopicText(path, index, pattern, sink);
  std::fflush(stdout);
  if (r.Status != helpfile::HelpFile::Status::kOk) return Fail(program, "cannot read " + path);
  return r.Matched > 0 ? 0 : 1;
}

}  // namespace apps
