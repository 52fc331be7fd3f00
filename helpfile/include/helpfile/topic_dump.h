// SPDX-License-Identifier: MIT
#pragma once
// Topics as plain text, for pipes, scripts and exports: each byte of a code page 437 file (each
// character of a UTF-8 one) as the glyph the screen shows for it in the output's character set,
// tabs expanded as on the screen, links as [name] (or with their ◄ ► markers kept). No terminal
// is involved: the text goes to a TextSink.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charset/encoding.h"
#include "helpfile/help_file.h"
#include "helpfile/topic_index.h"

namespace helpfile {

enum class TextCharset {
  kUtf8,   // every byte as its code page 437 glyph; a UTF-8 file's characters as they are
  kAscii,  // printable ASCII as it is, every other byte (character of a UTF-8 file) '?'
};

struct TextOptions {
  TextCharset charset = TextCharset::kUtf8;
  bool keepLinkMarkers = false;  // ◄name► (<name> in ASCII) rather than [name]
  // What the help file's bytes are. In a UTF-8 file an invalid byte is U+FFFD, the characters
  // U+25C4 and U+25BA are link markers as the bytes 17 and 16 are, control characters (and the
  // others charset::unicode::DrawnAsStandIn names) are written as their stand-ins, never as
  // themselves, and a TAB counts the cells of the characters before it.
  charset::Encoding fileEncoding = charset::Encoding::kCp437;
};

// Where the text goes. Write returns false once the text cannot go on (a closed pipe).
class TextSink {
 public:
  virtual bool Write(std::string_view text) = 0;

 protected:
  ~TextSink() = default;
};

// Lines of help-file bytes as text, in one large buffer handed to the sink when it fills.
class TopicTextWriter {
 public:
  TopicTextWriter(TextSink& sink, const TextOptions& options);
  TopicTextWriter(const TopicTextWriter&) = delete;
  TopicTextWriter& operator=(const TopicTextWriter&) = delete;

  // Part of a line: the line's pieces come in order, a TAB advancing to the column after the
  // next multiple of 4 counted from the line's start.
  void Piece(std::string_view bytes);
  // Ends the line (a line end "\n").
  void EndLine();
  // A whole line.
  void Line(std::string_view bytes) {
    Piece(bytes);
    EndLine();
  }
  // A topic's heading: its name, underlined, after a blank line unless it is the first.
  void Heading(std::string_view name);
  // Hands what is buffered to the sink; false once the sink has refused text.
  bool Flush();
  bool Ok() const { return ok_; }

  // Text already converted by a writer of the same options, passed through as it is.
  void Converted(std::string_view text);
  // Whether a Heading has been written before (the next one then follows a blank line): a
  // writer that takes up the text in the middle of a file is told so.
  void SetHeadingWritten(bool written) { headed_ = written; }
  bool HeadingWritten() const { return headed_; }
  const TextOptions& Options() const { return options_; }

  ~TopicTextWriter();

  // Writes the bytes from `p` up to the first CR, LF or byte 26 (or `end`) as Piece does, and
  // returns where it stopped: the one-pass reader's way through a line's body. With
  // `throughBodyLines`, a line end followed in the block by a line that cannot be a marker line
  // (it does not begin with '.') is written as EndLine does and the text goes on into that line:
  // it stops only at a byte 26, a line end before a '.', or a line end the block cuts.
  const char* RunToLineEnd(const char* p, const char* end, bool throughBodyLines = false);

 private:
  // Room for `n` more bytes in the buffer (handing it to the sink first when it is full).
  void Reserve(std::size_t n) {
    if (size_ + n > kCapacity) Flush();
  }
  void PutGlyph(unsigned char b);
  // RunToLineEnd for a file of one encoding: the code page 437 loop knows nothing of the other.
  template <bool kUtf8File>
  const char* RunIn(const char* p, const char* end, bool throughBodyLines);
  // The glyph of the byte at p, or of a UTF-8 file's character that starts there; past it.
  template <bool kUtf8File>
  const char* PutNext(const char* p, const char* end) {
    if (kUtf8File && static_cast<unsigned char>(*p) >= 0x80) return PutUtf8(p, end);
    PutGlyph(static_cast<unsigned char>(*p));
    return p + 1;
  }
  const char* PutUtf8(const char* p, const char* end);
  // Completes a character the end of the last piece cut, with the bytes from p; past them.
  const char* FinishPending(const char* p, const char* end);
  // A character cut by a line's end: each of its bytes is invalid.
  void DropPending();
  void PutCodePoint(char32_t cp);
  // Columns a UTF-8 file's `name` takes as written.
  std::size_t Columns(std::string_view name) const;
  static const char* NextBodyLine(const char* p, const char* end);

  // A glyph's UTF-8 or ASCII bytes, 1 to 3 of them.
  struct Glyph {
    char bytes[4];
    std::uint8_t size;
  };
  // Small enough to stay in the cache beside the block being read.
  static constexpr std::size_t kCapacity = std::size_t{64} << 10;
  static constexpr std::size_t kSlack = 64;  // what one step of Piece may write past a check

  TextSink& sink_;
  TextOptions options_;
  std::array<Glyph, 256> glyphs_{};
  bool markersAreBytes_ = true;  // the link markers become one ASCII byte each
  bool utf8File_ = false;
  char pending_[4] = {};  // the first bytes of a UTF-8 character the last piece ended in
  std::size_t pendingSize_ = 0;
  char* buffer_;
  std::size_t size_ = 0;
  std::size_t column_ = 0;  // columns written on the current line
  bool headed_ = false;
  bool ok_ = true;
};

// Calls each(name) for the names of topics 1..N, in file order or (sorted) in the Search list's
// order, which is the index's SortedOrder; a name handed over lasts for its call. False, with
// nothing called, when there is no memory for that order.
template <typename Each>
bool EachTopicName(const TopicIndex& index, bool sorted, Each each) {
  const TopicNameTable& names = index.TopicNames;
  if (!sorted) {
    for (std::size_t k = 1; k < names.size(); ++k) each(names[k]);
    return true;
  }
  const std::span<const std::uint32_t> order = index.SortedOrder();
  if (order.empty() && names.size() > 1) return false;
  // In sorted order the names lie anywhere in memory: a batch of them is first copied together,
  // in a loop whose reads do not wait on one another, and handed on from there: --list --sorted
  // of 10M shuffled names takes 1.4 s instead of 2.0 (bench --only sorted).
  constexpr std::size_t kBatch = 64;
  std::array<std::string_view, kBatch> batch;
  std::string gathered;
  for (std::size_t from = 0; from < order.size(); from += kBatch) {
    const std::size_t n = std::min(kBatch, order.size() - from);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < n; ++i) {
      batch[i] = names[order[from + i]];
      bytes += batch[i].size();
    }
    gathered.resize(bytes);
    char* to = gathered.data();
    for (std::size_t i = 0; i < n; ++i) {
      std::memcpy(to, batch[i].data(), batch[i].size());
      batch[i] = std::string_view(to, batch[i].size());
      to += batch[i].size();
    }
    for (std::size_t i = 0; i < n; ++i) each(batch[i]);
  }
  return true;
}

// The names of topics 1..N of the index, in the order of EachTopicName. May throw std::bad_alloc.
std::vector<std::string_view> TopicNamesInOrder(const TopicIndex& index, bool sorted);

// Topic `topic` (1..N) of the index, read from `file`, line by line. kOk or the reading's status.
HelpFile::Status WriteTopicText(HelpFile& file, const TopicIndex& index, std::int32_t topic, TopicTextWriter& out);

// How WriteAllTopicsText reads: threads that each convert a part of the file (cut at marker
// lines) while the text of the parts before is written, in order.
struct AllTopicsPlan {
  std::size_t blockSize = std::size_t{256} << 10;  // the largest read
  std::size_t partSize = std::size_t{1} << 20;     // a part runs from its first cut marker line on
  unsigned threads = 0;                            // 0: one per usable CPU, at most kMaxDumpThreads
};
inline constexpr unsigned kMaxDumpThreads = 16;

// Every topic of the help file at `path`, in file order, each after its Heading, front to back,
// with no topic gathered whole (the lines before the first marker belong to no topic and are left
// out). The topics and lines are those the index of the same bytes has. kOk, or HelpFile's
// statuses (kNoTopics when there is no marker line; kReadError also when the file changed while
// it was read: its size or last modification after the last read is not what it was before
// the first). Tests make the blocks and parts small to put line ends and cuts everywhere.
HelpFile::Status WriteAllTopicsText(const std::string& path, TopicTextWriter& out, const AllTopicsPlan& plan = {});

}  // namespace helpfile
