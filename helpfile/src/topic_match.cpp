// SPDX-License-Identifier: MIT
#include "helpfile/topic_match.h"

#include <algorithm>
#include <array>
#include <string>

#include "charset/cp437.h"
#include "name_folding.h"
#include "topic_order.h"

namespace helpfile {
namespace {

// A name as names compare: code page 850 upper-cased bytes, or the folded bytes of UTF-8.
void Fold(std::string_view name, charset::Encoding encoding, std::string& out) {
  out.clear();
  if (encoding == charset::Encoding::kUtf8) {
    FoldedUtf8Bytes bytes(name);
    for (std::uint8_t b = 0; bytes.Next(b);) out += static_cast<char>(b);
    return;
  }
  const std::array<std::uint8_t, 256>& upper = charset::cp437::UpperCp850Table();
  for (char c : name) out += static_cast<char>(upper[static_cast<std::uint8_t>(c)]);
}

bool IsWordByte(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0x80;
}

// The edit distance of `a` and `b` (insertions, deletions, substitutions), or more than `limit`
// when it is more than that.
std::size_t Distance(std::string_view a, std::string_view b, std::size_t limit, std::vector<std::size_t>& row) {
  if (a.size() > b.size() + limit || b.size() > a.size() + limit) return limit + 1;
  row.resize(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t best = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    if (best > limit) return limit + 1;
  }
  return row[b.size()];
}

enum class Kind { kPrefix, kWordStart, kInside, kSlip };

struct Candidate {
  Kind kind;
  std::size_t distance;  // for kSlip
  std::int32_t topic;
};

}  // namespace

TopicNameMatch MatchTopicName(const TopicIndex& index, std::string_view typed, std::size_t nearest) {
  TopicNameMatch match;
  if (std::int32_t k = index.Find(typed); k != 0) {
    match.Topic = k;
    match.Exact = true;
    return match;
  }
  const charset::Encoding encoding = index.Encoding;
  std::string wanted;
  Fold(typed, encoding, wanted);
  if (wanted.empty()) return match;
  // A slip or two of typing: about one in four of the typed characters.
  const std::size_t limit = std::max<std::size_t>(1, wanted.size() / 4);

  std::vector<Candidate> candidates;
  std::string name;
  std::vector<std::size_t> row;
  std::int32_t firstPrefix = 0;
  bool onePrefix = true;  // every name that starts with it is one name
  const std::size_t n = index.TopicNames.size();
  for (std::size_t k = 1; k < n; ++k) {
    const std::string_view original = index.TopicNames[k];
    Fold(original, encoding, name);
    const auto topic = static_cast<std::int32_t>(k);
    if (name.starts_with(wanted)) {
      if (firstPrefix == 0)
        firstPrefix = topic;
      else if (onePrefix && !TopicNamesEqual(index.TopicNames[firstPrefix], original, encoding))
        onePrefix = false;
      candidates.push_back({Kind::kPrefix, 0, topic});
      continue;
    }
    bool wordStart = false, inside = false;
    for (std::size_t at = name.find(wanted, 1); at != std::string::npos; at = name.find(wanted, at + 1)) {
      inside = true;
      if (!IsWordByte(name[at - 1]) && IsWordByte(name[at])) {
        wordStart = true;
        break;
      }
    }
    if (wordStart || inside) {
      candidates.push_back({wordStart ? Kind::kWordStart : Kind::kInside, 0, topic});
      continue;
    }
    // A slip in the whole name, or in as much of its start as was typed.
    std::size_t d = Distance(wanted, name, limit, row);
    if (name.size() > wanted.size())
      d = std::min(d, Distance(wanted, std::string_view(name).substr(0, wanted.size()), limit, row));
    if (d <= limit) candidates.push_back({Kind::kSlip, d, topic});
  }
  if (firstPrefix != 0 && onePrefix) {
    match.Topic = firstPrefix;
    return match;
  }

  auto before = [&](const Candidate& a, const Candidate& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.distance != b.distance) return a.distance < b.distance;
    const int c = CompareTopicNames(index.TopicNames[a.topic], index.TopicNames[b.topic], encoding);
    return c != 0 ? c < 0 : a.topic < b.topic;
  };
  // Only the best few are put in order (a short name starts many of a million names), and all of
  // them only when names given twice leave too few.
  for (std::size_t sorted = std::min(candidates.size(), 4 * nearest + 16);; sorted = candidates.size()) {
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(sorted), candidates.end(),
                      before);
    match.Nearest.clear();
    for (std::size_t i = 0; i < sorted && match.Nearest.size() < nearest; ++i) {
      // Each name once: one that differs from a name given only in letter case is that name.
      const std::int32_t topic = candidates[i].topic;
      const bool given = std::any_of(match.Nearest.begin(), match.Nearest.end(), [&](std::int32_t t) {
        return TopicNamesEqual(index.TopicNames[t], index.TopicNames[topic], encoding);
      });
      if (!given) match.Nearest.push_back(topic);
    }
    if (match.Nearest.size() == nearest || sorted == candidates.size()) return match;
  }
}

}  // namespace helpfile
