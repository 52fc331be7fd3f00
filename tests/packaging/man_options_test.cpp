// SPDX-License-Identifier: MIT
// Each man page's OPTIONS describe its program's option table, no more and no less: every
// option the parser reads has a term of its own there, and every option a term names is one the
// parser reads.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "checker/zavocheck_cli.h"
#include "common/command_line.h"
#include "converter/zavopack_cli.h"
#include "exporter/zavoexport_cli.h"
#include "options/option_table.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Roff as the reader sees it: "\-" a hyphen, no font changes, no quotes.
std::string Plain(std::string line) {
  for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) line.replace(at, 2, "-");
  for (std::size_t at; (at = line.find("\\f")) != std::string::npos;) line.erase(at, 3);
  std::erase(line, '"');
  return line;
}

// The option names ("--topic", "-t") in `text`, where each starts a word.
std::set<std::string> OptionNames(const std::string& text) {
  static const std::regex name(R"((?:^|[\s,\[=])(--[a-z][a-z0-9-]*|-[A-Za-z]))");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  return names;
}

struct Section {
  std::set<std::string> terms;  // the names in the .TP tags
  std::string text;             // all of it, as the reader sees it
};

Section ManOptions(const std::string& page) {
  Section s;
  std::istringstream in(page);
  std::string line;
  bool options = false, tag = false;
  while (std::getline(in, line)) {
    if (line.starts_with(".SH ")) options = line == ".SH OPTIONS";
    if (!options) continue;
    s.text += Plain(line) + "\n";
    if (line.starts_with(".TP")) {
      tag = true;
      continue;
    }
    if (tag && !line.empty() && line[0] == '.') {
      std::set<std::string> names = OptionNames(Plain(line.substr(line.find(' ') + 1)));
      s.terms.insert(names.begin(), names.end());
    }
    tag = false;
  }
  return s;
}

std::set<std::string> TableNames(options::OptionTable table) {
  std::set<std::string> names;
  for (const options::Option& o : table) {
    if (!o.longName.empty()) names.insert(std::string(o.longName));
    if (o.shortName != 0) names.insert(std::string("-") + o.shortName);
  }
  return names;
}

TEST(ManPageOptions, EachPageDescribesItsProgramsTable) {
  const struct {
    const char* page;
    options::OptionTable table;
    options::OptionTable inText;  // options of an option, described in its paragraph
  } pages[] = {
      {"zavo1.1.in", apps::ViewerOptions(), apps::GrepOptions()},
      {"zavo2.1.in", apps::ViewerOptions(), apps::GrepOptions()},
      {"zavocheck.1.in", checker::ZavocheckOptions(), {}},
      {"zavoexport.1.in", exporter::ZavoexportOptions(), {}},
      {"zavopack.1.in", converter::ZavopackOptions(), {}},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    const Section man = ManOptions(ReadFile(std::string(ZAVO_SOURCE_DIR) + "/docs/man/" + p.page));
    ASSERT_FALSE(man.terms.empty()) << "no OPTIONS section";
    const std::set<std::string> table = TableNames(p.table);
    for (const std::string& name : table) EXPECT_TRUE(man.terms.contains(name)) << "OPTIONS does not describe " << name;
    for (const std::string& name : man.terms)
      EXPECT_TRUE(table.contains(name)) << "OPTIONS describes " << name << ", which the program does not read";
    const std::set<std::string> said = OptionNames(man.text);
    for (const std::string& name : TableNames(p.inText))
      EXPECT_TRUE(said.contains(name)) << "OPTIONS does not mention " << name;
  }
}

// The usage prints each row of a table once, its names first on its line.
TEST(ManPageOptions, UsagePrintsEveryRow) {
  for (options::OptionTable table : {apps::ViewerOptions(), apps::GrepOptions(), checker::ZavocheckOptions(),
                                     exporter::ZavoexportOptions(), converter::ZavopackOptions()}) {
    const std::string usage = options::Usage(table);
    for (const options::Option& o : table) {
      const std::string name = o.longName.empty() ? std::string("-") + o.shortName : std::string(o.longName);
      EXPECT_NE(usage.find(name), std::string::npos) << name;
      const std::string help(o.help.substr(0, o.help.find('\n')));
      EXPECT_NE(usage.find(help), std::string::npos) << help;
    }
  }
}

}  // namespace
