// SPDX-License-Identifier: MIT
#include "helpfile/topic_match.h"

#include <algorithm>
#include <array>
#include <numeric>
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

// The edit distance of `a` and `b` (insertions, deletions, substitutions), or limit + 1 when it
// is more than `limit`. Only the cells within `limit` of the diagonal are worked out.
std::size_t Distance(std::string_view a, std::string_view b, std::size_t limit, std::vector<std::size_t>& row) {
  const std::size_t far = limit + 1;
  if (a.size() > b.size() + limit || b.size() > a.size() + limit) return far;
  row.assign(b.size() + 1, far);
  for (std::size_t j = 0; j <= std::min(b.size(), limit); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    const std::size_t lo = i > limit ? i - limit : 1;
    const std::size_t hi = std::min(b.size(), i + limit);
    std::size_t diagonal = row[lo - 1];
    row[lo - 1] = lo == 1 ? std::min(i, far) : far;
    std::size_t best = row[lo - 1];
    for (std::size_t j = lo; j <= hi; ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1), far});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    if (best > limit) return far;
  }
  return row[b.size()];
}

enum class Kind { kPrefix, kWordStart, kInside, kSlip };

struct Candidate {
  Kind kind;
  std::size_t distance;  // for kSlip
  std::int32_t topic;
};

// The best `nearest` names of the candidates, each once, into `out`. Only the best few are put in
// order (a short name starts many of a million names), and all of them only when names given
// twice leave too few.
void PickNearest(const TopicIndex& index, std::vector<Candidate>& candidates, std::size_t nearest,
                 std::vector<std::int32_t>& out) {
  const charset::Encoding encoding = index.encoding;
  auto before = [&](const Candidate& a, const Candidate& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.distance != b.distance) return a.distance < b.distance;
    const int c = CompareTopicNames(index.TopicNames[a.topic], index.TopicNames[b.topic], encoding);
    return c != 0 ? c < 0 : a.topic < b.topic;
  };
  for (std::size_t sorted = std::min(candidates.size(), 4 * nearest + 16);; sorted = candidates.size()) {
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(sorted), candidates.end(),
                      before);
    out.clear();
    for (std::size_t i = 0; i < sorted && out.size() < nearest; ++i) {
      // A name that differs from one given only in letter case is that name.
      const std::int32_t topic = candidates[i].topic;
      const bool given = std::any_of(out.begin(), out.end(), [&](std::int32_t t) {
        return TopicNamesEqual(index.TopicNames[t], index.TopicNames[topic], encoding);
      });
      if (!given) out.push_back(topic);
    }
    if (out.size() == nearest || sorted == candidates.size()) return;
  }
}

// The names that start with `wanted` (folded), as candidates; the topic when they are all one name,
// else 0.
std::int32_t PrefixCandidates(const TopicIndex& index, std::string_view wanted, std::vector<Candidate>& candidates) {
  const charset::Encoding encoding = index.encoding;
  std::string name;
  std::int32_t firstPrefix = 0;
  bool onePrefix = true;  // every name that starts with it is one name
  const std::size_t n = index.TopicNames.size();
  for (std::size_t k = 1; k < n; ++k) {
    const std::string_view original = index.TopicNames[k];
    Fold(original, encoding, name);
    if (!name.starts_with(wanted)) continue;
    const auto topic = static_cast<std::int32_t>(k);
    if (firstPrefix == 0)
      firstPrefix = topic;
    else if (onePrefix && !TopicNamesEqual(index.TopicNames[firstPrefix], original, encoding))
      onePrefix = false;
    candidates.push_back({Kind::kPrefix, 0, topic});
  }
  return firstPrefix != 0 && onePrefix ? firstPrefix : 0;
}

}  // namespace

TopicNameMatch MatchTopicName(const TopicIndex& index, std::string_view typed, std::size_t nearest) {
  TopicNameMatch match;
  if (std::int32_t k = index.Find(typed); k != 0) {
    match.topic = k;
    match.exact = true;
    return match;
  }
  const charset::Encoding encoding = index.encoding;
  std::string wanted;
  Fold(typed, encoding, wanted);
  if (wanted.empty()) return match;
  // A slip or two of typing: about one in four of the typed characters.
  const std::size_t limit = std::max<std::size_t>(1, wanted.size() / 4);

  // First the names it starts: one name alone is the topic meant, and enough of them are the
  // nearest names without reading further.
  std::vector<Candidate> candidates;
  if (const std::int32_t one = PrefixCandidates(index, wanted, candidates); one != 0) {
    match.topic = one;
    return match;
  }
  PickNearest(index, candidates, nearest, match.nearest);
  if (match.nearest.size() == nearest) return match;

  // Then the names with a word it starts, those that hold it, and those a slip or two away.
  std::string name;
  const std::size_t n = index.TopicNames.size();
  std::vector<std::size_t> row;
  const std::size_t enough = 4 * nearest + 16;
  std::size_t better = candidates.size();  // candidates of a kind before the slips
  std::size_t slips = limit;               // the most slips still looked for
  std::vector<std::size_t> atDistance(limit + 1, 0);
  for (std::size_t k = 1; k < n; ++k) {
    Fold(index.TopicNames[k], encoding, name);
    if (name.starts_with(wanted)) continue;
    const auto topic = static_cast<std::int32_t>(k);
    bool wordStart = false, inside = false;
    for (std::size_t at = name.find(wanted, 1); at != std::string::npos; at = name.find(wanted, at + 1)) {
      inside = true;
      if (!IsWordByte(name[at - 1]) && IsWordByte(name[at])) {
        wordStart = true;
        break;
      }
    }
    if (inside) {
      candidates.push_back({wordStart ? Kind::kWordStart : Kind::kInside, 0, topic});
      ++better;
      continue;
    }
    // A slip in the whole name, or in as much of its start as was typed; once enough names are
    // nearer, only still nearer ones are looked for (a million names much alike stay quick).
    if (better >= enough) continue;
    std::size_t d = Distance(wanted, name, slips, row);
    if (name.size() > wanted.size())
      d = std::min(d, Distance(wanted, std::string_view(name).substr(0, wanted.size()), slips, row));
    if (d > slips) continue;
    candidates.push_back({Kind::kSlip, d, topic});
    ++atDistance[d];
    while (slips > 0 &&
           better + std::accumulate(atDistance.begin(), atDistance.begin() + static_cast<std::ptrdiff_t>(slips),
                                    std::size_t{0}) >=
               enough)
      --slips;
  }
  PickNearest(index, candidates, nearest, match.nearest);
  return match;
}

}  // namespace helpfile
