// SPDX-License-Identifier: MIT
#include "session/reading_state.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/directory.h"
#include "platform/replaced_file.h"

namespace engine {
namespace {

// Keeps a reader's place in a help file, with its history, forward list and marks, as a small text
// file, one for each help file path. FormatReadingState writes the version line, the help file's
// path and then a keyed line for each entry; ParseReadingState reads that text back and gives
// either a complete state or a problem, never part of a state. Both hold the lists to the same
// limits. ReadingStateFile ties them to the disk: Load fills loaded_, and Save replaces the file
// and records the outcome in written_ or error_.
constexpr std::string_view kVersionLine = "zavo-reading-state 1";
// A state file is a few KB; anything much larger is no state file of ours.
constexpr std::size_t kStateFileMax = std::size_t{64} * 1024;

// An entry takes exactly one line of the file, so a name with a line break in it would be read
// back as two lines.
bool Keepable(std::string_view name) {
  return name.size() <= kStateNameMax && name.find_first_of("\r\n") == std::string_view::npos;
}

// The last `max` of `names` that can be kept, in their order.
std::vector<std::string_view> Newest(const std::vector<std::string>& names, std::size_t max) {
  // The views point into `names`, which must outlive the result.
  std::vector<std::string_view> kept;
  for (const std::string& n : names)
    if (Keepable(n)) kept.emplace_back(n);
  // Unkeepable names are gone before the cut, so they take no place from good ones: with max 2, a,
  // b, c leaves b, c.
  if (kept.size() > max) kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(max));
  return kept;
}

// The whole text must be a number from 1 up: "12" passes; "", "0", "12x" and a value too big for
// 32 bits do not.
std::optional<std::int32_t> LineNumber(std::string_view text) {
  std::int32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1) return std::nullopt;
  return n;
}

template <typename T>
void KeepNewest(std::vector<T>& v, std::size_t max) {
  if (v.size() > max) v.erase(v.begin(), v.end() - static_cast<std::ptrdiff_t>(max));
}

}  // namespace

std::string FormatReadingState(const ReadingState& state, std::string_view realPath) {
  std::string text(kVersionLine);
  text += "\nfile ";
  text += realPath;
  text += '\n';
  const std::vector<std::string_view> history = Newest(state.history, kStateHistoryMax);
  if (!history.empty()) text += "line " + std::to_string(state.line < 1 ? 1 : state.line) + '\n';
  auto add = [&text](std::string_view key, std::string_view value) {
    text += key;
    text += ' ';
    text += value;
    text += '\n';
  };
  for (std::string_view h : history) add("history", h);
  for (std::string_view f : Newest(state.forward, kStateForwardMax)) add("forward", f);
  std::vector<const ReadingPlace*> marks;
  for (const ReadingPlace& m : state.marks)
    if (Keepable(m.topic)) marks.push_back(&m);
  KeepNewest(marks, kStateMarksMax);
  for (const ReadingPlace* m : marks) add("mark", std::to_string(m->line < 1 ? 1 : m->line) + ' ' + m->topic);
  return text;
}

// After the two fixed lines the keys may come in any order, but entries of one key keep theirs,
// since the newest is last. One bad line rejects the file.
ParsedReadingState ParseReadingState(std::string_view text, std::string_view realPath) {
  auto damaged = [](std::size_t lineNo) {
    return ParsedReadingState{std::nullopt, "line " + std::to_string(lineNo) + " is damaged"};
  };
  if (text.size() > kStateFileMax) return {std::nullopt, "it is too large"};
  ReadingState state;
  bool lineSeen = false;
  std::size_t lineNo = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return damaged(lineNo + 1);  // cut short: no line end
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    if (lineNo == 1) {
      if (line != kVersionLine) return {std::nullopt, "it is not a reading state of this version"};
      continue;
    }
    const std::size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    // A bare "history" or "forward" is let through as an empty name, which is what remains if the
    // space after the key is lost.
    if (space == std::string_view::npos && key != "history" && key != "forward") return damaged(lineNo);
    if (lineNo == 2) {
      if (key != "file") return damaged(lineNo);
      // The path is compared in full, so a state file whose name happens to match for another help
      // file is not taken.
      if (value != realPath) return {std::nullopt, "it is of another help file"};
      continue;
    }
    if (key == "line") {
      std::optional<std::int32_t> n = LineNumber(value);
      if (!n || lineSeen) return damaged(lineNo);
      state.line = *n;
      lineSeen = true;
    } else if (key == "history" && Keepable(value)) {
      state.history.emplace_back(value);
    } else if (key == "forward" && Keepable(value)) {
      state.forward.emplace_back(value);
    } else if (key == "mark") {
      const std::size_t gap = value.find(' ');
      std::optional<std::int32_t> n = LineNumber(value.substr(0, gap));
      if (!n || gap == std::string_view::npos || !Keepable(value.substr(gap + 1))) return damaged(lineNo);
      state.marks.push_back({std::string(value.substr(gap + 1)), *n});
    } else {
      return damaged(lineNo);
    }
  }
  if (lineNo < 2) return {std::nullopt, "it is cut short"};
  KeepNewest(state.history, kStateHistoryMax);
  KeepNewest(state.forward, kStateForwardMax);
  KeepNewest(state.marks, kStateMarksMax);
  if (state.history.empty()) state.line = 1;
  return {std::move(state), ""};
}

std::string ReadingStateDirectory(const char* xdgStateHome, const char* home) {
  // As the base directory rules have it: a relative XDG_STATE_HOME is not to be used.
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/') return std::string(xdgStateHome) + "/zavo";
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/state/zavo";
  return "";
}

// The hash covers the whole path, so files of the same name in different directories get different
// state files. The readable part is the last path component, cut to 40 bytes: "/a/My File.hlp"
// gives "My_File.hlp-", 16 hex digits and ".state".
std::string ReadingStateFileName(std::string_view realPath) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a, 64 bits
  for (char c : realPath) {
    // Without the cast, a byte above 0x7F would be sign-extended where char is signed, and the
    // name would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  const std::size_t slash = realPath.rfind('/');
  std::string name;
  for (char c : realPath.substr(slash == std::string_view::npos ? 0 : slash + 1)) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (name.size() < 40) name += plain ? c : '_';
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return name + "-" + hex + ".state";
}

ReadingStateFile::ReadingStateFile(std::string dir, std::string realPath)
    : dir_(std::move(dir)), realPath_(std::move(realPath)) {}

std::string ReadingStateFile::Path() const { return dir_ + "/" + ReadingStateFileName(realPath_); }

void ReadingStateFile::Load(std::string& warning) {
  loaded_.reset();
  std::ifstream in(Path(), std::ios::binary);
  if (!in) return;  // none yet
  std::string text;
  // One byte over the limit is enough for the parser to see that the file is too large, without
  // reading the rest.
  text.resize(kStateFileMax + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  ParsedReadingState parsed = ParseReadingState(text, realPath_);
  if (!parsed.state) {
    warning = "the reading state " + Path() + " is not used: " + parsed.problem;
    return;
  }
  loaded_ = std::move(parsed.state);
}

// error_ keeps the first failure only; a later success sets written_ but does not clear it.
bool ReadingStateFile::Save(const ReadingState& state) {
  std::string reason;
  if (!platform::MakeDirectories(dir_, 0700, reason)) {
    if (error_.empty()) error_ = "cannot keep the reading state in " + dir_ + ": " + reason;
    return false;
  }
  if (std::optional<std::string> failed = platform::ReplaceFile(Path(), FormatReadingState(state, realPath_))) {
    if (error_.empty()) error_ = "cannot keep the reading state in " + dir_ + ": " + *failed;
    return false;
  }
  written_ = true;
  return true;
}

}  // namespace engine
