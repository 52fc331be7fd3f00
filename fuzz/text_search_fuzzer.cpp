// SPDX-License-Identifier: MIT
// Fuzz target: a search of every topic's text. The input is one byte of options (bit 0 match
// case, bit 1 regular expression, bit 2 the pattern taken as typed in UTF-8 on a command line),
// the pattern up to a NUL byte, then the bytes of a help file. The scan, in one range and cut
// into many ranges, reads and threads, must report exactly the lines that a plain check of each
// line finds: every match at its first column, and every line the expression gives up on (its
// match or depth limit) as such, never as a line without a match and never at the cost of the
// lines after it.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/temp_dir.h"
#include "helpfile/format.h"
#include "helpfile/help_file.h"
#include "helpfile/text_pattern.h"
#include "helpfile/text_rules.h"
#include "helpfile/text_search.h"
#include "helpfile/topic_index.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "text_search_fuzzer: %s\n", what.c_str());
  std::abort();
}

struct Seen {
  std::int32_t topic = 0, line = 0, column = 0, length = 0;
  bool gaveUp = false;
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::string Describe(const Seen& s) {
  return std::to_string(s.topic) + ":" + std::to_string(s.line) + ":" + std::to_string(s.column) + "+" +
         std::to_string(s.length) + (s.gaveUp ? " gave up" : "");
}

struct Sink final : helpfile::TextHitSink {
  std::mutex mu;
  std::vector<Seen> seen;
  void OnHits(std::vector<helpfile::TextHit>& hits, std::int64_t, std::int64_t, std::int64_t) override {
    std::lock_guard lk(mu);
    for (const helpfile::TextHit& h : hits) seen.push_back({h.topic, h.line, h.column, h.length, !h.error.empty()});
  }
};

// The lines of each topic as the format splits them (CR, LF or CR LF; a byte 26 ends the file),
// each checked alone, tabs expanded.
std::vector<Seen> PlainCheck(std::string_view file, const helpfile::TopicIndex& index,
                             const helpfile::TextPattern& pattern) {
  file = file.substr(0, file.find(helpfile::kEndOfFile));
  helpfile::TextMatcher matcher(pattern);
  std::vector<Seen> out;
  for (std::size_t k = 1; k < index.Topics.size(); ++k) {
    auto pos = static_cast<std::size_t>(std::min<std::int64_t>(index.Topics[k].FilePos, file.size()));
    for (std::int32_t n = 1; n <= index.Topics[k].LineCount && pos < file.size(); ++n) {
      std::size_t end = file.find_first_of("\r\n", pos);
      if (end == std::string_view::npos) end = file.size();
      std::string shown = helpfile::ExpandTabs(file.substr(pos, end - pos));
      auto m = matcher.FindInLine(shown);
      if (m) {
        out.push_back({static_cast<std::int32_t>(k), n, static_cast<std::int32_t>(m->pos + 1),
                       static_cast<std::int32_t>(m->len), false});
      } else if (!matcher.GaveUp().empty()) {
        out.push_back({static_cast<std::int32_t>(k), n, 0, 0, true});
      }
      pos = end;
      if (pos < file.size()) pos += file.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto flags = static_cast<std::uint8_t>(input[0]);
  input.remove_prefix(1);
  const std::size_t nul = input.find('\0');
  if (nul == std::string_view::npos) return 0;
  const std::string_view text = input.substr(0, nul);
  const std::string_view file = input.substr(nul + 1);

  testutil::TempDir dir;
  const std::string path = dir.Write("T.TXT", file);
  helpfile::HelpFile help;
  helpfile::TopicIndex index;
  if (help.Open(path) != helpfile::HelpFile::Status::kOk) return 0;
  if (help.BuildIndex(index) != helpfile::HelpFile::Status::kOk) return 0;

  helpfile::PatternOptions options{
      .matchCase = (flags & 1) != 0, .regex = (flags & 2) != 0, .encoding = index.encoding};
  helpfile::TextPattern pattern = (flags & 4) != 0 ? helpfile::TextPattern::CompileUtf8(text, options)
                                                   : helpfile::TextPattern::Compile(text, options);
  if (!pattern.Valid()) return 0;
  const std::vector<Seen> want = PlainCheck(file, index, pattern);
  for (const helpfile::TextScanOptions& scan :
       {helpfile::TextScanOptions{.threads = 1},
        helpfile::TextScanOptions{.threads = 3, .rangeBytes = 1, .readBytes = 7}}) {
    Sink sink;
    helpfile::TextScanResult r = helpfile::ScanTopicText(path, index, pattern, sink, scan);
    if (r.status != helpfile::HelpFile::Status::kOk) Fail("the scan could not read the file");
    if (sink.seen != want) {
      std::string got, wanted;
      for (const Seen& s : sink.seen) got += " " + Describe(s);
      for (const Seen& s : want) wanted += " " + Describe(s);
      Fail("the scan found" + got + "; each line alone gives" + wanted);
    }
    const auto gaveUp = std::count_if(want.begin(), want.end(), [](const Seen& s) { return s.gaveUp; });
    if (r.gaveUp != gaveUp || r.matched != static_cast<std::int64_t>(want.size()) - gaveUp)
      Fail("the scan's counts differ from its lines");
  }
  return 0;
}
