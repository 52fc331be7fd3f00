// SPDX-License-Identifier: MIT
// Fuzz target: the bytes of a help file. The byte scans under the index, at every instruction set
// the processor runs, and the index and every topic read back must agree with a plain reading of
// the file by the format's rules; then a whole viewer runs on the file and
// shows each topic, paints it at several positions, Tabs around its links, scrolls it and
// copies it, with the session's checks after every step.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "charset/cells.h"
#include "charset/encoding.h"
#include "common/temp_dir.h"
#include "common/viewer_session.h"
#include "engine/help.h"
#include "helpfile/byte_scan.h"
#include "helpfile/format.h"
#include "helpfile/help_file.h"
#include "helpfile/topic_index.h"
#include "platform/cpu_features.h"
#include "ui/application.h"
#include "ui/text_layout.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "help_file_fuzzer: %s\n", what.c_str());
  std::abort();
}

void Expect(bool ok, const std::string& what) {
  if (!ok) Fail(what);
}

// The file as the format reads it, written as plainly as possible.
struct ModelTopic {
  std::string name;
  std::vector<std::string> lines;  // tabs expanded
  std::vector<std::string> shown;  // the lines as a page of the file's encoding holds them
};
struct Model {
  std::size_t linesBeforeFirstMarker = 0;
  std::vector<ModelTopic> topics;
  // As the file's first bytes tell; names compare by its letter-case rule.
  charset::Encoding encoding = charset::Encoding::kCp437;
};

bool Marker(const std::string& line) {
  if (line.compare(0, helpfile::kTopicMarker.size(), helpfile::kTopicMarker) != 0) return false;
  for (std::size_t i = helpfile::kTopicMarker.size(); i < line.size(); ++i)
    if (line[i] != ' ') return false;
  return true;
}

std::string Expand(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c != '\t') {
      out += c;
      continue;
    }
    std::size_t p = out.size() + 1;  // the TAB's 1-based position in the expanded line
    out.append(4 - p % 4, ' ');
  }
  return out;
}

// A line of a UTF-8 file as its page holds it: ◄ and ► as the marker bytes, then each tab the
// spaces up to the format's stop, counted in cells.
std::string ExpandUtf8(std::string line) {
  for (auto [from, to] : {std::pair{helpfile::kLinkStartUtf8, helpfile::kLinkStart},
                          std::pair{helpfile::kLinkEndUtf8, helpfile::kLinkEnd}}) {
    for (std::size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + 1))
      line.replace(at, from.size(), 1, to);
  }
  std::string out;
  for (char c : line) {
    if (c != '\t') {
      out += c;
      continue;
    }
    std::size_t p = charset::cells::LineCells(out, helpfile::kTabStop) + 1;
    out.append(4 - p % 4, ' ');
  }
  return out;
}

Model Read(std::string_view bytes) {
  Model m;
  m.encoding = charset::DetectEncoding(bytes.substr(0, charset::kEncodingSniffBytes));
  // A UTF-8 file's byte-order mark is no part of its first line.
  if (m.encoding == charset::Encoding::kUtf8 && bytes.starts_with(charset::utf8::kByteOrderMark))
    bytes.remove_prefix(charset::utf8::kByteOrderMark.size());
  std::size_t eof = bytes.find(helpfile::kEndOfFile);
  if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  std::size_t i = 0;
  for (; i < lines.size() && !Marker(lines[i]); ++i) ++m.linesBeforeFirstMarker;
  while (i < lines.size()) {
    ModelTopic t;  // lines[i] is a marker
    ++i;
    if (i < lines.size()) t.name = lines[i++];
    for (; i < lines.size() && !Marker(lines[i]); ++i) {
      t.lines.push_back(Expand(lines[i]));
      t.shown.push_back(m.encoding == charset::Encoding::kUtf8 ? ExpandUtf8(lines[i]) : t.lines.back());
    }
    m.topics.push_back(std::move(t));
  }
  return m;
}

// The body scan and the line-end count from every offset of the bytes (from each of a few, for a
// long input), at each instruction set the processor runs, against a reading a byte at a time.
// The viewer below runs only the set the processor chooses; this reaches the others.
void CheckByteScans(std::string_view bytes) {
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  const std::size_t step = std::max<std::size_t>(1, bytes.size() / 64);
  for (std::size_t from = 0; from < bytes.size(); from += step) {
    const char* p = begin + from;
    if (from > 0 && p[-1] == '\r') continue;  // a CR LF split at p is the caller's to join
    const bool atLineStart = from == 0 || p[-1] == '\n';
    helpfile::scan::BodyScan want{end, 0, atLineStart, false};
    std::int64_t ends = 0;
    bool afterCr = false;
    bool lineStart = atLineStart;
    for (const char* q = p; q < end; ++q) {
      const char c = *q;
      ends += c == '\n' || (c == '\r' && (q + 1 == end || q[1] != '\n')) ? 1 : 0;
      if (want.stop != end) continue;
      if ((c == '.' && lineStart) || c == helpfile::kEndOfFile) {
        want = {q, want.lineEnds, lineStart, false};
        continue;
      }
      want.lineEnds += c == '\r' || (c == '\n' && !afterCr) ? 1 : 0;
      afterCr = c == '\r';
      lineStart = c == '\r' || c == '\n';
    }
    if (want.stop == end) {
      want.atLineStart = lineStart;
      want.afterCr = afterCr;
    }
    for (platform::Isa isa : {platform::Isa::kBaseline, platform::Isa::kAvx2}) {
      if (!platform::Runs(isa)) continue;
      const std::string where = " at " + std::to_string(static_cast<int>(isa)) + " from byte " + std::to_string(from);
      const helpfile::scan::BodyScan got = helpfile::scan::ScanBodyOn(isa, p, end, atLineStart);
      Expect(got.stop == want.stop && got.lineEnds == want.lineEnds && got.atLineStart == want.atLineStart &&
                 got.afterCr == want.afterCr,
             "the body scan" + where);
      Expect(helpfile::CountLineEndsOn(isa, p, end) == ends, "the line-end count" + where);
    }
  }
}

// One scratch directory for the whole run, removed when the fuzzer exits.
std::string Scratch() {
  static const testutil::TempDir dir;
  return dir.path().string();
}

void CheckEngine(std::string_view bytes, const Model& model) {
  const std::string path = Scratch() + "/help.txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot write " + path);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  // A small block size puts line ends and markers across block boundaries (kept for small files:
  // each block is a read).
  // Then threads, each scanning parts of a few bytes, whose boundaries fall anywhere.
  const std::size_t small = bytes.size() < 4096 ? 7 : 1024;
  helpfile::ScanOptions inParts;
  inParts.threads = 2;
  inParts.partSize = std::max<std::size_t>(1, bytes.size() / 7);
  for (auto [block, options] :
       {std::pair{helpfile::HelpFile::kDefaultBlockSize, helpfile::ScanOptions{}},
        std::pair{small, helpfile::ScanOptions{}}, std::pair{helpfile::HelpFile::kDefaultBlockSize, inParts}}) {
    helpfile::HelpFile file(block);
    Expect(file.Open(path) == helpfile::HelpFile::Status::kOk, "open failed");
    helpfile::TopicIndex index;
    helpfile::HelpFile::Status st = file.BuildIndex(index, options);
    if (model.topics.empty()) {
      Expect(st == helpfile::HelpFile::Status::kNoTopics, "a file without markers was indexed");
      continue;
    }
    Expect(st == helpfile::HelpFile::Status::kOk, "BuildIndex failed");
    const std::size_t n = model.topics.size();
    Expect(index.Topics.size() == n + 1 && index.TopicNames.size() == n + 1,
           "index of " + std::to_string(index.Topics.size() - 1) + " topics, the file has " + std::to_string(n));
    Expect(index.TopicNames[0].empty(), "name 0 is not empty");
    Expect(index.encoding == model.encoding, "the encoding is not the one the file's start tells");
    Expect(index.Topics[0].LineCount == static_cast<std::int32_t>(model.linesBeforeFirstMarker),
           "lines before the first marker");
    for (std::size_t k = 1; k <= n; ++k) {
      const ModelTopic& t = model.topics[k - 1];
      Expect(index.TopicNames[k] == t.name, "name of topic " + std::to_string(k));
      Expect(index.Topics[k].LineCount == static_cast<std::int32_t>(t.lines.size()),
             "line count of topic " + std::to_string(k));
      std::vector<std::string> lines;
      std::int32_t maxLen = -1;
      Expect(file.ReadTopic(index.Topics[k].FilePos, index.Topics[k].LineCount, lines, maxLen) ==
                 helpfile::HelpFile::Status::kOk,
             "ReadTopic of topic " + std::to_string(k));
      Expect(lines == t.lines, "lines of topic " + std::to_string(k));
      std::size_t longest = 0;
      for (const auto& l : t.lines) longest = std::max(longest, l.size());
      Expect(maxLen == static_cast<std::int32_t>(longest), "MaxLineLen of topic " + std::to_string(k));
      // The lookup finds the first topic of an equal name.
      std::int32_t found = index.Find(t.name);
      std::size_t first = 1;
      while (!helpfile::TopicNamesEqual(model.topics[first - 1].name, t.name, model.encoding)) ++first;
      Expect(found == static_cast<std::int32_t>(first), "lookup of topic " + std::to_string(k));
    }
  }
}

void CheckSession(testutil::ViewerSession& v, const std::string& step) {
  std::string problem = v.Check();
  if (!problem.empty()) Fail(step + ": " + problem);
}

void RunViewer(std::string_view bytes, const Model& model, int viewer) {
  testutil::ViewerSession v(viewer, bytes);
  v.DismissMessages();
  if (model.topics.empty()) {
    Expect(!v.Running(), "the viewer runs on a file without topics");
    return;
  }
  // Start-up shows Contents, else the first topic (by its place in the file, whatever its name).
  Expect(v.Running(), "the viewer ended on a file with a topic to show");
  if (forms::About* about = v.Forms().AboutWindow(); about && about->Shown()) v.Key(ui::Key::kF4, ui::kAlt);
  CheckSession(v, "start-up");
  engine::HelpState& s = v.State();
  const std::size_t shown = std::min<std::size_t>(model.topics.size(), 6);
  for (std::size_t k = 1; k <= shown && v.MainShown(); ++k) {
    const std::string name = model.topics[k - 1].name;
    const std::string step = "topic " + std::to_string(k);
    v.Call([&] { engine::HelpShowTopic(s, name); });
    if (name.empty()) {
      Expect(v.MessageBoxActive(), step + ": no message for an empty topic name");
      v.DismissMessages();
      continue;
    }
    Expect(!v.MessageBoxActive(), step + ": a message for a topic of the index: " + v.MessageText());
    std::size_t first = 1;
    while (!helpfile::TopicNamesEqual(model.topics[first - 1].name, name, model.encoding)) ++first;
    std::vector<std::string> want(1);
    want.insert(want.end(), model.topics[first - 1].shown.begin(), model.topics[first - 1].shown.end());
    const engine::TopicLines held = s.Session().Lines();
    bool same = held.size() == want.size();
    for (std::size_t n = 1; same && n < want.size(); ++n) same = held[n] == want[n];
    Expect(same, step + ": the lines shown are not the topic's");
    CheckSession(v, step + " shown");

    for (int t = 0; t < 4; ++t) {
      v.Key(ui::Key::kTab);
      v.DismissMessages();
      CheckSession(v, step + " Tab");
    }
    v.Key(ui::Key::kTab, ui::kShift);
    v.DismissMessages();
    CheckSession(v, step + " Shift+Tab");
    const std::pair<ui::Key, std::uint8_t> keys[] = {{ui::Key::kEnd, ui::kModNone},    {ui::Key::kEnd, ui::kCtrl},
                                                     {ui::Key::kPageUp, ui::kModNone}, {ui::Key::kRight, ui::kModNone},
                                                     {ui::Key::kHome, ui::kCtrl},      {ui::Key::kDown, ui::kModNone}};
    for (auto [key, mods] : keys) {
      v.Key(key, mods);
      CheckSession(v, step + " scrolling");
    }
    // Every place the scroll bars can ask for: their ends and their middles.
    std::int32_t lastTop = 1, lastCol = 1;
    v.Call([&] {
      lastTop = v.Forms().Main().vscHelp().Max();
      lastCol = v.Forms().Main().hscHelp().Max();
    });
    const std::pair<std::int32_t, std::int32_t> places[] = {
        {lastTop, 1}, {std::max(1, lastTop / 2), std::max(1, lastCol / 2)}, {1, lastCol}, {1, 1}};
    for (auto [top, col] : places) {
      v.Call([&, top = top, col = col] { engine::HelpPaintPage(s, top, col); });
      CheckSession(v, step + " painted at " + std::to_string(top) + "," + std::to_string(col));
    }
    if (k <= 2) {
      v.Char('p');
      Expect(v.CopyDialogActive(), step + ": p did not open Copy");
      // A UTF-8 file's text is copied as UTF-8, its link markers as ◄ ►.
      const std::string text = s.Session().Encoding() == charset::Encoding::kUtf8
                                   ? ui::TextAsUtf8(v.TopicText(), charset::Encoding::kUtf8)
                                   : v.TopicText();
      v.Key(ui::Key::kEnter);
      Expect(v.Driver().Clipboard() == text, step + ": Copy did not copy the topic's text");
      CheckSession(v, step + " copied");
    }
  }
  v.Driver().Quit();
  Expect(!v.Running(), "Ctrl+C did not end the viewer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckByteScans(bytes);
  Model model = Read(bytes);
  CheckEngine(bytes, model);
  RunViewer(bytes, model, (size & 1) ? 1 : 2);
  return 0;
}
