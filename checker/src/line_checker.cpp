// SPDX-License-Identifier: MIT
#include "line_checker.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string_view>

#include "charset/cp437.h"
#include "charset/unicode.h"
#include "checker/near_names.h"
#include "helpfile/format.h"
#include "helpfile/help_file.h"
#include "helpfile/help_file_lines.h"
#include "helpfile/mapped_array.h"
#include "helpfile/text_rules.h"
#include "helpfile/topic_index.h"
#include "line_shape.h"
#include "link_scanner.h"
#include "message_text.h"
#include "platform/read_only_file.h"
#include "utf8_line.h"

namespace checker {
namespace {

using helpfile::HelpFile;
using helpfile::kLinkStart;

// The start of a line kept to tell marker lines and their look-alikes: room for some indent.
constexpr std::size_t kHead = 256;
constexpr std::string_view kMarker = helpfile::kTopicMarker;

// How a topic is named in a message.
std::string Topic(std::string_view name, charset::Encoding encoding) {
  return name.empty() ? "the topic with an empty name" : "topic " + Quote(name, encoding);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

const char* BlankName(char c) { return c == '\t' ? "TAB" : "space"; }

// A file in another encoding shows in its first bytes: they are looked at that far.
constexpr std::int64_t kEncodingSniff = std::int64_t{64} * 1024;

// The length of the valid UTF-8 sequence of two to four bytes at `s[i]`, or 0.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
  const charset::utf8::Decoded d = charset::utf8::DecodeAt(s, i);
  return d.valid && d.length >= 2 ? d.length : 0;
}

// Calls sequence(i, n) for the valid UTF-8 sequence of n >= 2 bytes at each byte `i` of `t` above
// 127 that starts one; false, at once, for the first that starts none.
template <typename Sequence>
bool EachSequence(std::string_view t, const Sequence& sequence) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (static_cast<unsigned char>(t[i]) < 0x80) continue;
    const std::size_t n = Utf8SequenceAt(t, i);
    if (n == 0) return false;
    sequence(i, n);
    i += n - 1;
  }
  return true;
}

std::string Hex(unsigned char byte) {
  const char* digits = "0123456789ABCDEF";
  return std::string{"0x"} + digits[byte >> 4] + digits[byte & 15];
}

const char* ControlName(unsigned char byte) {
  static const char* const kNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
                                         "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                         "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  return byte < 32 ? kNames[byte] : "";
}

// The lines of one part of the file.
class LineChecker final : public helpfile::LineSink, public LinkEvents, public ControlByteEvents {
  enum class Kind { kPreamble, kName, kBody };

 public:
  LineChecker(const FileContext& context, const PartPlan& plan, PartResult& result, const PartOutlet* outlet)
      : topics_(context.index->Topics),
        index_(*context.index),
        near_(*context.near),
        options_(*context.options),
        plan_(plan),
        result_(result),
        topicCount_(context.topicCount),
        contents_(context.contents),
        topicLine_(*context.topicLine),
        flags_(*context.flags),
        links_(context.longestName + 1, kShownName),
        shape_(context.options->pageWidth, Wanted(FindingKind::kControlByte),
               context.encoding == charset::Encoding::kUtf8),
        encoding_(context.encoding),
        utf8_(context.encoding == charset::Encoding::kUtf8),
        hintCp437_(context.hintCp437 && plan.topic == 0),
        utf8Text_(*context.file),
        sink_(context.sink),
        outlet_(outlet) {
    checkShape_ = Wanted(FindingKind::kControlByte) || Wanted(FindingKind::kWideLine);
    sniffing_ = plan.topic == 0 && !utf8_ && Wanted(FindingKind::kEncoding);
    tailSniffing_ = !utf8_ && Wanted(FindingKind::kEncoding);
    topic_ = plan.topic;
    pending_.reserve(helpfile::TopicIndex::kFindBatch);
    resolving_.reserve(helpfile::TopicIndex::kFindBatch);
  }

  void OnPiece(const helpfile::LinePiece& raw) override {
    if (utf8_) {
      Piece(utf8Text_.Fold(raw), raw);
      return;
    }
    Piece(raw, raw);
  }

  // `piece`: as the checks read it (folded in a UTF-8 file); `raw`: as the file holds it.
  void Piece(const helpfile::LinePiece& piece, const helpfile::LinePiece& raw) {
    // (A folded piece may begin a line a second time: the one before held only a cut character.)
    if (raw.column == 1) StartLine(piece);
    if (utf8_ && (Wanted(FindingKind::kInvalidUtf8) || hintCp437_)) InvalidSequences(piece);
    // The shape reads every byte first and tells which other readers the piece concerns; it
    // only counts, so the findings come in the same order. (A piece it does not read concerns
    // them all.)
    LineShape::Seen seen;
    if (checkShape_ && kind_ != Kind::kPreamble) seen = shape_.Feed(piece.text, piece.column, *this);
    if (tailSniffing_ && seen.high && raw.offset >= kEncodingSniff) TailSniff(raw);
    if (watch_) Watch(piece);
    if (kind_ == Kind::kBody && (seen.markers || !links_.Idle())) links_.Feed(piece.text, piece.column, *this);
    if (sniffing_) Sniff(piece);
    NoteEnd(raw, piece.line);
    if (piece.lineEnds) EndLine();
  }

  // Where the lines read so far end, after the piece `raw` of line `line`.
  void NoteEnd(const helpfile::LinePiece& raw, std::int64_t line) {
    if (!raw.text.empty()) {
      endOffset_ = raw.offset + static_cast<std::int64_t>(raw.text.size());
      endColumn_ = utf8_ ? utf8Text_.Characters() + 1 : raw.column + static_cast<std::int64_t>(raw.text.size());
      endLine_ = line;
    } else if (line != endLine_) {
      endColumn_ = 1;
      endLine_ = line;
    }
  }

  void OnControlByte(std::int64_t column, unsigned char byte) override {
    if (controlCount_++ == 0) {
      controlColumn_ = column;
      controlByte_ = byte;
    }
  }

  // After the last line of the part: the last part closes the topic that is open; every part
  // checks that it ended where the next one begins.
  void Finish() {
    if (sniffing_) SniffEnd();
    Resolve();
    result_.endOffset = endOffset_;
    result_.endLine = endLine_;
    result_.endColumn = endColumn_;
    if (plan_.end >= 0) {
      if (topic_ != plan_.nextTopic || nextIsName_ || line_ + 1 != plan_.nextLine) changed_ = true;
    } else {
      if (nextIsName_ && topic_ <= topicCount_) {
        // A marker on the last line: its topic has no name line and no lines.
        flags_[topic_] |= kNotListed | kNoLinesKnown;
        if (topic_ == 1 && contents_ == 0) NoContents(topicLine_[topic_], "");
        Warning(FindingKind::kLastLineMarker, topicLine_[topic_], 1,
                "the marker on the last line of the file starts a topic with no name and no lines");
      }
      EndTopic();
      if (topic_ != topicCount_) changed_ = true;
    }
    if (plan_.topic == 0 && topicCount_ > 0 && preambleLines_ != topics_.LineCountOf(0)) changed_ = true;
    result_.changed = changed_;
  }

  // The links of a body line. They are looked up a batch at a time (TopicIndex::FindMany); until
  // then they wait in pending_, in file order, and every other finding first settles them.
  void OnLink(std::int64_t column, std::string_view text, std::size_t length) override {
    ++result_.links;
    column = Col(line_, column);
    if (text.size() < length) {
      // Longer than any name: only its start was kept.
      Resolve();
      BrokenLink(line_, column, text, true);
      return;
    }
    pending_.push_back({line_, column, topic_, pendingText_.size(), text.size()});
    pendingText_.append(text);
    if (pending_.size() == helpfile::TopicIndex::kFindBatch) Resolve();
  }

  void OnEmptyLink(std::int64_t column) override {
    ++result_.links;
    Error(FindingKind::kEmptyLink, line_, column, "empty link: no topic name between \x11 and \x10");
  }

  void OnUnclosed(std::int64_t column) override {
    Error(FindingKind::kUnclosedLink, line_, column,
          "\x11 without a \x10 after it on its line: Tab stops here with \"No topic end marker found.\"");
  }

  void OnStrayEnd(std::int64_t column) override {
    Warning(FindingKind::kStrayEnd, line_, column,
            "\x10 without a \x11 before it on its line: it shows as a plain triangle");
  }

 private:
  struct PendingLink {
    std::int64_t line;
    std::int64_t column;
    std::int64_t topic;
    std::size_t textAt;  // in pendingText_
    std::size_t textLength;
  };

  void Resolve() {
    if (pending_.empty()) return;
    pending_.swap(resolving_);
    pendingText_.swap(resolvingText_);
    std::string_view texts[helpfile::TopicIndex::kFindBatch];
    std::int32_t found[helpfile::TopicIndex::kFindBatch];
    const std::size_t count = resolving_.size();
    for (std::size_t i = 0; i < count; ++i) {
      texts[i] = std::string_view(resolvingText_).substr(resolving_[i].textAt, resolving_[i].textLength);
    }
    index_.FindMany(texts, count, found);
    for (std::size_t i = 0; i < count; ++i) {
      const PendingLink& link = resolving_[i];
      if (found[i] != 0) {
        Record(link.topic, found[i]);
      } else {
        BrokenLink(link.line, link.column, texts[i], false);
      }
    }
    resolving_.clear();
    resolvingText_.clear();
  }

  // Topic `from` links to topic `to`.
  void Record(std::int64_t from, std::int32_t to) {
    if (from > topicCount_) return;
    result_.targets.emplace_back(static_cast<std::int32_t>(from), to);
  }

  // `cut`: only the start of the text was kept.
  void BrokenLink(std::int64_t line, std::int64_t column, std::string_view text, bool cut) {
    if (Untold(Severity::kError)) return;
    std::string message = "link to " + Quote(text, encoding_, cut) + ", which is not a topic of this file";
    std::string_view trimmed = TrimBlanks(text);
    bool spaced = false;
    if (!cut && trimmed.size() != text.size() && !trimmed.empty()) {
      if (std::int32_t near = index_.Find(trimmed)) {
        message += " (there is a topic " + Quote(Name(near), encoding_) + ": spaces count in links)";
        spaced = true;
      }
    }
    std::vector<std::string> near;
    if (!cut && !spaced) {
      near = near_.Of(text);
      if (!near.empty()) {
        message += " (did you mean ";
        for (std::size_t i = 0; i < near.size(); ++i) {
          if (i > 0) message += i + 1 == near.size() ? " or " : ", ";
          message += Quote(near[i], encoding_);
        }
        message += "?)";
      }
    }
    if (text.find(kLinkStart) != std::string_view::npos) {
      message += " (its text holds a \x11: is a \x10 missing before it?)";
    }
    Emit(FindingKind::kBrokenLink, line, column, Severity::kError, std::move(message), std::move(near));
  }

  void StartLine(const helpfile::LinePiece& piece) {
    line_ = piece.line;
    kind_ = nextIsName_ ? Kind::kName : topic_ == 0 ? Kind::kPreamble : Kind::kBody;
    nextIsName_ = false;
    head_.clear();
    restNonSpace_ = 0;
    shape_.StartLine();
    controlCount_ = 0;
    sawNonBlank_ = false;
    // Only a line that begins with '.', a space or a TAB can be a marker or look like one.
    char first = piece.text.empty() ? '\0' : piece.text.front();
    watch_ = kind_ != Kind::kName && (first == '.' || IsBlank(first));
  }

  // Keeps the start of the line, and where the first non-space after it is.
  void Watch(const helpfile::LinePiece& piece) {
    std::string_view t = piece.text;
    if (!sawNonBlank_) {
      // Most indented lines are plain text: settle that before copying anything.
      std::size_t i = 0;
      while (i < t.size() && IsBlank(t[i])) ++i;
      if (i < t.size()) {
        if (t[i] != '.') {
          watch_ = false;
          return;
        }
        sawNonBlank_ = true;
      }
    }
    if (head_.size() < kHead) {
      std::size_t take = std::min(kHead - head_.size(), t.size());
      head_.append(t.data(), take);
      t.remove_prefix(take);
    }
    if (restNonSpace_ == 0 && !t.empty()) {
      std::size_t j = t.find_first_not_of(' ');
      if (j != std::string_view::npos)
        restNonSpace_ = piece.column + (t.data() - piece.text.data()) + static_cast<std::int64_t>(j);
    }
  }

  void EndLine() {
    if (!invalid_.empty() || invalidMore_ > 0) TellInvalid();
    if (controlCount_ > 0 && !Untold(Severity::kWarning)) ControlBytes();
    if (kind_ == Kind::kName) {
      NameLine();
      return;
    }
    if (watch_ && restNonSpace_ == 0 && helpfile::IsTopicMarker(head_)) {
      StartTopic();
      return;
    }
    if (kind_ == Kind::kBody) {
      EndBodyLine();
    } else {
      ++preambleLines_;
    }
    if (watch_) LookAlike();
  }

  // The end of a body line: the links it left open, and whether it is wide.
  void EndBodyLine() {
    links_.EndLine(*this);
    ++bodyLines_;
    if (shape_.WideAt() != 0 && Wanted(FindingKind::kWideLine) && !Untold(Severity::kWarning)) {
      Warning(FindingKind::kWideLine, line_, shape_.WideAt(),
              "line is " + std::to_string(shape_.Width()) + " columns wide, wider than the page's " +
                  std::to_string(options_.pageWidth) + ": the rest is seen only by scrolling right");
    }
  }

  void StartTopic() {
    EndTopic();
    ++topic_;
    bodyLines_ = 0;
    nextIsName_ = true;
    if (topic_ > topicCount_) {
      // More topics than the index has: the file grew since. Keep counting, record nothing.
      changed_ = true;
      return;
    }
    if (plan_.ownsTopicLines) {
      topicLine_[topic_] = line_;
    } else if (topicLine_[topic_] != line_) {
      changed_ = true;
    }
  }

  void EndTopic() {
    if (topic_ == 0 || topic_ > topicCount_) return;
    std::int64_t indexed = topics_.LineCountOf(static_cast<std::size_t>(topic_));
    if (std::min<std::int64_t>(bodyLines_, std::numeric_limits<std::int32_t>::max()) != indexed) changed_ = true;
    if (bodyLines_ == 0 && !(flags_[topic_] & kNoLinesKnown)) {
      Warning(FindingKind::kEmptyTopic, topicLine_[topic_] + 1, 1,
              Topic(Name(topic_), encoding_) + " has no lines: its page is empty");
    }
  }

  std::string_view Name(std::int64_t k) const { return index_.TopicNames[static_cast<std::size_t>(k)]; }

  void NoContents(std::int64_t line, std::string_view firstName) {
    Error(FindingKind::kNoContents, line, 1,
          "no topic is named Contents: the viewers start with the first topic, " + Quote(firstName, encoding_) +
              ", instead");
  }

  void NameLine() {
    if (topic_ > topicCount_) return;
    std::string_view name = Name(topic_);
    if (topic_ == 1 && contents_ == 0) NoContents(line_, name);
    if (name.empty()) {
      flags_[topic_] |= kNotListed;
      Warning(FindingKind::kEmptyName, line_, 1, "topic with an empty name: no link can show it");
      return;
    }
    // A second topic of a name: links find the first.
    if ((flags_[topic_] & kRepeated) != 0) {
      const std::int32_t first = index_.Find(name);
      flags_[topic_] |= kNotListed;
      Warning(FindingKind::kDuplicateName, line_, 1,
              "a second topic named " + Quote(name, encoding_) +
                  ": links and the Search list always show the first one, on line " +
                  std::to_string(topicLine_[static_cast<std::size_t>(first)] + 1));
    }
    if (utf8_) {
      LongUtf8Name(name);
    } else if (name.size() > kCaptionNameRoom) {
      Warning(FindingKind::kLongName, line_, static_cast<std::int64_t>(kCaptionNameRoom) + 1,
              "topic name " + Quote(name, encoding_) + " is " + std::to_string(name.size()) +
                  " characters long: the window's caption shows only its first " + std::to_string(kCaptionNameRoom));
    }
    const bool leading = IsBlank(name.front());
    const bool trailing = IsBlank(name.back());
    if (!leading && !trailing) return;
    const bool blank = TrimBlanks(name).empty();
    std::string how = blank ? " is nothing but blanks" : "";
    if (!blank && leading) how = std::string(" begins with a ") + BlankName(name.front()) + (trailing ? " and" : "");
    if (!blank && trailing) how += std::string(" ends with a ") + BlankName(name.back());
    const auto column = leading ? 1 : static_cast<std::int64_t>(name.find_last_not_of(" \t")) + 2;
    Warning(FindingKind::kNameBlanks, line_, column,
            "topic name " + Quote(name, encoding_) + how + ": links must repeat " +
                (leading && trailing ? "them" : "it") + " exactly");
  }

  // A line that is text but reads like a marker: indented, in other letter case, or with text after it.
  void LookAlike() {
    std::size_t i = head_.find_first_not_of(" \t");
    if (i == std::string::npos || head_.size() - i < kMarker.size()) return;
    std::string_view word = std::string_view(head_).substr(i, kMarker.size());
    for (std::size_t j = 0; j < kMarker.size(); ++j) {
      char c = word[j];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != kMarker[j]) return;
    }
    std::int64_t column = 0;
    std::string why;
    auto reason = [&](std::int64_t at, const char* text) {
      if (column == 0) column = at;
      if (!why.empty()) why += "; ";
      why += text;
    };
    if (i > 0) reason(1, "a marker starts in column 1");
    if (word != kMarker) reason(static_cast<std::int64_t>(i) + 1, "a marker is written .TOPIC: in capitals");
    std::size_t after = head_.find_first_not_of(' ', i + kMarker.size());
    std::int64_t textAt = after != std::string::npos ? static_cast<std::int64_t>(after) + 1 : restNonSpace_;
    if (textAt != 0) reason(textAt, "only spaces may follow .TOPIC: (the name goes on the next line)");
    Warning(FindingKind::kMarkerLookAlike, line_, column, "line looks like a topic marker but is text: " + why);
  }

  void Error(FindingKind what, std::int64_t line, std::int64_t column, std::string message) {
    Emit(what, line, Col(line, column), Severity::kError, std::move(message));
  }
  void Warning(FindingKind what, std::int64_t line, std::int64_t column, std::string message) {
    if (!Wanted(what)) return;
    Emit(what, line, Col(line, column), Severity::kWarning, std::move(message));
  }
  // A byte column of the line being read, in characters of a UTF-8 file.
  std::int64_t Col(std::int64_t line, std::int64_t column) {
    return utf8_ && line == line_ && column > 1 ? utf8Text_.CharColumn(column) : column;
  }
  // Past the findings told: counts one of `kind`, and true. The findings many of a file can
  // have ask this before they make their message.
  bool Untold(Severity kind) {
    if (options_.maxTold == 0 || static_cast<std::int64_t>(result_.ToldCount()) < options_.maxTold) return false;
    ++(kind == Severity::kError ? result_.untoldErrors : result_.untoldWarnings);
    return true;
  }

  void Emit(FindingKind what, std::int64_t line, std::int64_t column, Severity kind, std::string message,
            std::vector<std::string> suggestions = {}) {
    Resolve();
    if (Untold(kind)) return;
    if (utf8_) message = Utf8Message(message);
    Finding f{line, column, kind, std::move(message), what, std::move(suggestions), utf8_};
    if (sink_ != nullptr) {
      sink_->Format(f, result_.text);
      result_.textFindings.push_back({result_.text.size(), kind});
    } else {
      result_.told.push_back(std::move(f));
    }
    const std::size_t held = result_.told.size() + result_.textFindings.size();
    if (outlet_ != nullptr && held >= kPartFindingsHeld) {
      (*outlet_)(result_);
      result_.handedOn += held;
      result_.told.clear();
      result_.text.clear();
      result_.textFindings.clear();
    }
  }

  bool Wanted(FindingKind what) const { return (options_.disabled & KindBit(what)) == 0; }

  // The control bytes of the line, told once for the line.
  void ControlBytes() {
    // A code page 437 file shows the byte's glyph; a UTF-8 file, the stand-in of a control.
    std::string shown(1, static_cast<char>(controlByte_));
    if (utf8_) {
      shown.clear();
      charset::cp437::AppendUtf8(shown, charset::unicode::StandIn(static_cast<char32_t>(controlByte_)));
    }
    std::string message = "control byte " + Hex(controlByte_) + " (" + ControlName(controlByte_) +
                          ") in the text: the viewers show it as '" + shown + "', a terminal may act on it";
    if (controlCount_ > 1) message += " (" + std::to_string(controlCount_ - 1) + " more on this line)";
    Warning(FindingKind::kControlByte, line_, controlColumn_, std::move(message));
  }

  // The invalid sequences of a UTF-8 line, kept until its end so that they are told in the same
  // place among the line's findings however its bytes come in pieces; of very many only the
  // first are kept, the rest counted.
  void InvalidSequences(const helpfile::LinePiece& piece) {
    std::string_view t = piece.text;
    for (std::size_t i = 0; i < t.size();) {
      if (static_cast<unsigned char>(t[i]) < 0x80) {
        ++i;
        continue;
      }
      charset::utf8::Decoded d = charset::utf8::DecodeAt(t, i);
      if (!d.valid) {
        if (invalid_.size() < kKeptInvalid) {
          std::int64_t column = utf8Text_.CharColumn(piece.column + static_cast<std::int64_t>(i));
          invalid_.push_back({column, static_cast<unsigned char>(t[i])});
        } else {
          ++invalidMore_;
        }
      }
      i += d.length;
    }
  }

  // The line's invalid sequences, each a warning; the first, in a file the user said is UTF-8
  // but whose start is not, after the hint that it is code page 437.
  void TellInvalid() {
    for (std::size_t k = 0; k < invalid_.size(); ++k) {
      const Invalid& bad = invalid_[k];
      if (hintCp437_) {
        hintCp437_ = false;
        if (Wanted(FindingKind::kLooksCp437)) {
          Emit(FindingKind::kLooksCp437, line_, bad.column, Severity::kWarning,
               "the file is read as UTF-8 (--encoding=utf-8), but its first 64 KiB are not UTF-8: it looks like "
               "code page 437 (convert it: iconv -f CP437 -t UTF-8)");
        }
      }
      if (!Wanted(FindingKind::kInvalidUtf8) || Untold(Severity::kWarning)) continue;
      std::string message = "invalid UTF-8: byte " + Hex(bad.byte) +
                            " is no part of a character: the viewers show it as U+FFFD (\xEF\xBF\xBD)";
      if (k + 1 == invalid_.size() && invalidMore_ > 0) {
        message += " (" + std::to_string(invalidMore_) + " more on this line)";
      }
      Emit(FindingKind::kInvalidUtf8, line_, bad.column, Severity::kWarning, std::move(message));
    }
    invalid_.clear();
    invalidMore_ = 0;
  }

  // A name of a UTF-8 file is as wide as the cells of its characters.
  void LongUtf8Name(std::string_view name) {
    std::int64_t cells = 0;
    std::int64_t chars = 0;
    std::int64_t past = 0;  // byte column of the first character past the caption
    for (std::size_t i = 0; i < name.size();) {
      charset::utf8::Decoded d = charset::utf8::DecodeAt(name, i);
      cells += d.valid ? charset::unicode::CellWidth(d.cp) : 1;
      ++chars;
      if (past == 0 && cells > static_cast<std::int64_t>(kCaptionNameRoom)) past = static_cast<std::int64_t>(i) + 1;
      i += d.length;
    }
    if (past == 0) return;
    Warning(FindingKind::kLongName, line_, past,
            "topic name " + Quote(name, encoding_) + " is " + std::to_string(chars) + " characters (" +
                std::to_string(cells) + " columns) long: the window's caption shows only its first " +
                std::to_string(kCaptionNameRoom) + " columns");
  }

  // Past the first 64 KiB of a code page 437 file: whether every byte above 127 still is part
  // of a valid UTF-8 sequence, and how many such sequences there are.
  void TailSniff(const helpfile::LinePiece& raw) {
    std::string_view t = raw.text;
    const bool utf8 = EachSequence(t, [&](std::size_t i, std::size_t n) {
      if (result_.tailSequences++ == 0) {
        result_.tailLine = raw.line;
        result_.tailColumn = raw.column + static_cast<std::int64_t>(i);
        result_.tailBytes = std::string(t.substr(i, n));
      }
    });
    if (!utf8) {
      tailSniffing_ = false;
      result_.tailNotUtf8 = true;
    }
  }

  // The first bytes of the file: UTF-8 or UTF-16 where code page 437 is read.
  void Sniff(const helpfile::LinePiece& piece) {
    if (piece.offset >= kEncodingSniff) {
      SniffEnd();
      return;
    }
    std::string_view t = piece.text;
    if (piece.offset == 0 && t.size() >= 2 &&
        ((t[0] == '\xff' && t[1] == '\xfe') || (t[0] == '\xfe' && t[1] == '\xff'))) {
      sniffing_ = false;
      result_.headWarned = true;
      Warning(FindingKind::kEncoding, piece.line, 1,
              "the file begins with a UTF-16 byte order mark: the viewers read code page 437, one byte a character");
      return;
    }
    const bool utf8 = EachSequence(t, [&](std::size_t i, std::size_t n) {
      if (utf8Bytes_.empty()) {
        utf8Line_ = piece.line;
        utf8Column_ = piece.column + static_cast<std::int64_t>(i);
        utf8Bytes_ = t.substr(i, n);
      }
    });
    if (!utf8) {
      // A byte that is no part of UTF-8: code page 437 after all, whose box drawing often
      // pairs into a valid sequence (─┐ is C4 BF).
      sniffing_ = false;
      result_.headNotUtf8 = true;
      utf8Bytes_.clear();
    }
  }

  // After the first bytes: every byte above 127 in them was part of a valid UTF-8 sequence.
  void SniffEnd() {
    sniffing_ = false;
    if (utf8Bytes_.empty()) return;
    result_.headWarned = true;
    Warning(FindingKind::kEncoding, utf8Line_, utf8Column_,
            "the file looks like UTF-8: these bytes are one character in UTF-8, but the viewers read code page "
            "437 and show '" +
                utf8Bytes_ + "' (convert it: iconv -f UTF-8 -t CP437)");
    utf8Bytes_.clear();
  }

  const helpfile::TopicTable& topics_;
  const helpfile::TopicIndex& index_;
  const NearNames& near_;
  std::vector<PendingLink> pending_, resolving_;
  std::string pendingText_, resolvingText_;
  const CheckOptions& options_;
  const PartPlan& plan_;
  PartResult& result_;
  const std::int32_t topicCount_;
  const std::int32_t contents_;
  helpfile::MappedArray<std::int64_t>& topicLine_;  // per topic 1..N: line of its marker
  helpfile::MappedArray<std::uint8_t>& flags_;
  LinkScanner links_;
  LineShape shape_;
  bool checkShape_ = false;
  bool sniffing_ = false;
  bool tailSniffing_ = false;  // past the first 64 KiB, while every high byte is UTF-8
  const charset::Encoding encoding_;
  const bool utf8_;
  bool hintCp437_;  // the file is read as UTF-8 because the user said so, but looks like code page 437
  Utf8Line utf8Text_;
  const FindingSink* sink_;
  const PartOutlet* outlet_;
  struct Invalid {
    std::int64_t column;  // in characters
    unsigned char byte;
  };
  static constexpr std::size_t kKeptInvalid = 4096;
  std::vector<Invalid> invalid_;  // of the current line
  std::int64_t invalidMore_ = 0;
  std::string utf8Bytes_;  // the first UTF-8 sequence of the file, while all high bytes are UTF-8
  std::int64_t utf8Line_ = 0;
  std::int64_t utf8Column_ = 0;
  std::int64_t controlCount_ = 0;  // on the current line
  std::int64_t controlColumn_ = 0;
  unsigned char controlByte_ = 0;
  // Just after the last byte of the lines read: its offset, line and column.
  std::int64_t endOffset_ = 0;
  std::int64_t endLine_ = 0;
  std::int64_t endColumn_ = 1;
  std::int64_t topic_ = 0;  // the topic whose lines these are; 0 before the first marker
  std::int64_t bodyLines_ = 0;
  std::int64_t preambleLines_ = 0;
  bool nextIsName_ = false;
  bool changed_ = false;

  // The current line.
  std::int64_t line_ = 0;
  Kind kind_ = Kind::kPreamble;
  bool watch_ = false;
  bool sawNonBlank_ = false;
  std::string head_;
  std::int64_t restNonSpace_ = 0;  // column of the first non-space after the head; 0: none yet
};
}  // namespace

// A part is read in blocks that stay in a core's second-level cache while the line splitter,
// the shape and the link scanner read them after the copy (a block of 1 MiB went out to the
// shared cache between them: a tenth more time for the 700 MB bench file).
constexpr std::size_t kPartBlock = std::size_t{256} << 10;

void CheckPart(const FileContext& context, const PartPlan& plan, PartResult& result, const PartOutlet* outlet) {
  try {
    LineChecker checker(context, plan, result, outlet);
    const std::size_t block = std::min(context.options->blockSize, kPartBlock);
    switch (helpfile::ReadLinePieces(*context.file, plan.begin, plan.end, plan.line, block, checker)) {
      case helpfile::HelpFile::Status::kOk: break;
      case helpfile::HelpFile::Status::kNoMemory: result.failed = PartResult::Failure::kNoMemory; return;
      default: result.failed = PartResult::Failure::kReadError; return;
    }
    checker.Finish();
  } catch (const std::bad_alloc&) {
    result.failed = PartResult::Failure::kNoMemory;
  }
}

}  // namespace checker
