// SPDX-License-Identifier: MIT
#include "topic_html.h"

#include "helpfile/format.h"
#include "html_text.h"

namespace exporter {

using helpfile::kLinkEnd;
using helpfile::kLinkStart;

void AppendLineHtml(std::string& out, std::string_view line, const LinkResolver& resolve, TopicHtmlCounts& counts) {
  // No ► after this point means no ◄ from here on starts a link.
  const std::size_t lastEnd = line.rfind(kLinkEnd);
  const char* closeTag = nullptr;  // the end tag of the open link's element, if one is open
  std::size_t from = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c != kLinkStart && c != kLinkEnd) continue;
    AppendHtmlText(out, line.substr(from, i - from));
    from = i + 1;
    if (closeTag != nullptr) {
      out += closeTag;
      closeTag = nullptr;
    }
    AppendHtmlText(out, line.substr(i, 1));
    if (c != kLinkStart || lastEnd == std::string_view::npos || lastEnd < i) continue;
    const std::size_t end = line.find(kLinkEnd, i + 1);
    const std::string_view text = line.substr(i + 1, end - i - 1);
    ++counts.Links;
    if (std::optional<std::string> href = resolve(text)) {
      out += "<a href=\"";
      AppendHtmlUtf8(out, *href);
      out += "\">";
      closeTag = "</a>";
    } else {
      ++counts.BrokenLinks;
      out += "<span class=\"broken\" title=\"No topic named &quot;";
      AppendHtmlText(out, text);
      out += "&quot; in this file\">";
      closeTag = "</span>";
    }
  }
  AppendHtmlText(out, line.substr(from));
  if (closeTag != nullptr) out += closeTag;
}

void AppendSearchText(std::string& out, const std::vector<std::string>& lines, std::size_t first) {
  for (std::size_t k = first; k < lines.size(); ++k) {
    if (k > first) out += "\\n";
    std::string_view line = lines[k];
    std::size_t from = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == kLinkStart || line[i] == kLinkEnd) {
        AppendJsonText(out, line.substr(from, i - from));
        from = i + 1;
      }
    }
    AppendJsonText(out, line.substr(from));
  }
}

}  // namespace exporter
