// SPDX-License-Identifier: MIT
#pragma once
// What the importers (Markdown, Info) share: a help file's text written topic by topic in UTF-8,
// outside text made plain (nothing in it read as a link marker, a line end or the end of the
// file), and topic names made unique as the viewers compare them.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace converter {

// `utf8` as text of a help line: ◄ and ► become < and > (they would start and end links), a
// control character other than TAB is dropped, an invalid byte becomes U+FFFD.
std::string PlainText(std::string_view utf8);

// The cells `utf8` takes on the page, link markers included (each takes one).
std::size_t TextCells(std::string_view utf8);

// The help file's text, in order: topics, each a name and its lines.
class HelpTextWriter {
 public:
  void BeginTopic(std::string_view name);
  // One line of the current topic, its trailing spaces dropped; a line that would read as a
  // topic marker gets a space in front.
  void AddLine(std::string_view line);
  std::size_t Topics() const { return topics_; }
  // The whole text. It starts with a byte-order mark when its first part alone would not show a
  // viewer it is UTF-8 (plain ASCII there, other characters further on).
  std::string Finish();

 private:
  std::string text_;
  std::size_t topics_ = 0;
};

// Topic names as the viewers tell them apart (Unicode simple case folding): the wanted name,
// or, when a topic of that name is there already, the name with " (2)", " (3)", ... after it.
class TopicNamer {
 public:
  std::string Unique(std::string_view wanted);
  bool Taken(std::string_view name) const;

 private:
  std::unordered_map<std::string, int> uses_;  // folded name: how many topics want it
};

}  // namespace converter
