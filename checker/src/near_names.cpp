// SPDX-License-Identifier: MIT
#include "checker/near_names.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "charset/encoding.h"
#include "charset/unicode.h"

namespace checker {

std::size_t NearDistanceLimit(std::size_t length) { return std::max<std::size_t>(2, length / 3); }

namespace {

template <typename Char>
std::size_t Distance(std::basic_string_view<Char> a, std::basic_string_view<Char> b, std::size_t limit) {
  std::size_t la = a.size(), lb = b.size();
  if ((la > lb ? la - lb : lb - la) > limit) return limit + 1;
  // Three rows of the table: two back for a swap, the one before, the one being filled. Kept by
  // the thread from call to call: a link is measured against every name of the file.
  thread_local std::vector<std::size_t> back2, back1, row;
  back2.assign(lb + 1, 0);
  back1.resize(lb + 1);
  row.resize(lb + 1);
  for (std::size_t j = 0; j <= lb; ++j) back1[j] = j;
  for (std::size_t i = 1; i <= la; ++i) {
    row[0] = i;
    std::size_t best = row[0];
    for (std::size_t j = 1; j <= lb; ++j) {
      std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t d = std::min({back1[j] + 1, row[j - 1] + 1, back1[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d = std::min(d, back2[j - 2] + 1);
      row[j] = d;
      best = std::min(best, d);
    }
    // Every later cell is at least the smallest of this row.
    if (best > limit) return limit + 1;
    std::swap(back2, back1);
    std::swap(back1, row);
  }
  return std::min(back1[lb], limit + 1);
}

// The characters of UTF-8 text; an invalid byte is one character of its own.
std::u32string Characters(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    charset::utf8::Decoded d = charset::utf8::DecodeAt(utf8, i);
    out.push_back(d.valid ? d.cp : 0x110000 + static_cast<unsigned char>(utf8[i]));
    i += d.length;
  }
  return out;
}

}  // namespace

std::size_t NameDistance(std::string_view a, std::string_view b, std::size_t limit) { return Distance(a, b, limit); }

std::size_t NameDistance(std::u32string_view a, std::u32string_view b, std::size_t limit) {
  return Distance(a, b, limit);
}

namespace {

// The first topic of each of the `count` names nearest by distanceOf(topic, name, bound), nearest
// first, with none farther than `limit`: distanceOf answers more than `bound` for a name that
// cannot be as near (it may skip the work then). A second topic of an equal name is never shown
// by a link, so only the first is suggested.
template <typename DistanceOf>
std::vector<std::string> Nearest(const helpfile::TopicIndex& index, std::size_t count, std::size_t limit,
                                 DistanceOf distanceOf) {
  struct Near {
    std::size_t distance;
    std::int32_t topic;
  };
  std::vector<Near> nearest;  // sorted, at most `count`
  const auto topics = static_cast<std::int32_t>(index.TopicNames.size()) - 1;
  for (std::int32_t k = 1; k <= topics; ++k) {
    std::string_view name = index.TopicNames[static_cast<std::size_t>(k)];
    if (name.empty()) continue;
    if (count == 0 || (nearest.size() == count && nearest.back().distance == 0)) break;
    // Once `count` are found, only a nearer name takes a place.
    std::size_t bound = nearest.size() == count ? nearest.back().distance - 1 : limit;
    std::size_t d = distanceOf(k, name, bound);
    if (d > bound) continue;
    if (index.Find(name) != k) continue;
    auto at = std::upper_bound(nearest.begin(), nearest.end(), d,
                               [](std::size_t v, const Near& n) { return v < n.distance; });
    nearest.insert(at, Near{d, k});
    if (nearest.size() > count) nearest.pop_back();
  }
  std::vector<std::string> out;
  out.reserve(nearest.size());
  for (const Near& n : nearest) out.emplace_back(index.TopicNames[static_cast<std::size_t>(n.topic)]);
  return out;
}

std::uint64_t ByteMark(std::string_view upperCased) {
  std::uint64_t mark = 0;
  for (char c : upperCased) mark |= std::uint64_t{1} << (static_cast<std::uint8_t>(c) & 63);
  return mark;
}

}  // namespace

const std::vector<std::uint64_t>& NearNames::Marks() const {
  std::call_once(marked_, [&] {
    const auto& upper = charset::cp437::UpperCp850Table();
    std::vector<std::uint64_t> marks(index_.TopicNames.size());
    for (std::size_t k = 1; k < marks.size(); ++k) {
      std::uint64_t mark = 0;
      for (char c : index_.TopicNames[k]) mark |= std::uint64_t{1} << (upper[static_cast<std::uint8_t>(c)] & 63);
      marks[k] = mark;
    }
    marks_ = std::move(marks);
  });
  return marks_;
}

// The same in characters of the simply folded names, for UTF-8 files.
std::vector<std::string> NearNames::OfUtf8(std::string_view text, std::size_t count) const {
  const std::u32string wanted = Characters(charset::unicode::FoldUtf8(text));
  if (wanted.size() > kNearNameMost) return {};
  return Nearest(index_, count, NearDistanceLimit(wanted.size()),
                 [&](std::int32_t, std::string_view name, std::size_t bound) {
                   // A character takes at most four bytes.
                   if (name.size() + bound < wanted.size()) return bound + 1;
                   if (name.size() > 4 * (wanted.size() + bound)) return bound + 1;
                   return NameDistance(wanted, Characters(charset::unicode::FoldUtf8(name)), bound);
                 });
}

std::vector<std::string> NearNames::Of(std::string_view text, std::size_t count) const {
  if (index_.encoding == charset::Encoding::kUtf8) return OfUtf8(text, count);
  if (text.size() > kNearNameMost) return {};
  const auto& upper = charset::cp437::UpperCp850Table();
  auto fold = [&](std::string_view s, std::string& out) {
    out.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<char>(upper[static_cast<std::uint8_t>(s[i])]);
  };
  std::string wanted, candidate;
  fold(text, wanted);
  const std::vector<std::uint64_t>& marks = Marks();
  const std::uint64_t mark = ByteMark(wanted);
  return Nearest(index_, count, NearDistanceLimit(wanted.size()),
                 [&](std::int32_t k, std::string_view name, std::size_t bound) {
                   std::size_t ln = name.size();
                   if ((ln > wanted.size() ? ln - wanted.size() : wanted.size() - ln) > bound) return bound + 1;
                   // The cheap bound first: which bytes each holds.
                   if (static_cast<std::size_t>(std::popcount(mark ^ marks[static_cast<std::size_t>(k)])) > 2 * bound) {
                     return bound + 1;
                   }
                   fold(name, candidate);
                   return NameDistance(wanted, candidate, bound);
                 });
}

}  // namespace checker
