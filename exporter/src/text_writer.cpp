// SPDX-License-Identifier: MIT
#include <memory>
#include <new>

#include "exporter/site_writer.h"
#include "exporter/topic_file_names.h"
#include "html_text.h"
#include "output_files.h"
#include "topic_lines.h"
#include "topic_parts.h"

namespace exporter {
namespace {

// One thread's text files, each built in a buffer kept from file to file and written at once.
class TextFileWriter : public TopicPartWriter {
 public:
  TextFileWriter(const std::vector<std::string>& stems, charset::Encoding encoding,
                 const platform::OutputDirectory& out, const std::filesystem::path& dir)
      : stems_(stems), encoding_(encoding), out_(out), dir_(dir), layout_(encoding) {}

  bool Topic(std::size_t k, std::span<const std::string_view> lines, PartOutput& part) override {
    text_.clear();
    for (std::string_view line : lines) {
      // The view from LayOut lasts only until its next call, so each line is converted into text_
      // before the next one is laid out.
      AppendPlainText(text_, layout_.LayOut(line), encoding_);
      text_ += '\n';
    }
    fileName_.assign(stems_[k]).append(".txt");
    if (!WriteOutputFile(out_, dir_, fileName_, text_, part.error)) return false;
    ++part.files;
    return true;
  }

 private:
  // The references here are to locals and arguments of WriteTextFiles, which must outlive every
  // writer; all threads share them and only read through them.
  const std::vector<std::string>& stems_;
  charset::Encoding encoding_;
  const platform::OutputDirectory& out_;
  const std::filesystem::path& dir_;
  LineLayout layout_;
  std::string text_;
  std::string fileName_;
};

}  // namespace

ExportResult WriteTextFiles(const ExportSource& source, const std::filesystem::path& dir, unsigned threads) {
  ExportResult result;
  platform::OutputDirectory out;
  if (!OpenOutputDirectory(dir, out, result.error)) {
    result.ok = false;
    return result;
  }
  std::string error;
  try {
    // Settled for all topics before any thread starts, because one topic's file name can depend on
    // the other topics' names.
    const std::vector<std::string> stems = TopicFileStems(source.index.TopicNames);
    const charset::Encoding encoding = source.index.encoding;
    // Each thread makes its own writer, but the counts are added up on the calling thread, so
    // result.files needs no lock.
    error = RunTopicParts(
        source.file, source.path, source.index, {.threads = threads},
        [&] { return std::make_unique<TextFileWriter>(stems, encoding, out, dir); },
        [&](PartOutput& part) { result.files += part.files; });
  } catch (const std::bad_alloc&) {
    // A part that runs out of memory comes back as error text; this handles the rest, such as
    // building the stems.
    error = NoMemoryFor(dir, result.files);
  }
  if (!error.empty()) {
    result.ok = false;
    result.error = error;
  }
  return result;
}

}  // namespace exporter
