// SPDX-License-Identifier: MIT
#pragma once
// One topic's lines as the HTML of its page's text block, links as the viewer finds them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exporter {

// Where a link leads: the file of the topic the viewer would show (its href), or nothing for a
// link to a topic that is not in the file.
using LinkResolver = std::function<std::optional<std::string>(std::string_view linkText)>;

// Counts of what a page held.
struct TopicHtmlCounts {
  std::size_t Links = 0;
  std::size_t BrokenLinks = 0;
};

// Appends `line` (tabs already expanded, code page 437) as HTML text. Every ◄ with a ► after
// it on the line starts a link whose text runs to the first such ►, as Tab selects it in the
// viewer; a ◄ inside a link's text ends that link's clickable part and starts its own link,
// which is what a click there follows in the viewer. The markers stay visible outside the
// links. A link to a topic that exists is an <a href>; one to no topic is a <span
// class="broken"> saying so. A ◄ with no ► after it, and a ► that closes nothing, are text.
void AppendLineHtml(std::string& out, std::string_view line, const LinkResolver& resolve, TopicHtmlCounts& counts);

// The text of a topic for the full-text search: its lines joined by '\n', without the link
// markers, as JSON string contents.
void AppendSearchText(std::string& out, const std::vector<std::string>& lines, std::size_t first);

}  // namespace exporter
