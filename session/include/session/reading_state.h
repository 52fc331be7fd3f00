// SPDX-License-Identifier: MIT
#pragma once
// Where the reader left a help file, kept from one run to the next: the topic and line on
// display with the history around it (shown again with --resume), and the places the reader
// marked. One small text file a help file, named by the file's real path, under the user's state
// directory ($XDG_STATE_HOME/zavo, or ~/.local/state/zavo):
//
//   zavo-reading-state 1
//   file /usr/share/zavo/ZAVO1.TXT
//   line 12
//   history Contents
//   history Keys
//   forward Printing
//   mark 40 Keys
//
// The version line first, then the real path of the help file it is of; then the line of the
// page's top row, the history oldest first (the last entry is the topic on display), the topics
// Forward goes to (the next one last) and the marks, each a line and a topic name. A name is the
// rest of its line, as the index spells it. A file of another help file (two paths under one
// name) or one that does not read so is not used, and says why in one line; it is never fatal.
// Parsing and formatting are pure functions of the text; ReadingStateFile reads and writes it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A topic and the line of the page's top row there (from 1).
struct ReadingPlace {
  std::string topic;
  std::int32_t line = 1;
  friend bool operator==(const ReadingPlace&, const ReadingPlace&) = default;
};

struct ReadingState {
  std::vector<std::string> history;  // oldest first; the last is the topic on display; none: no place kept
  std::vector<std::string> forward;  // what Forward shows, the next one last
  std::int32_t line = 1;             // the top row's line in history.back()
  std::vector<ReadingPlace> marks;   // in the order they were set
  friend bool operator==(const ReadingState&, const ReadingState&) = default;
};

// What is kept at most, so that a state file stays a few KB whatever the reader does: the
// newest history entries, the next topics of Forward and the newest marks; a name longer than
// kStateNameMax bytes (or holding a line break) is not kept.
constexpr std::size_t kStateHistoryMax = 20;
constexpr std::size_t kStateForwardMax = 8;
constexpr std::size_t kStateMarksMax = 12;
constexpr std::size_t kStateNameMax = 80;

// The text of `state` for the help file at `realPath`, within the limits above.
std::string FormatReadingState(const ReadingState& state, std::string_view realPath);

struct ParsedReadingState {
  std::optional<ReadingState> state;  // none when the text is damaged or of another file
  std::string problem;                // then why, in a few words ("line 3 is damaged")
};
// Reads `text` as the state of the help file at `realPath`.
ParsedReadingState ParseReadingState(std::string_view text, std::string_view realPath);

// The directory the state files are kept in: $XDG_STATE_HOME/zavo when `xdgStateHome` is a full
// path, else $HOME/.local/state/zavo; "" when neither is given (nothing is kept then).
std::string ReadingStateDirectory(const char* xdgStateHome, const char* home);
// The name of the state file of the help file at `realPath` in that directory: its base name
// (letters, digits, '.', '-' and '_' only) and a hash of the whole path.
std::string ReadingStateFileName(std::string_view realPath);

// The state file of one help file, read once at the start and written whole each time.
class ReadingStateFile {
 public:
  // `dir` as ReadingStateDirectory says; `realPath` the help file's real path.
  ReadingStateFile(std::string dir, std::string realPath);

  // Reads the file. No file yet is no state and no warning; a damaged or foreign one is no state,
  // with a one-line `warning` naming it and saying why.
  void Load(std::string& warning);
  // What Load read; none when nothing usable was there.
  const std::optional<ReadingState>& Loaded() const { return loaded_; }
  // Writes `state` whole (a temporary file renamed over the old one), making the directory
  // when it is missing. False on a failure, which Error() keeps (the first one).
  bool Save(const ReadingState& state);
  // The first failure to write, one line ("" = none).
  const std::string& Error() const { return error_; }
  // Save has written the file at least once.
  bool Written() const { return written_; }
  std::string Path() const;

 private:
  std::string dir_;
  std::string realPath_;
  std::optional<ReadingState> loaded_;
  std::string error_;
  bool written_ = false;
};

}  // namespace engine
