// SPDX-License-Identifier: MIT
#include "helpfile/name_match.h"

#include <array>

#include "charset/cp437.h"
#include "name_folding.h"

namespace helpfile {
namespace {

// Query and names both go through here, so that equal bytes afterwards mean equal under folding.
// Code page text keeps its length, one table byte for each byte; UTF-8 text may change length, so
// positions in `out` are not positions in `text`.
void Fold(std::string_view text, charset::Encoding encoding, std::string& out) {
  out.clear();
  if (encoding == charset::Encoding::kUtf8) {
    FoldedUtf8Bytes bytes(text);
    for (std::uint8_t b = 0; bytes.Next(b);) out.push_back(static_cast<char>(b));
    return;
  }
  const auto& upper = charset::cp437::UpperCp850Table();
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(upper[static_cast<std::uint8_t>(text[i])]);
}

// A word starts after a space or an ASCII sign; the bytes of other characters are letters.
bool StartsWord(std::string_view folded, std::size_t at) {
  if (at == 0) return true;
  const auto before = static_cast<std::uint8_t>(folded[at - 1]);
  if (before >= 0x80) return false;
  // Letters of both cases are tested because UTF-8 text arrives here in small letters and code
  // page text in capitals.
  return !((before >= '0' && before <= '9') || (before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z'));
}

// Serves as the size of the per-kind array in Rank, so every matching kind must have a value below
// kNone.
constexpr std::size_t kKinds = static_cast<std::size_t>(TopicNameMatch::kNone);

// Matches each name of `walk` and puts the matching ones into `r`.
template <typename Walk>
TopicNameRanking Rank(const TopicNameQuery& query, std::size_t expected, Walk walk) {
  TopicNameRanking r;
  std::vector<std::uint8_t> kinds;
  r.matched.reserve(expected);
  kinds.reserve(expected);
  walk([&](std::uint32_t topic, std::string_view name) {
    const TopicNameMatch m = query.Match(name);
    if (m == TopicNameMatch::kNone) return;
    r.matched.push_back(topic);
    kinds.push_back(static_cast<std::uint8_t>(m));
  });
  // Each kind's topics after those of the better kinds, in the order they came.
  std::array<std::size_t, kKinds> at{};
  // Counts, for each kind, the topics of better kinds, which is where its own first topic goes.
  // Topics 7, 9, 12 of kinds 2, 0, 2 give at[0] = 0 and at[2] = 1, so ranked becomes 9, 7, 12.
  for (std::uint8_t k : kinds)
    for (std::size_t worse = k + 1; worse < kKinds; ++worse) ++at[worse];
  r.ranked.resize(r.matched.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) r.ranked[at[kinds[i]]++] = r.matched[i];
  return r;
}

}  // namespace

TopicNameQuery::TopicNameQuery(std::string_view query, charset::Encoding encoding) : encoding_(encoding) {
  Fold(query, encoding, folded_);
  for (std::size_t i = 0; i < folded_.size();) {
    charStarts_.push_back(static_cast<std::uint32_t>(i));
    // At least one byte is stepped over, so the loop ends whatever length the decoder reports.
    i +=
        encoding == charset::Encoding::kUtf8 ? std::max<std::size_t>(1, charset::utf8::DecodeAt(folded_, i).length) : 1;
  }
}

// Tries the kinds from best to worst and returns the first that holds. Although const, it
// overwrites name_, so one query object must not match in two threads at once.
TopicNameMatch TopicNameQuery::Match(std::string_view name) const {
  if (folded_.empty()) return TopicNameMatch::kPrefix;
  Fold(name, encoding_, name_);
  const std::string_view f = name_;
  if (f.size() >= folded_.size() && f.compare(0, folded_.size(), folded_) == 0)
    return f.size() == folded_.size() ? TopicNameMatch::kExact : TopicNameMatch::kPrefix;
  bool held = false;
  // Position 0 was ruled out above. A hit inside a word is only remembered, as a later one may
  // start a word: "at" in "cat at" hits at 1, then at 4.
  for (std::size_t at = f.find(folded_, 1); at != std::string_view::npos; at = f.find(folded_, at + 1)) {
    if (StartsWord(f, at)) return TopicNameMatch::kWordStart;
    held = true;
  }
  if (held) return TopicNameMatch::kSubstring;
  // Whole characters in order, in one pass over the name (the bench's picker row reads a million
  // names so); UTF-8 finds a character's bytes only where a character starts.
  std::size_t c = 0, begin = 0, end = CharEnd(0);
  for (std::size_t at = 0; at < f.size();) {
    if (f[at] != folded_[begin] || f.compare(at, end - begin, folded_, begin, end - begin) != 0) {
      ++at;
      continue;
    }
    // Taking the earliest place for each character is enough, since it leaves the most name for
    // the rest: "hlp" takes 0, 2 and 3 of "help".
    at += end - begin;
    if (++c == charStarts_.size()) return TopicNameMatch::kSubsequence;
    begin = end;
    end = CharEnd(c);
  }
  return TopicNameMatch::kNone;
}

std::size_t TopicNameQuery::CharEnd(std::size_t c) const {
  return c + 1 < charStarts_.size() ? charStarts_[c + 1] : folded_.size();
}

// A name matching the longer query also matches the one it extends, so a narrower search need only
// read the earlier matches.
bool TopicNameQuery::Extends(const TopicNameQuery& query) const {
  return encoding_ == query.encoding_ && folded_.starts_with(query.folded_);
}

TopicNameRanking RankTopicNames(const TopicNameTable& names, const TopicNameQuery& query) {
  const std::size_t n = names.size();
  // Topic 0 is left out, hence n - 1, guarded against wrapping when the table is empty.
  return Rank(query, n > 0 ? n - 1 : 0, [&](auto take) {
    std::uint32_t topic = 1;
    names.FindIf(1, n, [&](std::string_view name) {
      take(topic++, name);
      return false;
    });
  });
}

TopicNameRanking RankTopicNames(const TopicNameTable& names, const TopicNameQuery& query,
                                std::span<const std::uint32_t> among) {
  return Rank(query, among.size(), [&](auto take) {
    // The order of `among` decides the order within each kind.
    for (std::uint32_t topic : among) take(topic, names[topic]);
  });
}

}  // namespace helpfile
