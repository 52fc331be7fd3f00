// SPDX-License-Identifier: MIT
#include "help_gen.h"

#include <cstdio>
#include <filesystem>
#include <numeric>
#include <stdexcept>
#include <string_view>

namespace bench {
namespace {

// Writes the synthetic help file that a shape describes. GenerateHelpFile opens a Writer on a
// temporary name and runs a Generator, which appends text straight into the Writer's buffer and
// ends lines through it, so that they are counted and a full buffer reaches the disk. Random
// choices come from one seeded sequence, so adding, removing or reordering a draw changes the text
// after it for the same seed. The file gets its final name only after the Writer has closed
// without an error.
constexpr char kLinkStart = '\x11';
constexpr char kLinkEnd = '\x10';

// splitmix64: fast, and the same sequence on every machine for a seed.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 <= result < n
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }

 private:
  std::uint64_t state_;
};

constexpr std::string_view kWords[] = {
    "the",      "topic",  "index",  "viewer", "screen",  "window",   "link",    "history", "search",  "print",
    "copy",     "back",   "help",   "page",   "scroll",  "button",   "mouse",   "key",     "message", "board",
    "caller",   "sysop",  "file",   "area",   "door",    "modem",    "node",    "upload",  "menu",    "option",
    "select",   "press",  "and",    "of",     "to",      "a",        "in",      "is",      "for",     "with",
    "when",     "each",   "line",   "text",   "name",    "list",     "shows",   "opens",   "reads",   "writes",
    "settings", "colour", "system", "user",   "account", "password", "network", "message", "mail",    "packet",
    "archive",  "event",  "log",    "time",
};
constexpr std::size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

constexpr std::string_view kUtf8Words[] = {
    "café", "größe", "élan", "naïve", "Ελληνικά", "σύνδεσμος", "日本語", "文字", "→", "═══",
};
constexpr std::size_t kUtf8WordCount = sizeof(kUtf8Words) / sizeof(kUtf8Words[0]);

class Writer {
 public:
  explicit Writer(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) throw std::runtime_error("cannot create " + path);
    buffer_.reserve(kFlushAt + 4096);
  }
  // The file is still open here only if Close did not reach its fclose, as when an exception
  // unwinds; text left in the buffer is then dropped.
  ~Writer() {
    if (file_) std::fclose(file_);
  }
  // A line may be appended here in pieces, but must finish with EndLine. No flush happens in
  // between, so offsets into the buffer hold until then.
  std::string& Buffer() { return buffer_; }
  void Line(std::string_view text) {
    buffer_.append(text);
    EndLine();
  }
  void EndLine() {
    buffer_.append("\r\n");
    ++lines_;
    if (buffer_.size() >= kFlushAt) Flush();
  }
  void Close() {
    Flush();
    if (std::fclose(file_) != 0) {
      // fclose gives up the stream even when it fails, so the pointer is cleared before the throw
      // to keep the destructor from closing it again.
      file_ = nullptr;
      throw std::runtime_error("cannot write " + path_);
    }
    file_ = nullptr;
  }
  std::int64_t Lines() const { return lines_; }
  // Includes text still in the buffer, so the figure is already right before Close.
  std::int64_t Bytes() const { return written_ + static_cast<std::int64_t>(buffer_.size()); }

 private:
  static constexpr std::size_t kFlushAt = std::size_t{4} << 20;
  void Flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
      throw std::runtime_error("cannot write " + path_);
    written_ += static_cast<std::int64_t>(buffer_.size());
    buffer_.clear();
  }
  std::string path_;
  std::FILE* file_;
  std::string buffer_;
  std::int64_t lines_ = 0;
  std::int64_t written_ = 0;
};

class Generator {
 public:
  Generator(const HelpFileShape& shape, Writer& out) : shape_(shape), out_(out), random_(shape.seed) {
    total_ = shape.topics + static_cast<std::int64_t>(shape.extra.size());
  }

  void Run() {
    // Lines before the first marker belong to no topic.
    out_.Line("Synthetic help file for the benchmarks.");
    out_.Line("");
    for (std::int64_t k = 1; k <= total_; ++k) {
      out_.Line(".TOPIC:");
      AppendName(k);
      out_.EndLine();
      // With topics = 3 and two extras, k = 1 is Contents, 2 and 3 are numbered topics, and 4 and
      // 5 take extra[0] and extra[1].
      std::int64_t lines = k == 1               ? shape_.contentsLines
                           : k <= shape_.topics ? shape_.linesPerTopic
                                                : shape_.extra[static_cast<std::size_t>(k - shape_.topics - 1)].second;
      for (std::int64_t i = 0; i < lines; ++i) BodyLine(i);
    }
  }
  std::int64_t Topics() const { return total_; }

 private:
  // Headings and links both get their names here, so a link matches its topic's heading exactly,
  // scrambled or not.
  void AppendName(std::int64_t k) {
    std::string& b = out_.Buffer();
    if (k == 1) {
      b += "Contents";
    } else if (k <= shape_.topics) {
      AppendNumberedName(b, shape_.shuffledNames ? Scrambled(k - 1) : k - 1);
    } else {
      b += shape_.extra[static_cast<std::size_t>(k - shape_.topics - 1)].first;
    }
  }

  // A bijection of 1..topics-1: multiplying by a number prime to their count.
  std::int64_t Scrambled(std::int64_t n) const {
    // Reached only for k from 2 to topics, so count is at least 1. For count = 10, a % count is 3,
    // and n = 1, 2, 3, 4, 5 become 1, 4, 7, 10, 3.
    std::int64_t count = shape_.topics - 1;
    std::int64_t a = 7919 * 7927;
    while (std::gcd(a, count) != 1) ++a;
    // Reducing a first keeps the product below count squared; working from n - 1 and adding 1
    // keeps the result in 1..count.
    return ((n - 1) * (a % count)) % count + 1;
  }

  static void AppendNumberedName(std::string& b, std::int64_t n) {
    char digits[32];
    int len = std::snprintf(digits, sizeof digits, "Topic %06lld", static_cast<long long>(n));
    b.append(digits, static_cast<std::size_t>(len));
  }

  void AppendLink(std::string& b) {
    if (shape_.utf8) {
      b += "\u25C4";
    } else {
      b += kLinkStart;
    }
    AppendName(1 + static_cast<std::int64_t>(random_.Below(static_cast<std::uint64_t>(total_))));
    if (shape_.utf8) {
      b += "\u25BA";
    } else {
      b += kLinkEnd;
    }
  }

  // Prose of 22 to 83 characters and a word, some indented by a TAB or with a TAB between
  // columns, about a third with a link; the second line of every topic has one, so Tab always finds a link.
  void BodyLine(std::int64_t i) {
    // One draw settles the layout: different shifts of r pick blank line, indent, length, link and
    // link position.
    std::uint64_t r = random_.Next();
    if (i > 1 && (r & 15) == 0) {  // blank line
      out_.EndLine();
      return;
    }
    std::string& b = out_.Buffer();
    std::size_t start = b.size();
    if (((r >> 4) % 6) == 0) b += '\t';
    std::size_t target = 22 + ((r >> 8) % 62);
    bool link = i == 1 || ((r >> 16) % 3) == 0;
    std::size_t linkAfter = link ? (r >> 20) % 6 : SIZE_MAX;
    // The size is tested before each word, so the last one may run past the target. It counts
    // bytes, including the leading TAB and any link.
    for (std::size_t w = 0; b.size() - start < target; ++w) {
      if (w > 0) b += random_.Below(16) == 0 ? '\t' : ' ';
      if (w == linkAfter) {
        AppendLink(b);
        link = false;
      } else if (shape_.utf8 && random_.Below(8) == 0) {
        b += kUtf8Words[random_.Below(kUtf8WordCount)];
      } else {
        b += kWords[random_.Below(kWordCount)];
      }
    }
    // The line can reach its target before word number linkAfter. With target 22 and linkAfter 5,
    // "settings password account" is already 25 bytes after three words, so the link is added at
    // the end.
    if (link) {
      b += ' ';
      AppendLink(b);
    }
    b += '.';
    out_.EndLine();
  }

  const HelpFileShape& shape_;
  Writer& out_;
  Random random_;
  std::int64_t total_ = 0;
};

}  // namespace

std::string NumberedTopicName(std::int64_t k) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "Topic %06lld", static_cast<long long>(k));
  return digits;
}

GeneratedFile GenerateHelpFile(const std::string& path, const HelpFileShape& shape) {
  // Topic 1 is written as Contents whatever the shape says, so topics has to count it.
  if (shape.topics < 1) throw std::runtime_error("a help file needs at least the Contents topic");
  std::string temporary = path + ".partial";
  GeneratedFile result;
  {
    Writer out(temporary);
    Generator gen(shape, out);
    gen.Run();
    result.bytes = out.Bytes();
    result.lines = out.Lines();
    result.topics = gen.Topics();
    // Closing comes before the rename, so a failed last write throws while the final path is still
    // untouched.
    out.Close();
  }
  std::filesystem::rename(temporary, path);
  return result;
}

// The default shape with stem "help" gives "help-1000x12-c40-s1.txt"; an extra topic of 5000 lines
// puts "+5000" after "c40".
std::string ShapeFileName(const std::string& stem, const HelpFileShape& shape) {
  std::string name = stem + "-" + std::to_string(shape.topics) + "x" + std::to_string(shape.linesPerTopic) + "-c" +
                     std::to_string(shape.contentsLines);
  for (const auto& [topicName, lines] : shape.extra) {
    (void)topicName;
    name += "+" + std::to_string(lines);
  }
  if (shape.shuffledNames) name += "-shuffled";
  if (shape.utf8) name += "-utf8";
  return name + "-s" + std::to_string(shape.seed) + ".txt";
}

}  // namespace bench
