// SPDX-License-Identifier: MIT
#include "topic_html.h"

#include "helpfile/format.h"
#include "html_text.h"

namespace exporter {

using helpfile::kLinkEnd;
using helpfile::kLinkStart;

// Each marker flushes the text before it, closes the open element, is written itself, and may then
// open a new element. A link's text therefore goes out with the next marker's flush, inside the
// element opened here.
void AppendLineHtml(std::string& out, std::string_view line, const LinkResolver& resolve, TopicHtmlCounts& counts,
                    charset::Encoding encoding) {
  // No ► after this point means no ◄ from here on starts a link.
  const std::size_t lastEnd = line.rfind(kLinkEnd);
  const char* closeTag = nullptr;  // the end tag of the open link's element, if one is open
  std::size_t from = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c != kLinkStart && c != kLinkEnd) continue;
    AppendHtmlText(out, line.substr(from, i - from), encoding);
    from = i + 1;
    if (closeTag != nullptr) {
      out += closeTag;
      closeTag = nullptr;
    }
    AppendHtmlText(out, line.substr(i, 1), encoding);
    // Past this test lastEnd lies beyond i, so the find below must succeed and end - i - 1 cannot
    // wrap.
    if (c != kLinkStart || lastEnd == std::string_view::npos || lastEnd < i) continue;
    const std::size_t end = line.find(kLinkEnd, i + 1);
    // In ◄a◄b► the first link's text is a◄b (i = 0, end = 4, three bytes) and the second's is b,
    // so two links are counted.
    const std::string_view text = line.substr(i + 1, end - i - 1);
    ++counts.Links;
    if (const std::string_view stem = resolve(text); !stem.empty()) {
      out += "<a href=\"";
      AppendHtmlUtf8(out, stem);
      out += ".html\">";
      closeTag = "</a>";
    } else {
      ++counts.BrokenLinks;
      out += "<span class=\"broken\" title=\"No topic named &quot;";
      AppendHtmlText(out, text, encoding);
      out += "&quot; in this file\">";
      closeTag = "</span>";
    }
  }
  AppendHtmlText(out, line.substr(from), encoding);
  if (closeTag != nullptr) out += closeTag;
}

void AppendSearchLine(std::string& out, std::string_view line, charset::Encoding encoding) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Markers are dropped with nothing in their place: a◄b►c becomes abc. Both are ASCII bytes, so
    // cutting here never splits a UTF-8 character.
    if (line[i] == kLinkStart || line[i] == kLinkEnd) {
      AppendJsonText(out, line.substr(from, i - from), encoding);
      from = i + 1;
    }
  }
  AppendJsonText(out, line.substr(from), encoding);
}

}  // namespace exporter
