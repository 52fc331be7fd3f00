#include "helpfile/topic_text.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "helpfile/code_page.h"
#include "helpfile/format.h"
#include "helpfile/help_file_lines.h"
#include "helpfile/text_rules.h"

namespace helpfile {
namespace {

// Large enough that a pipe or a file gets few, big writes.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;

// The length of the run at the start of [p, end) of bytes that stand for themselves: printable
// ASCII, 32..126.
std::size_t PlainRun(const char* p, const char* end) {
  const char* start = p;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi8(0x1F);
  const __m128i del = _mm_set1_epi8(0x7F);
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed: bytes 128..255 are negative, so "not greater than 31" also catches them.
    __m128i odd = _mm_or_si128(_mm_cmpgt_epi8(low, v), _mm_cmpeq_epi8(v, low));
    odd = _mm_or_si128(odd, _mm_cmpeq_epi8(v, del));
    if (int mask = _mm_movemask_epi8(odd)) return static_cast<std::size_t>(p - start) + std::countr_zero(static_cast<unsigned>(mask));
  }
#endif
  for (; p < end; ++p) {
    auto b = static_cast<unsigned char>(*p);
    if (b < 32 || b > 126) break;
  }
  return static_cast<std::size_t>(p - start);
}

}  // namespace

TopicTextWriter::TopicTextWriter(TextSink& sink, const TextOptions& options) : sink_(sink), options_(options) {
  for (int b = 0; b < 256; ++b) {
    char byte = static_cast<char>(b);
    std::string& g = glyphs_[static_cast<std::size_t>(b)];
    if (options_.Charset == TextCharset::kUtf8)
      g = ToUtf8(std::string_view(&byte, 1));
    else
      g = b >= 32 && b <= 126 ? std::string(1, byte) : std::string("?");
  }
  if (options_.KeepLinkMarkers) {
    if (options_.Charset == TextCharset::kAscii) {
      glyphs_[static_cast<unsigned char>(kLinkStart)] = "<";
      glyphs_[static_cast<unsigned char>(kLinkEnd)] = ">";
    }
  } else {
    glyphs_[static_cast<unsigned char>(kLinkStart)] = "[";
    glyphs_[static_cast<unsigned char>(kLinkEnd)] = "]";
  }
  buffer_.reserve(kBufferSize);
}

void TopicTextWriter::Reserve(std::size_t n) {
  if (buffer_.size() + n > kBufferSize) Flush();
}

void TopicTextWriter::Piece(std::string_view bytes) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (p < end) {
    std::size_t run = PlainRun(p, end);
    while (run > 0) {
      // A run longer than the buffer goes in buffer-sized parts.
      Reserve(std::min(run, kBufferSize));
      std::size_t part = std::min(run, kBufferSize - buffer_.size());
      buffer_.append(p, part);
      p += part;
      run -= part;
      column_ += part;
    }
    if (p == end) break;
    const auto b = static_cast<unsigned char>(*p++);
    if (b == '\t') {
      // The TAB at 1-based column column_ + 1 runs to the next multiple of kTabStop.
      std::size_t spaces = kTabStop - (column_ + 1) % kTabStop;
      Reserve(spaces);
      buffer_.append(spaces, ' ');
      column_ += spaces;
      continue;
    }
    const std::string& g = glyphs_[b];
    Reserve(g.size());
    buffer_.append(g);
    ++column_;
  }
}

void TopicTextWriter::EndLine() {
  Reserve(1);
  buffer_.push_back('\n');
  column_ = 0;
}

void TopicTextWriter::Heading(std::string_view name) {
  if (headed_) EndLine();
  headed_ = true;
  Line(name);
  std::string rule(std::max<std::size_t>(column_, name.size()), '=');
  Line(rule);
}

bool TopicTextWriter::Flush() {
  if (!buffer_.empty() && ok_) ok_ = sink_.Write(buffer_);
  buffer_.clear();
  return ok_;
}

int CompareTopicNamesForList(std::string_view a, std::string_view b) {
  const auto& upper = UpperCp850Table();
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int ua = upper[static_cast<unsigned char>(a[i])];
    int ub = upper[static_cast<unsigned char>(b[i])];
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::vector<std::string_view> TopicNamesInOrder(const TopicIndex& index, bool sorted) {
  std::vector<std::string_view> names;
  names.reserve(index.TopicNames.size());
  for (std::size_t k = 1; k < index.TopicNames.size(); ++k) names.push_back(index.TopicNames[k]);
  if (sorted)
    std::stable_sort(names.begin(), names.end(),
                     [](std::string_view a, std::string_view b) { return CompareTopicNamesForList(a, b) < 0; });
  return names;
}

HelpFile::Status WriteTopicText(HelpFile& file, const TopicIndex& index, std::int32_t topic, TopicTextWriter& out) {
  const HelpTopicEntry& entry = index.Topics[static_cast<std::size_t>(topic)];
  std::vector<std::string> lines;
  std::int32_t maxLen = 0;
  HelpFile::Status st = file.ReadTopic(entry.FilePos, entry.LineCount, lines, maxLen);
  if (st != HelpFile::Status::kOk) return st;
  for (const std::string& line : lines) out.Line(line);
  return HelpFile::Status::kOk;
}

namespace {

// The lines of a help file as topics, the way the index scan reads them: a marker line, then the
// line that names the topic, then its body up to the next marker line.
class AllTopicsSink : public LineSink {
 public:
  explicit AllTopicsSink(TopicTextWriter& out) : out_(out) {}

  void OnPiece(const LinePiece& piece) override {
    if (!out_.Ok()) return;
    if (piece.Column == 1) StartLine();
    switch (state_) {
      case State::kMaybeMarker: MarkerPiece(piece.Text); break;
      case State::kName: name_.append(piece.Text); break;
      case State::kBody: out_.Piece(piece.Text); break;
      case State::kSkip: break;
    }
    if (piece.LineEnds) EndLine();
  }

  bool SawMarker() const { return topics_ > 0; }

 private:
  enum class State { kMaybeMarker, kName, kBody, kSkip };

  void StartLine() {
    if (afterMarker_) {
      afterMarker_ = false;
      state_ = State::kName;
      name_.clear();
      return;
    }
    // Only a line that starts as a marker does is held back until it is known.
    state_ = State::kMaybeMarker;
    held_.clear();
  }

  void MarkerPiece(std::string_view text) {
    held_.append(text);
    if (!CouldBeMarker(held_)) {
      // Ordinary text after all: it belongs to the topic open (or to none, before the first).
      state_ = topics_ > 0 ? State::kBody : State::kSkip;
      if (state_ == State::kBody) out_.Piece(held_);
      held_.clear();
    }
  }

  // `held` is a marker line so far: the marker's first bytes, or the marker and spaces.
  static bool CouldBeMarker(std::string_view held) {
    if (held.size() <= kTopicMarker.size()) return kTopicMarker.substr(0, held.size()) == held;
    return held.substr(0, kTopicMarker.size()) == kTopicMarker &&
           held.find_first_not_of(' ', kTopicMarker.size()) == std::string_view::npos;
  }

  void EndLine() {
    switch (state_) {
      case State::kMaybeMarker:
        if (IsTopicMarker(held_)) {
          afterMarker_ = true;
          state_ = State::kSkip;
          return;
        }
        // A line shorter than the marker that began as it: ordinary text.
        if (topics_ > 0) out_.Line(held_);
        return;
      case State::kName:
        ++topics_;
        out_.Heading(name_);
        state_ = State::kSkip;
        return;
      case State::kBody: out_.EndLine(); return;
      case State::kSkip: return;
    }
  }

 public:
  // The file ended right after a marker line: a topic with an empty name and no lines.
  void Finish() {
    if (afterMarker_) {
      ++topics_;
      out_.Heading("");
      afterMarker_ = false;
    }
  }

 private:
  TopicTextWriter& out_;
  State state_ = State::kSkip;
  bool afterMarker_ = false;
  std::string held_;
  std::string name_;
  std::int64_t topics_ = 0;
};

}  // namespace

HelpFile::Status WriteAllTopicsText(const std::string& path, TopicTextWriter& out, std::size_t blockSize) {
  HelpFileLines lines(blockSize);
  HelpFile::Status st = lines.Open(path);
  if (st != HelpFile::Status::kOk) return st;
  AllTopicsSink sink(out);
  st = lines.ReadLines(sink);
  if (st != HelpFile::Status::kOk) return st;
  sink.Finish();
  if (!sink.SawMarker()) return HelpFile::Status::kNoTopics;
  out.Flush();
  return HelpFile::Status::kOk;
}

}  // namespace helpfile
