// SPDX-License-Identifier: MIT
#pragma once
// Markdown documents (CommonMark with tables) as one help file, a pure function of their text:
//   - a heading of level 1 to SplitLevel starts a topic named by its text; text before a file's
//     first such heading is a topic named after the file, or, in the first file when no topic
//     is named Contents, the start of the Contents topic made then, which lists every topic;
//   - a link to a heading ([text](#slug), [text](other.md#slug), [text](other.md)) or to a topic
//     by name ([text](<Topic Name>)) becomes a link to its topic, shown as the text where that
//     is the topic's name and as `text ◄Topic►` otherwise; a link to no heading is told (an
//     ImportNote at its line) and kept as its text; other URLs are kept as `text [URL]`;
//   - paragraphs and list items are wrapped at Width cells, lists marked with • and numbers;
//     code blocks and tables are kept as they are (tables laid out in columns); emphasis and
//     code spans are plain text.

#include <cstddef>
#include <string>
#include <vector>

#include "converter/import.h"

namespace converter {

// The page width of the narrower viewer, zavo2; zavo1's page is 75 columns wide.
inline constexpr std::size_t kDefaultMarkdownWidth = 64;
inline constexpr int kDefaultSplitLevel = 2;

struct MarkdownOptions {
  std::size_t width = kDefaultMarkdownWidth;
  int splitLevel = kDefaultSplitLevel;  // 1..6
};

struct MarkdownFile {
  std::string name;  // as named on the command line: links name other files by their path
  std::string text;
};

Imported MarkdownToHelp(const std::vector<MarkdownFile>& files, const MarkdownOptions& options);

}  // namespace converter
