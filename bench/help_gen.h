// SPDX-License-Identifier: MIT
#pragma once
// Synthetic help files for the benchmarks: topics of plain prose with TABs and links to other
// topics of the same file, CR LF line ends, all from a seed so that a file can be made again.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct HelpFileShape {
  // Topic 1 is "Contents"; topics 2..topics are "Topic 000001", "Topic 000002", ...
  std::int64_t topics = 1000;
  int linesPerTopic = 12;
  // Contents gets its own length, so that its first page is full and can scroll.
  int contentsLines = 40;
  std::uint64_t seed = 1;
  // The numbers in the names of topics 2..topics in a scrambled order instead of counting up,
  // so that the names in file order are far from sorted.
  bool shuffledNames = false;
  // A UTF-8 file: about one word in eight is accented, Greek or East Asian, and links are
  // written with the characters U+25C4 and U+25BA instead of the marker bytes.
  bool utf8 = false;
  // Topics after the numbered ones: (name, lines). Every topic is a link target.
  std::vector<std::pair<std::string, std::int64_t>> extra;
};

struct GeneratedFile {
  std::int64_t bytes = 0;
  std::int64_t lines = 0;  // as `wc -l` counts them: every line ends in CR LF
  std::int64_t topics = 0;
};

// The name of numbered topic k (k >= 1), as it appears in the file and in its links.
std::string NumberedTopicName(std::int64_t k);

// Writes the file to `path` (through a temporary name, so an interrupted run leaves no file that
// looks finished). Throws std::runtime_error when the file cannot be written.
GeneratedFile GenerateHelpFile(const std::string& path, const HelpFileShape& shape);

// A file name that tells the shape, so a changed shape is generated anew rather than reused.
std::string ShapeFileName(const std::string& stem, const HelpFileShape& shape);

}  // namespace bench
