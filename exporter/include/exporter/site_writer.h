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

// A registered help file to export: the open file, its index (which tells its encoding), the
// name to show for it and its path, where the writers' threads read it again.
struct ExportSource {
  helpfile::HelpFile& file;
  const helpfile::TopicIndex& index;
  std::string shownName;  // UTF-8, for page titles
  std::string path;
  // Where the site will be published (http://... or https://...): WriteHtmlSite then also writes
  // sitemap.xml, the address of every page. None when empty.
  std::string baseUrl = {};
  // The language of the file's text, a language tag, which every page declares.
  std::string lang = "en";
};

struct ExportResult {
  bool ok = true;
  std::string error;  // why not, when !Ok
  std::size_t files = 0;
  std::size_t links = 0;
  std::size_t brokenLinks = 0;
};

// Writes into `dir` (made when missing): one page a topic, STEM.html with the stems of
// TopicFileStems, with the previous and next topic in file order and the topics that link to it
// at its foot; index.html, the topics sorted by name as the Search list sorts them; style.css
// (light, dark and classic themes); search.js; sitemap.xml when source.BaseUrl is set (past
// 50,000 addresses the index of its parts sitemap-1.xml, -2.xml, ..., of at most 50,000 each);
// and search-index.js, a JSON object {"file", "topics": [{"n" name, "f"
// page, "t" text}]} behind one assignment to window.zavoSearchIndex, so that pages opened from
// the disk can load it without a request. Past its first megabyte the topics go on in
// search-index-2.js, -3.js, ... ({"topics": [...]} assigned to window.zavoSearchIndexPart),
// which the first one names in "more": [...]. Files of the same names are replaced; others
// are left.
ExportResult WriteHtmlSite(const ExportSource& source, const std::filesystem::path& dir, unsigned threads = 0);

// Writes into `dir` (made when missing) STEM.txt for every topic: its lines as the viewer shows
// them (tabs expanded, link markers kept), in UTF-8, each ended by LF.
ExportResult WriteTextFiles(const ExportSource& source, const std::filesystem::path& dir, unsigned threads = 0);

// The names of the files WriteHtmlSite (`html`) or WriteTextFiles writes for `index`.
std::vector<std::string> OutputFileNames(const helpfile::TopicIndex& index, bool html);

// Both write the topics' files on `threads` threads (topic_parts.h; 0: one a core). The text of
// a UTF-8 file is itself, with the viewer's stand-ins (html_text.h).

}  // namespace exporter
