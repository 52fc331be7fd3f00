// SPDX-License-Identifier: MIT
// zavoexport's page writer on arbitrary bytes: the input's lines are the topic names of a file
// (first half) and the lines of a page (second half). Nothing of them may come out as markup:
// with the writer's own tags taken out, no '<' or '>' is left; the tags pair up; the text is
// valid UTF-8; every topic has a safe file name of its own; and a page grows with its lines, not
// with their square (nested links do not repeat the line).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/topic_file_names.h"
#include "exporter/topic_html.h"
#include "helpfile/topic_index.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool ValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Takes out the writer's own tags, in the forms it writes them, and checks that they pair up.
std::string WithoutOwnTags(std::string_view html) {
  std::string text;
  std::vector<char> open;  // 'a' or 's'
  std::size_t i = 0;
  while (i < html.size()) {
    std::string_view rest = html.substr(i);
    if (rest.substr(0, 9) == "<a href=\"" || rest.substr(0, 28) == "<span class=\"broken\" title=\"") {
      const bool link = rest[1] == 'a';
      std::size_t attr = link ? 9 : 28;
      std::size_t end = rest.find("\">", attr);
      Check(end != std::string_view::npos);
      std::string_view value = rest.substr(attr, end - attr);
      Check(value.find_first_of("<>\"") == std::string_view::npos);
      Check(open.empty());  // links never nest
      open.push_back(link ? 'a' : 's');
      i += end + 2;
    } else if (rest.substr(0, 4) == "</a>" || rest.substr(0, 7) == "</span>") {
      const char kind = rest[2];
      Check(!open.empty() && open.back() == kind);
      open.pop_back();
      i += kind == 'a' ? 4 : 7;
    } else {
      text += html[i++];
    }
  }
  Check(open.empty());
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> lines;
  for (std::size_t from = 0; from <= input.size();) {
    std::size_t end = input.find('\n', from);
    if (end == std::string_view::npos) end = input.size();
    lines.push_back(input.substr(from, end - from));
    from = end + 1;
  }
  const std::size_t nameCount = lines.size() / 2;
  helpfile::TopicIndex index;
  index.TopicNames.push_back("");
  index.Topics.push_back({});
  for (std::size_t k = 0; k < nameCount; ++k) {
    index.TopicNames.push_back(lines[k]);
    index.Topics.push_back({});
  }
  const std::vector<std::string> stems = exporter::TopicFileStems(index.TopicNames);
  std::set<std::string> seen;
  for (std::size_t k = 1; k < stems.size(); ++k) {
    Check(!stems[k].empty() && stems[k].size() <= 64);
    Check(stems[k].find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos);
    Check(seen.insert(stems[k]).second);
  }
  const exporter::LinkResolver resolve = [&](std::string_view text) -> std::string_view {
    if (std::int32_t k = index.Find(text); k > 0) return stems[static_cast<std::size_t>(k)];
    return {};
  };
  exporter::TopicHtmlCounts counts;
  for (std::size_t k = nameCount; k < lines.size(); ++k) {
    std::string html;
    exporter::AppendLineHtml(html, lines[k], resolve, counts);
    Check(ValidUtf8(html));
    // At most a link's tags, an 80-byte title of six-byte escapes and a three-byte glyph a byte.
    Check(html.size() <= 600 * (lines[k].size() + 1));
    const std::string text = WithoutOwnTags(html);
    Check(text.find_first_of("<>\"'") == std::string::npos);
  }
  Check(counts.brokenLinks <= counts.links);
  return 0;
}
