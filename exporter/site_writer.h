// SPDX-License-Identifier: MIT
#pragma once
// The writers of zavoexport: a help file as a static web site, and as one text file a topic.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "helpfile/help_file.h"
#include "helpfile/topic_index.h"

namespace exporter {

// A registered help file to export: the open file, its index and the name to show for it.
struct ExportSource {
  helpfile::HelpFile& File;
  const helpfile::TopicIndex& Index;
  std::string ShownName;  // UTF-8, for page titles
};

struct ExportResult {
  bool Ok = true;
  std::string Error;  // why not, when !Ok
  std::size_t Files = 0;
  std::size_t Links = 0;
  std::size_t BrokenLinks = 0;
};

// Writes into `dir` (made when missing): one page a topic, STEM.html with the stems of
// TopicFileStems; index.html, the topics sorted by name as the Search list sorts them;
// style.css; search.js; and search-index.js, a JSON object {"file", "topics": [{"n" name, "f"
// page, "t" text}]} behind one assignment to window.zavoSearchIndex, so that pages opened from
// the disk can load it without a request. Files of the same names are replaced; others are left.
ExportResult WriteHtmlSite(const ExportSource& source, const std::filesystem::path& dir);

// Writes into `dir` (made when missing) STEM.txt for every topic: its lines as the viewer shows
// them (tabs expanded, link markers kept), in UTF-8, each ended by LF.
ExportResult WriteTextFiles(const ExportSource& source, const std::filesystem::path& dir);

// Topic numbers 1..N sorted by name as the viewer's Search list sorts them: letter case
// ignored (code page 850 upper-casing), a shorter name before a longer one it begins, ties by
// bytes and then by file order.
std::vector<std::size_t> TopicsByName(const helpfile::TopicNameTable& names);

}  // namespace exporter
