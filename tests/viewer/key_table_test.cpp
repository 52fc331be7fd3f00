// SPDX-License-Identifier: MIT
// The table of the page's keys against what a user reads about them: every row is a key of its
// own, and the key help window, --help, the man pages' KEYS and the README's list of keys name
// every key of the table (and no page key the table lacks).

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forms/keys/key_help.h"
#include "forms/keys/page_keys.h"
#include "zavo1/viewer1_config.h"
#include "zavo2/viewer2_config.h"

namespace {

using forms::PageKey;
using forms::PageKeyStroke;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Split(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + sep.size())
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

std::set<std::string> TableNames() {
  std::set<std::string> names;
  for (const PageKey& k : forms::PageKeys()) names.insert(std::string(k.name));
  return names;
}

TEST(PageKeyTable, EachRowIsTheKeyOfItsOwn) {
  for (const PageKey& k : forms::PageKeys()) {
    const PageKey* found = k.stroke.kind == PageKeyStroke::Kind::kChar
                               ? forms::PageKeyForChar(k.stroke.code)
                               : forms::PageKeyForKey(k.stroke.code, k.stroke.shift);
    EXPECT_EQ(found, &k) << k.name << " runs another row";
  }
  EXPECT_EQ(TableNames().size(), forms::PageKeys().size()) << "two rows of one name";
}

// The key help (F1, ?) and --help: each line of the key help is a line of --help, and together
// they name every key of the table.
TEST(PageKeyTable, KeyHelpAndHelpOptionListEveryKey) {
  for (const auto& [program, config] :
       {std::pair{ZAVO1_PROGRAM, &apps::Viewer1Config()}, std::pair{ZAVO2_PROGRAM, &apps::Viewer2Config()}}) {
    SCOPED_TRACE(program);
    const std::vector<std::string> lines = forms::KeyHelpLines(*config);
    std::set<std::string> listed;
    for (const forms::PageKeyLine& l : forms::PageKeyLines())
      for (const std::string& name : Split(l.keys, ", ")) listed.insert(name);
    EXPECT_EQ(listed, TableNames());
    for (const forms::PageKeyLine& l : forms::PageKeyLines()) {
      bool shown = false;
      for (const std::string& line : lines) shown = shown || (line.starts_with(l.keys + " ") && line.ends_with(l.help));
      EXPECT_TRUE(shown) << "the key help has no line for " << l.keys;
    }

    std::string out;
    FILE* p = popen((std::string("'") + program + "' --help").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    for (const std::string& line : lines)
      EXPECT_NE(out.find("\n  " + line + "\n"), std::string::npos) << "--help lacks: " << line;
  }
}

// The terms (.TP tags) of a man page's KEYS section, by subsection, as the reader sees them
// ("Page Up, Page Down"), split into key names.
std::map<std::string, std::set<std::string>> ManKeyTerms(const std::string& page) {
  std::map<std::string, std::set<std::string>> terms;
  std::istringstream in(page);
  std::string line, section, subsection;
  bool tag = false;
  while (std::getline(in, line)) {
    if (line.starts_with(".SH ")) section = line.substr(4);
    if (section != "KEYS") continue;
    if (line.starts_with(".SS ")) subsection = line.substr(4);
    if (line.starts_with(".TP")) {
      tag = true;
      continue;
    }
    if (!tag) continue;
    tag = false;
    // .B joins its words with spaces; .BR alternates fonts between its words, with no space.
    const bool alternating = line.starts_with(".BR ");
    if (!alternating && !line.starts_with(".B ")) continue;
    std::string text, word;
    std::vector<std::string> words;
    bool quoted = false;
    for (char c : line.substr(line.find(' ') + 1) + " ") {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ' ' && !quoted) {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    for (std::size_t i = 0; i < words.size(); ++i) text += (i > 0 && !alternating ? " " : "") + words[i];
    for (const char* font : {"\\fR", "\\fB", "\\fI", "\\fP"})
      for (std::size_t at; (at = text.find(font)) != std::string::npos;) text.erase(at, 3);
    for (const std::string& name : Split(text, ", ")) terms[subsection].insert(name);
  }
  return terms;
}

TEST(PageKeyTable, ManPagesDescribeEveryKey) {
  // The subsections of the page's own keys; the others also hold the windows' keys.
  const std::set<std::string> pageOnly = {"Links", "Scrolling", "Finding in the page", "Going back and forward",
                                          "Buttons"};
  for (const auto& [page, config] :
       {std::pair{"zavo1.1.in", &apps::Viewer1Config()}, std::pair{"zavo2.1.in", &apps::Viewer2Config()}}) {
    SCOPED_TRACE(page);
    const auto terms = ManKeyTerms(ReadFile(std::string(ZAVO_SOURCE_DIR) + "/docs/man/" + page));
    std::set<std::string> all;
    for (const auto& [sub, names] : terms) all.insert(names.begin(), names.end());
    for (const std::string& name : TableNames()) EXPECT_TRUE(all.contains(name)) << "KEYS does not describe " << name;
    // The sibling viewers' access keys are the button bar's, not the page's table.
    std::set<std::string> known = TableNames();
    for (const forms::SiblingButton& b : config->siblings)
      known.insert(std::string("Alt+") + b.caption[b.caption.find('&') + 1]);
    for (const auto& [sub, names] : terms) {
      if (!pageOnly.contains(sub)) continue;
      for (const std::string& name : names)
        EXPECT_TRUE(known.contains(name)) << "KEYS/" << sub << " describes " << name << ", which the page has not";
    }
  }
}

// The README's table of the page's keys is the key help's, line for line.
TEST(PageKeyTable, ReadmeListsThePageKeys) {
  std::istringstream in(ReadFile(std::string(ZAVO_SOURCE_DIR) + "/README.md"));
  std::string line;
  while (std::getline(in, line) && !line.starts_with("| Keys in the page |")) {
  }
  ASSERT_TRUE(in) << "the README has no table of the keys in the page";
  std::getline(in, line);  // |---|---|
  std::vector<forms::PageKeyLine> rows;
  while (std::getline(in, line) && line.starts_with("| ")) {
    std::vector<std::string> cells = Split(line.substr(2, line.size() - 4), " | ");
    ASSERT_EQ(cells.size(), 2u) << line;
    std::string keys;
    for (const std::string& name : Split(cells[0], ", ")) {
      EXPECT_TRUE(name.size() > 2 && name.front() == '`' && name.back() == '`') << line;
      keys += (keys.empty() ? "" : ", ") + name.substr(1, name.size() - 2);
    }
    rows.push_back({keys, cells[1]});
  }
  const std::vector<forms::PageKeyLine> want = forms::PageKeyLines();
  ASSERT_EQ(rows.size(), want.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].keys, want[i].keys) << "row " << i;
    EXPECT_EQ(rows[i].help, want[i].help) << "row " << i;
  }
}

}  // namespace
