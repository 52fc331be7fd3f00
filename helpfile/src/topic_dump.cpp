// SPDX-License-Identifier: MIT
#include "helpfile/topic_dump.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "charset/cp437.h"
#include "charset/unicode.h"
#include "helpfile/byte_scan.h"
#include "helpfile/format.h"
#include "helpfile/line_splitter.h"
#include "helpfile/text_rules.h"

namespace helpfile {

TopicTextWriter::TopicTextWriter(TextSink& sink, const TextOptions& options)
    : sink_(sink),
      options_(options),
      utf8File_(options.fileEncoding == charset::Encoding::kUtf8),
      buffer_(new char[kCapacity + kSlack]) {
  for (int b = 0; b < 256; ++b) {
    char byte = static_cast<char>(b);
    std::string g;
    if (options_.charset != TextCharset::kUtf8) {
      g = b >= 32 && b <= 126 ? std::string(1, byte) : std::string("?");
    } else if (utf8File_ && b < 0x80 && b != static_cast<unsigned char>(kLinkStart) &&
               b != static_cast<unsigned char>(kLinkEnd)) {
      // A UTF-8 file's controls are no glyphs: their stand-ins (bytes from 0x80 on are decoded).
      auto cp = static_cast<char32_t>(b);
      charset::cp437::AppendUtf8(g, charset::unicode::DrawnAsStandIn(cp) ? charset::unicode::StandIn(cp) : cp);
    } else {
      g = charset::cp437::ToUtf8(std::string_view(&byte, 1));
    }
    if (b == static_cast<unsigned char>(kLinkStart) || b == static_cast<unsigned char>(kLinkEnd)) {
      bool start = b == static_cast<unsigned char>(kLinkStart);
      if (!options_.keepLinkMarkers)
        g = start ? "[" : "]";
      else if (options_.charset == TextCharset::kAscii)
        g = start ? "<" : ">";
    }
    Glyph& glyph = glyphs_[static_cast<std::size_t>(b)];
    glyph.size = static_cast<std::uint8_t>(g.size());
    std::memcpy(glyph.bytes, g.data(), g.size());
  }
  markersAreBytes_ = glyphs_[static_cast<unsigned char>(kLinkStart)].size == 1 &&
                     glyphs_[static_cast<unsigned char>(kLinkEnd)].size == 1;
}

// Does not flush: text still in the buffer is lost unless Flush ran after the last write.
TopicTextWriter::~TopicTextWriter() { delete[] buffer_; }

// Checks no room itself; callers make sure of kSlack bytes first.
void TopicTextWriter::PutGlyph(unsigned char b) {
  // With a kTabStop of 8, column_ 0 gives 7 spaces and column_ 7 gives 8, so a TAB always writes
  // at least one space.
  if (b == '\t') {
    // The TAB at 1-based column column_ + 1 runs to the next multiple of kTabStop.
    std::size_t spaces = kTabStop - (column_ + 1) % kTabStop;
    std::memset(buffer_ + size_, ' ', spaces);
    size_ += spaces;
    column_ += spaces;
    return;
  }
  const Glyph& g = glyphs_[b];
  std::memcpy(buffer_ + size_, g.bytes, 4);  // the slack takes the bytes past the glyph
  size_ += g.size;
  ++column_;
}

void TopicTextWriter::PutCodePoint(char32_t cp) {
  if (cp == U'\u25C4' || cp == U'\u25BA') {
    PutGlyph(static_cast<unsigned char>(cp == U'\u25C4' ? kLinkStart : kLinkEnd));
    return;
  }
  if (charset::unicode::DrawnAsStandIn(cp)) cp = charset::unicode::StandIn(cp);
  if (options_.charset != TextCharset::kUtf8) {
    buffer_[size_++] = '?';
    ++column_;
    return;
  }
  char bytes[4];
  std::size_t n = 0;
  if (cp < 0x80) {
    bytes[n++] = static_cast<char>(cp);
  } else if (cp < 0x800) {
    bytes[n++] = static_cast<char>(0xC0 | (cp >> 6));
    bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    bytes[n++] = static_cast<char>(0xE0 | (cp >> 12));
    bytes[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    bytes[n++] = static_cast<char>(0xF0 | (cp >> 18));
    bytes[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  std::memcpy(buffer_ + size_, bytes, n);
  size_ += n;
  column_ += static_cast<std::size_t>(charset::unicode::CellWidth(cp));
}

namespace {

// A UTF-8 sequence that is valid as far as it goes and is cut short only by the piece's end.
bool CutShort(const char* p, const char* end) {
  // No UTF-8 sequence is longer than four bytes, so with four or more left a failed decode is a
  // real error. E2 82 at the end of a piece is cut short; it may yet become E2 82 AC.
  return end - p < 4 && charset::utf8::IsValid(std::string_view(p, static_cast<std::size_t>(end - p)), true);
}

}  // namespace

// Writes the character at p and returns the position after it. A character cut by the piece's end
// writes nothing: its one to three bytes wait in pending_ for FinishPending.
const char* TopicTextWriter::PutUtf8(const char* p, const char* end) {
  const charset::utf8::Decoded d =
      charset::utf8::DecodeAt(std::string_view(p, static_cast<std::size_t>(std::min<std::ptrdiff_t>(end - p, 4))), 0);
  if (!d.valid && CutShort(p, end)) {
    // The rest of the character is in the next piece (a block of the file cut it).
    pendingSize_ = static_cast<std::size_t>(end - p);
    std::memcpy(pending_, p, pendingSize_);
    return end;
  }
  PutCodePoint(d.valid ? d.cp : charset::utf8::kReplacement);
  return p + d.length;
}

// Joins the held bytes with the start of the new piece and returns where reading goes on in that
// piece. Needs at least one held byte and a piece that is not empty.
const char* TopicTextWriter::FinishPending(const char* p, const char* end) {
  char joined[4];
  std::memcpy(joined, pending_, pendingSize_);
  const auto taken = std::min<std::size_t>(4 - pendingSize_, static_cast<std::size_t>(end - p));
  std::memcpy(joined + pendingSize_, p, taken);
  const std::size_t size = pendingSize_ + taken;
  Reserve(kSlack);
  const charset::utf8::Decoded d = charset::utf8::DecodeAt(std::string_view(joined, size), 0);
  if (d.valid) {
    // The part of the character that came from this piece: with E2 82 held and AC next, the length
    // is 3 and one byte is skipped. It must be computed before pendingSize_ is cleared.
    const std::size_t from = d.length - pendingSize_;
    pendingSize_ = 0;
    PutCodePoint(d.cp);
    return p + from;
  }
  if (p + taken == end && CutShort(joined, joined + size)) {  // still cut: a piece of one byte
    std::memcpy(pending_, joined, size);
    pendingSize_ = size;
    return end;
  }
  // The held bytes cannot be completed. They become replacement characters, and the new piece is
  // read from its first byte, none of it consumed.
  DropPending();
  return p;
}

void TopicTextWriter::DropPending() {
  Reserve(kSlack);
  // One replacement character for each held byte, at most three.
  for (; pendingSize_ > 0; --pendingSize_) PutCodePoint(charset::utf8::kReplacement);
}

std::size_t TopicTextWriter::Columns(std::string_view name) const {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < name.size();) {
    const charset::utf8::Decoded d = charset::utf8::DecodeAt(name, i);
    char32_t cp = d.valid ? d.cp : charset::utf8::kReplacement;
    if (charset::unicode::DrawnAsStandIn(cp)) cp = charset::unicode::StandIn(cp);
    columns += options_.charset == TextCharset::kUtf8 ? static_cast<std::size_t>(charset::unicode::CellWidth(cp)) : 1;
    i += d.length;
  }
  return columns;
}

void TopicTextWriter::Piece(std::string_view bytes) {
  const char* p = bytes.data();
  // An incomplete character at the end of the bytes stays pending, so a line may arrive in several
  // pieces; the next piece or EndLine settles it.
  const char* end = p + bytes.size();
  // Lines come without their line ends; a CR, LF or byte 26 inside one is shown as its glyph.
  while ((p = RunToLineEnd(p, end)) < end) {
    Reserve(kSlack);
    PutGlyph(static_cast<unsigned char>(*p++));
  }
}

// At a line end of a body line: where the next body line begins when the text goes straight on
// into it (an ordinary line, all of its line end in the block), else nullptr.
const char* TopicTextWriter::NextBodyLine(const char* p, const char* end) {
  const char* next = p + 1;
  if (*p == kCarriageReturn) {
    if (next == end) return nullptr;  // an LF may begin the next block
    if (*next == kLineFeed) ++next;
  }
  // A line starting with a dot or byte 26 may be no body text, and one whose first byte is not in
  // the block cannot be judged, so both are left to the caller.
  if (next == end || *next == '.' || *next == kEndOfFile) return nullptr;
  return next;
}

// Picks the template instance once per call, which keeps the encoding test out of the inner loop.
// Returns end, or the CR, LF or byte 26 that stopped the run, which is not written.
const char* TopicTextWriter::RunToLineEnd(const char* p, const char* end, bool throughBodyLines) {
  return utf8File_ ? RunIn<true>(p, end, throughBodyLines) : RunIn<false>(p, end, throughBodyLines);
}

template <bool kUtf8File>
const char* TopicTextWriter::RunIn(const char* p, const char* end, bool throughBodyLines) {
  if (kUtf8File && pendingSize_ > 0 && p < end) p = FinishPending(p, end);
  // Printable ASCII (and the link markers, when they become one byte) go straight through; a run
  // stops at the first other byte, which takes the slow way.
  const scan::PrintableCopier copy =
      markersAreBytes_ ? scan::PrintableCopier(glyphs_[static_cast<unsigned char>(kLinkStart)].bytes[0],
                                               glyphs_[static_cast<unsigned char>(kLinkEnd)].bytes[0])
                       : scan::PrintableCopier();
  while (p < end) {
    if (size_ + kSlack >= kCapacity) Flush();
    // Up to the buffer's end less its slack, which takes what the copy writes past its run.
    const std::size_t room = std::min(static_cast<std::size_t>(end - p), kCapacity - kSlack - size_);
    const std::size_t n = copy(p, room, buffer_ + size_);
    size_ += n;
    column_ += n;
    p += n;
    if (n == room) continue;
    if (*p == kCarriageReturn || *p == kLineFeed || *p == kEndOfFile) {
      const char* next = throughBodyLines && *p != kEndOfFile ? NextBodyLine(p, end) : nullptr;
      if (next == nullptr) return p;
      buffer_[size_++] = '\n';
      column_ = 0;
      p = next;
      continue;
    }
    p = PutNext<kUtf8File>(p, end);
  }
  return p;
}

void TopicTextWriter::EndLine() {
  // A character cannot continue across a line end, so its held bytes are written out while still
  // on their own line.
  if (pendingSize_ > 0) [[unlikely]]
    DropPending();
  Reserve(1);
  buffer_[size_++] = '\n';
  column_ = 0;
}

void TopicTextWriter::Heading(std::string_view name) {
  // Ends one more line before each heading but the first, which leaves a blank line when the
  // previous text ended its own.
  if (headed_) EndLine();
  headed_ = true;
  Line(name);
  std::size_t width = utf8File_ ? Columns(name) : name.size();
  // Room for the underline and its line end together. An underline too long for the buffer goes
  // through Line instead, which can flush on the way.
  Reserve(width + 1);
  if (width + 1 > kCapacity) {
    Line(std::string(width, '='));
    return;
  }
  std::memset(buffer_ + size_, '=', width);
  size_ += width;
  EndLine();
}

// Takes text already in output form and skips the glyph table. Text that does not fit goes
// straight to the sink, but only after Flush, so that the order of the output is kept.
void TopicTextWriter::Converted(std::string_view text) {
  if (text.size() < kCapacity - size_) {
    std::memcpy(buffer_ + size_, text.data(), text.size());
    size_ += text.size();
  } else if (Flush() && !text.empty()) {
    ok_ = sink_.Write(text);
  }
  if (!text.empty() && text.back() == '\n') column_ = 0;
}

bool TopicTextWriter::Flush() {
  if (size_ > 0 && ok_) ok_ = sink_.Write(std::string_view(buffer_, size_));
  // Emptied even after a failed write: ok_ stays false, later text is dropped, and the buffer
  // cannot overrun.
  size_ = 0;
  return ok_;
}

std::vector<std::string_view> TopicNamesInOrder(const TopicIndex& index, bool sorted) {
  std::vector<std::string_view> names;
  names.reserve(index.TopicNames.size());
  if (!sorted) {
    for (std::size_t k = 1; k < index.TopicNames.size(); ++k) names.push_back(index.TopicNames[k]);
    return names;
  }
  const std::span<const std::uint32_t> order = index.SortedOrder();
  if (order.empty() && index.TopicNames.size() > 1) throw std::bad_alloc();
  for (const std::uint32_t k : order) names.push_back(index.TopicNames[k]);
  return names;
}

HelpFile::Status WriteTopicText(HelpFile& file, const TopicIndex& index, std::int32_t topic, TopicTextWriter& out) {
  const HelpTopicEntry& entry = index.Topics[static_cast<std::size_t>(topic)];
  // A UTF-8 file's TABs count cells, which the writer knows: its lines go to it as they are.
  if (index.encoding == charset::Encoding::kUtf8)
    return file.ReadRawLines(entry.FilePos, entry.LineCount, [&out](std::string_view line) { out.Line(line); });
  std::vector<std::string> lines;
  std::int32_t maxLen = 0;
  HelpFile::Status st = file.ReadTopic(entry.FilePos, entry.LineCount, lines, maxLen);
  if (st != HelpFile::Status::kOk) return st;
  for (const std::string& line : lines) out.Line(line);
  return HelpFile::Status::kOk;
}

}  // namespace helpfile
