// SPDX-License-Identifier: MIT
#pragma once
// One topic's lines as the HTML of its page's text block, links as the viewer finds them.

#include <functional>
#include <string>
#include <string_view>

#include "charset/encoding.h"

namespace exporter {

// Where a link leads: the file name stem of the page of the topic the viewer would show (the
// link's href is STEM.html), or an empty view for a link to a topic that is not in the file. The
// view stays valid while the page is written.
using LinkResolver = std::function<std::string_view(std::string_view linkText)>;

// Counts of what a page held.
struct TopicHtmlCounts {
  std::size_t links = 0;
  std::size_t brokenLinks = 0;
};

// Appends `line` (laid out: markers as the bytes 0x11 and 0x10, tabs expanded; topic_lines.h)
// as HTML text. Every ◄ with a ► after it on the line starts a link whose text runs to the first
// such ►, as Tab selects it in the viewer; a ◄ inside a link's text ends that link's clickable
// part and starts its own link, which is what a click there follows in the viewer. The markers
// stay visible outside the links. A link to a topic that exists is an <a href>; one to no topic
// is a <span class="broken"> whose title says so, naming at most the first 80 bytes of the
// link's text (so that nested links do not repeat the line: the page grows with the line, not
// with its square). A ◄ with no ► after it, and a ► that closes nothing, are text.
void AppendLineHtml(std::string& out, std::string_view line, const LinkResolver& resolve, TopicHtmlCounts& counts,
                    charset::Encoding encoding = charset::Encoding::kCp437);

// Calls `link` with the text of every link of `line` (laid out), in order, as AppendLineHtml
// finds them.
void ForEachLinkText(std::string_view line, const std::function<void(std::string_view linkText)>& link);

// A laid-out line for the full-text search, without the link markers, as JSON string contents.
void AppendSearchLine(std::string& out, std::string_view line, charset::Encoding encoding);

}  // namespace exporter
