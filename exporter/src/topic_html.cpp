// SPDX-License-Identifier: MIT
#include "exporter/topic_html.h"

#include "helpfile/format.h"
#include "html_text.h"

namespace exporter {
namespace {

using helpfile::kLinkEnd;
using helpfile::kLinkStart;

// The most of a broken link's text its title repeats. Links nest (every ◄ before a ► starts
// one), so a line of many ◄ and one ► would otherwise repeat the rest of the line in each title.
constexpr std::size_t kTitleTextBytes = 80;

// `text` cut to at most kTitleTextBytes, never inside a UTF-8 character; whether it was cut.
std::string_view TitleText(std::string_view text, charset::Encoding encoding, bool& cut) {
  cut = text.size() > kTitleTextBytes;
  if (!cut) return text;
  std::size_t n = kTitleTextBytes;
  if (encoding == charset::Encoding::kUtf8) {
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  return text.substr(0, n);
}

}  // namespace

void AppendLineHtml(std::string& out, std::string_view line, const LinkResolver& resolve, TopicHtmlCounts& counts,
                    charset::Encoding encoding) {
  // No ► after this point means no ◄ from here on starts a link.
  const std::size_t lastEnd = line.rfind(kLinkEnd);
  const char* closeTag = nullptr;  // the end tag of the open link's element, if one is open
  std::size_t from = 0;
  std::size_t nextEnd = 0;  // the first ► after the ◄ last looked at: each ► is found once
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
    if (c != kLinkStart || lastEnd == std::string_view::npos || lastEnd < i) continue;
    if (nextEnd <= i) nextEnd = line.find(kLinkEnd, i + 1);
    const std::string_view text = line.substr(i + 1, nextEnd - i - 1);
    ++counts.links;
    if (const std::string_view stem = resolve(text); !stem.empty()) {
      out += "<a href=\"";
      AppendHtmlUtf8(out, stem);
      out += ".html\">";
      closeTag = "</a>";
    } else {
      ++counts.brokenLinks;
      out += "<span class=\"broken\" title=\"No topic named &quot;";
      bool cut = false;
      AppendHtmlText(out, TitleText(text, encoding, cut), encoding);
      out += cut ? "\u2026&quot; in this file\">" : "&quot; in this file\">";
      closeTag = "</span>";
    }
  }
  AppendHtmlText(out, line.substr(from), encoding);
  if (closeTag != nullptr) out += closeTag;
}

void ForEachLinkText(std::string_view line, const std::function<void(std::string_view linkText)>& link) {
  const std::size_t lastEnd = line.rfind(kLinkEnd);
  if (lastEnd == std::string_view::npos) return;
  std::size_t nextEnd = 0;
  for (std::size_t i = line.find(kLinkStart); i < lastEnd; i = line.find(kLinkStart, i + 1)) {
    if (nextEnd <= i) nextEnd = line.find(kLinkEnd, i + 1);
    link(line.substr(i + 1, nextEnd - i - 1));
  }
}

void AppendSearchLine(std::string& out, std::string_view line, charset::Encoding encoding) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == kLinkStart || line[i] == kLinkEnd) {
      AppendJsonText(out, line.substr(from, i - from), encoding);
      from = i + 1;
    }
  }
  AppendJsonText(out, line.substr(from), encoding);
}

}  // namespace exporter
