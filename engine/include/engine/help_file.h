#pragma once
// The help file on disk: its line and marker rules, reading it once into a TopicIndex, and
// reading one topic's lines back from a position of that index.
//
// The rules: a line ends at CR, at CR LF (one line end) or at a lone LF, and the end of the file
// ends the last line (a file that ends in a line end has no extra empty line). A byte 26 (Ctrl+Z)
// ends the file as in a DOS text file: nothing after it is read, not even the rest of its line.
// Every other byte, NUL included, is an ordinary character of a line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/topic_index.h"

namespace engine {

// ".TOPIC:" from the first column, then nothing but spaces; the letters are case-sensitive.
bool IsTopicMarker(std::string_view line);

// A TAB at 1-based position p of the line (counted in the line as already expanded) becomes
// 4 - (p mod 4) spaces, so the next character lands on a column that is a multiple of 4.
std::string ExpandTabs(std::string_view line);
// The same into `out`, which keeps its memory when it is large enough.
void ExpandTabsInto(std::string_view line, std::string& out);

// The full path of a registered file: dir + sep + name, without doubling a sep that dir already
// ends with. A name that contains sep is a path already and comes back unchanged; so does any
// name when dir is empty.
std::string JoinFilePath(std::string_view dir, std::string_view name, char sep = '/');

// Finds `name` among the entries of directory `dir` ignoring ASCII letter case, as a DOS file
// name is found; an entry spelt exactly as `name` wins, and among several others the one that
// sorts first by its bytes. Returns that entry's real name, or nothing (also when `dir` cannot be
// read or `name` contains a '/'). An empty `dir` is the current directory.
std::optional<std::string> FindFileNoCase(const std::string& dir, std::string_view name);

// The open help file: read-only, read in large blocks.
class HelpFile {
 public:
  enum class Status {
    kOk,
    kNotFound,   // open failed, or the path is not a regular file
    kNoTopics,   // no marker line (an empty file too)
    kNoMemory,   // std::bad_alloc while building the index or reading a topic
    kReadError,  // read(2) failed, the file was cut short while it was indexed, or no file is open
    kPastEnd,    // the file ended (or a byte 26 came) before the lines asked for
  };

  static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 20;

  // `blockSize` is the largest read; a small one lets tests put line ends on block boundaries.
  explicit HelpFile(std::size_t blockSize = kDefaultBlockSize);
  ~HelpFile();
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;
  HelpFile(HelpFile&& other) noexcept;
  HelpFile& operator=(HelpFile&& other) noexcept;

  // Opens `path` read-only. A directory or other non-regular file is kNotFound. Closes the file
  // open before, whatever the outcome.
  Status Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // Reads the whole file once and builds `index` (replacing it): exactly N + 1 topics and names.
  // The lookup by name is built by the index itself when it is needed (TopicIndex::Find). On any
  // failure `index` is left as it was. No byte of the file stays in memory afterwards.
  Status BuildIndex(TopicIndex& index);

  // Reads exactly `count` lines from byte `pos`, tabs expanded, into `lines`, which then holds
  // `leading` empty strings (1 for a page model that counts lines from 1) and the topic's lines,
  // and nothing else; `maxLineLen` = the length of the longest. The strings already in `lines`
  // are reused, so a caller that keeps its vector from topic to topic saves their memory.
  // kPastEnd when the file ends before `count` lines (a file changed since it was indexed);
  // `lines` then holds the lines that were there, as it does after kNoMemory.
  Status ReadTopic(std::int64_t pos, std::int32_t count, std::vector<std::string>& lines, std::int32_t& maxLineLen,
                   std::size_t leading = 0);

 private:
  int fd_ = -1;
  std::size_t blockSize_;
};

}  // namespace engine
