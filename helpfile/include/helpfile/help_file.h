// SPDX-License-Identifier: MIT
#pragma once
// The help file on disk: reading it once into a TopicIndex, and reading one topic's lines back
// from a position of that index.
//
// The rules: a line ends at CR, at CR LF (one line end) or at a lone LF, and the end of the file
// ends the last line (a file that ends in a line end has no extra empty line). A byte 26 (Ctrl+Z)
// ends the file as in a DOS text file: nothing after it is read, not even the rest of its line.
// Every other byte, NUL included, is an ordinary character of a line (helpfile/format.h,
// helpfile/line_splitter.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "helpfile/topic_index.h"
#include "helpfile/topic_text.h"
#include "platform/file_identity.h"
#include "platform/read_only_file.h"

namespace helpfile {

// How BuildIndex reads the file. The defaults are the program's; tests put window boundaries
// where they want them and cut a file short mid-scan.
struct ScanOptions {
  // On a 700 MB file windows of 2 to 8 MiB scanned fastest; 1 MiB windows lost most of the gain
  // over reading, 16 MiB ones some of it.
  static constexpr std::size_t kDefaultWindowSize = std::size_t{4} << 20;

  std::size_t windowSize = kDefaultWindowSize;  // of the mapped windows; a multiple of the page size
  bool noMapping = false;                       // read the whole file instead
  // The file's encoding as the user named it; otherwise told from its first 64 KiB.
  std::optional<charset::Encoding> forcedEncoding;
  // A large file is indexed by several threads, each scanning parts of it of about PartSize
  // bytes (0: chosen by the file's size, 4 to 8 MiB). Threads: 0 lets the scan choose (one
  // thread below 16 MiB, on one processor, or with the hooks below); 1 is one thread; more is
  // that many whatever the file's size.
  std::size_t threads = 0;
  std::size_t partSize = 0;
  // Called after a window is mapped, before it is scanned; and after it is scanned (one thread).
  std::function<void(std::int64_t offset, std::size_t size)> afterMap;
  std::function<void(std::int64_t offset, std::size_t size)> afterScan;
};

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
  HelpFile(HelpFile&& other) noexcept = default;
  HelpFile& operator=(HelpFile&& other) noexcept = default;

  // Opens `path` read-only. A directory or other non-regular file is kNotFound. Closes the file
  // open before, whatever the outcome.
  Status Open(const std::string& path);
  bool IsOpen() const { return file_.IsOpen(); }
  void Close() { file_.Close(); }
  // The open file's size now; -1 when no file is open or its size cannot be told.
  std::int64_t Size() const { return file_.Size(); }
  // The open file's identity now (its inode, size and modification); nothing when none is open.
  std::optional<platform::FileIdentity> Identity() const { return platform::IdentityOfOpenFile(file_.Descriptor()); }

  // The encoding the open file's first 64 KiB tell of (charset::DetectEncoding); code page 437
  // when they cannot be read. BuildIndex decides by it unless the options name one.
  charset::Encoding HeadEncoding() const;

  // Reads the whole file once and builds `index` (replacing it): exactly N + 1 topics and names.
  // In a UTF-8 file a byte-order mark at the start is passed over, not read as text.
  // The lookup by name is built by the index itself when it is needed (TopicIndex::Find). On any
  // failure `index` is left as it was. No byte of the file stays in memory afterwards.
  Status BuildIndex(TopicIndex& index, const ScanOptions& options = {});

  // Reads exactly `count` lines from byte `pos`, tabs expanded, into `lines`, which then holds
  // `leading` empty strings (1 for a page model that counts lines from 1) and the topic's lines,
  // and nothing else; `maxLineLen` = the length of the longest. The strings already in `lines`
  // are reused, so a caller that keeps its vector from topic to topic saves their memory.
  // kPastEnd when the file ends before `count` lines (a file changed since it was indexed);
  // `lines` then holds the lines that were there, as it does after kNoMemory.
  Status ReadTopic(std::int64_t pos, std::int32_t count, std::vector<std::string>& lines, std::int32_t& maxLineLen,
                   std::size_t leading = 0);
  // The same lines as the file holds them, before tab expansion, each handed to `put` in turn
  // (with the same statuses): for readers that count columns otherwise, as in a UTF-8 file.
  Status ReadRawLines(std::int64_t pos, std::int32_t count, const std::function<void(std::string_view)>& put);
  // The same into one block (helpfile/topic_text.h), replacing what `text` held: the viewer's
  // way, with no allocation a line. After a failure `text` holds the lines that were read. With
  // `end`, a byte the topic's lines are known to end before (the next topic's body start), a long
  // topic is read by several threads at once. The lines are read in `encoding` (the index's:
  // TopicIndex::Encoding); a UTF-8 topic is read by one thread, as its tabs and link markers
  // are counted in characters.
  Status ReadTopic(std::int64_t pos, std::int32_t count, TopicText& text, std::int64_t end = -1,
                   charset::Encoding encoding = charset::Encoding::kCp437);

 private:
  platform::ReadOnlyFile file_;
  std::size_t blockSize_;
};

}  // namespace helpfile
