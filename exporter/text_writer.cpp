// SPDX-License-Identifier: MIT
#include <cstdint>

#include "helpfile/code_page.h"
#include "output_files.h"
#include "site_writer.h"
#include "topic_file_names.h"

namespace exporter {

// Writes each topic as its own UTF-8 text file: once the directory exists, it reads a topic's
// lines, joins them and saves them under the stem for that topic number. The first failure ends
// the export with its message, and files written before it are left in place.
ExportResult WriteTextFiles(const ExportSource& source, const std::filesystem::path& dir) {
  ExportResult result;
  if (!MakeOutputDirectory(dir, result.Error)) {
    result.Ok = false;
    return result;
  }
  const helpfile::TopicNameTable& names = source.Index.TopicNames;
  const std::vector<std::string> stems = TopicFileStems(names);
  std::vector<std::string> lines;
  std::string text;
  // Topic numbers start at 1, so entry 0 is skipped and k indexes names, Topics and stems alike.
  for (std::size_t k = 1; k < names.size(); ++k) {
    const helpfile::HelpTopicEntry& entry = source.Index.Topics[k];
    std::int32_t maxLineLen = 0;
    helpfile::HelpFile::Status status = source.File.ReadTopic(entry.FilePos, entry.LineCount, lines, maxLineLen);
    if (status != helpfile::HelpFile::Status::kOk) {
      result.Ok = false;
      result.Error = status == helpfile::HelpFile::Status::kPastEnd ? "the file changed while it was exported"
                                                                    : "a topic could not be read";
      return result;
    }
    text.clear();
    for (const std::string& line : lines) {
      text += helpfile::ToUtf8(line);
      text += '\n';
    }
    if (!WriteWholeFile(dir / (stems[k] + ".txt"), text, result.Error)) {
      result.Ok = false;
      return result;
    }
    // Counts completed writes only, so after a failure Files tells how many were saved.
    ++result.Files;
  }
  return result;
}

}  // namespace exporter
