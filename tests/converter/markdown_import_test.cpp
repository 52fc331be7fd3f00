// SPDX-License-Identifier: MIT
// Markdown made into a help file: every construct by a table of small documents and the help
// text each must give, the links between files and to headings, what is told of a link to no
// heading, and zavocheck's verdict on the result.

#include "converter/markdown_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/help_checker.h"
#include "common/temp_dir.h"

namespace {

using converter::MarkdownFile;
using converter::MarkdownOptions;
using converter::MarkdownToHelp;

// Converts small Markdown documents with MarkdownToHelp and compares the whole help text. The
// table of these cases serves two tests: one checks each case alone with its own options, the
// other joins the bodies of most cases into one document and runs the help checker over the
// result. Between them stand tests for links across several files, for the warnings about links
// without a heading, and for the byte-order mark. A new or changed case therefore has to suit both
// users of the table.
struct Case {
  const char* What;
  std::string Markdown;
  std::string Help;  // the whole help file
  // Rows that leave this out are converted with the defaults; the others mostly set a narrow
  // width, so that short texts already wrap.
  MarkdownOptions Options = {};
};

// Built at the first call and shared by both tests. The wording of What is more than a label: the
// test of the whole document skips rows that start with "a Contents". That test also cuts each
// Markdown text at its first blank line, so each row needs one after its heading.
const std::vector<Case>& Cases() {
  // Widths count characters, link markers included. At width 20, "alpha beta gamma" takes 16 and "
  // delta" would make 22, so delta moves down; the link takes 17, fits neither after delta nor
  // with " end" behind it, and gets a line to itself. Table columns are as wide as their widest
  // cell, here 6, 4 and 3, with two spaces between. A text line that reads .TOPIC: gets a space in
  // front, as it would otherwise open a topic.
  static const std::vector<Case> cases = {
      {"a Contents is made, listing the topics, the opening text first",
       "Opening words.\n\n# One\n\nText of one.\n\n## Two\n\nText of two.\n",
       ".TOPIC:\nContents\nOpening words.\n\n◄One►\n  ◄Two►\n"
       ".TOPIC:\nOne\nText of one.\n.TOPIC:\nTwo\nText of two.\n"},
      {"a Contents of the document's own is kept, no other is made", "# Contents\n\nSee [One](#one).\n\n# One\n\nx\n",
       ".TOPIC:\nContents\nSee ◄One►.\n.TOPIC:\nOne\nx\n"},
      {"--split-level 1 keeps level-2 headings in their topic, underlined",
       "# Contents\n\n## Part\n\ntext\n",
       ".TOPIC:\nContents\nPart\n────\n\ntext\n",
       {.width = 64, .splitLevel = 1}},
      {"paragraphs wrap at the width, links stay whole",
       "# Contents\n\nalpha beta gamma delta [Long Topic Name](#long-topic-name) end\n\n# Long Topic Name\n\nx\n",
       ".TOPIC:\nContents\nalpha beta gamma\ndelta\n◄Long Topic Name►\nend\n.TOPIC:\nLong Topic Name\nx\n",
       {.width = 20, .splitLevel = 2}},
      {"a link whose text is not the topic's name shows both; case does not matter",
       "# Contents\n\n[see here](#the-end) and [THE END](#the-end) and [x](<The End>)\n\n# The End\n\ny\n",
       ".TOPIC:\nContents\nsee here ◄The End► and ◄THE END► and x ◄The End►\n.TOPIC:\nThe End\ny\n"},
      {"other URLs are kept as text in brackets",
       "# Contents\n\n[site](https://example.org/a) and <https://example.org/b> and [pic](pic.png)\n",
       ".TOPIC:\nContents\nsite [https://example.org/a] and [https://example.org/b] and pic\n[pic.png]\n"},
      {"emphasis, strong text and code spans are plain", "# Contents\n\n*a* **b** `c d` ~~e~~\n",
       ".TOPIC:\nContents\na b c d e\n"},
      {"lists: bullets, numbers aligned, nesting, loose items apart",
       "# Contents\n\n- one\n- two\n  - inner\n\n9. nine\n10. ten\n\n* a\n\n* b\n",
       ".TOPIC:\nContents\n• one\n• two\n  • inner\n\n 9. nine\n10. ten\n\n• a\n\n• b\n"},
      {"a list item wraps under its text",
       "# Contents\n\n- aaaa bbbb cccc dddd\n",
       ".TOPIC:\nContents\n• aaaa bbbb\n  cccc dddd\n",
       {.width = 15, .splitLevel = 2}},
      {"code blocks are kept as they are, wider than the page or not",
       "# Contents\n\n```\nif (x)   {\n    y();  // a comment that runs past the page's width\n}\n```\n",
       ".TOPIC:\nContents\n  if (x)   {\n      y();  // a comment that runs past the page's width\n  }\n",
       {.width = 20, .splitLevel = 2}},
      {"tables are laid out in columns, aligned as the Markdown says",
       "# Contents\n\n| Name | Size | Mid |\n|:-----|-----:|:---:|\n| a | 1 | x |\n| bbbbbb | 22 | yyy |\n",
       ".TOPIC:\nContents\nName    Size  Mid\n──────  ────  ───\na          1   x\nbbbbbb    22  yyy\n"},
      {"HTML is text without its tags, an image its description, a comment nothing",
       "# Contents\n\n<p align=\"center\">\n<img src=\"a.svg\" alt=\"the main window\">\n<b>bold</b> words\n</p>\n\n"
       "<!-- a note -->\n\ntext <kbd>Tab</kbd> here<br>next\n",
       ".TOPIC:\nContents\n[image: the main window]\nbold words\n\ntext Tab here\nnext\n"},
      {"block quotes, rules and a hard break",
       "# Contents\n\n> said\n\n---\n\nline one  \nline two\n",
       ".TOPIC:\nContents\n│ said\n\n──────────\n\nline one\nline two\n",
       {.width = 10, .splitLevel = 2}},
      {"markers and control characters of the text do not make links or lines",
       "# Contents\n\n◄not a link► a\x01z\n\n.TOPIC:\n", ".TOPIC:\nContents\n<not a link> az\n\n .TOPIC:\n"},
      {"two headings of one name give two topics, the anchors follow GitHub's numbering",
       "# Contents\n\n[first](#notes), [second](#notes-1)\n\n# Notes\n\na\n\n# Notes\n\nb\n",
       ".TOPIC:\nContents\nfirst ◄Notes►, second ◄Notes (2)►\n.TOPIC:\nNotes\na\n.TOPIC:\nNotes (2)\nb\n"},
      {"a heading with nothing but deeper headings lists them", "# Contents\n\nx\n\n# Guide\n\n## Start\n\ns\n",
       ".TOPIC:\nContents\nx\n.TOPIC:\nGuide\n◄Start►\n.TOPIC:\nStart\ns\n"},
  };
  return cases;
}

TEST(MarkdownImport, EveryConstructGivesItsHelpText) {
  for (const Case& c : Cases()) {
    // The single file's name matters little here, as the links in the table lead to headings of
    // the same document.
    const converter::Imported r = MarkdownToHelp({{"doc.md", c.Markdown}}, c.Options);
    ASSERT_TRUE(r.ok) << c.What;
    EXPECT_EQ(r.text, c.Help) << c.What << "\nMarkdown:\n" << c.Markdown;
  }
}

TEST(MarkdownImport, LinksBetweenFilesLeadToTheirHeadings) {
  // Paths are resolved from the folder of the file that holds the link: "sub/c.md" in docs/a.md
  // means docs/sub/c.md. A link without a heading, like "./b.md", leads to the first heading of
  // that file.
  const converter::Imported r =
      MarkdownToHelp({{"docs/a.md", "# Start\n\n[use](b.md#usage), [b](./b.md), [deep](sub/c.md#c-2)\n"},
                      {"docs/b.md", "# Usage\n\nu\n\n### Usage detail\n"},
                      {"docs/sub/c.md", "# C\n\n## C 2\n\nc\n"}},
                     {});
  ASSERT_TRUE(r.ok);
  // No file has a Contents heading, so one is made over all three files, with level-2 topics
  // indented. "Usage detail" is at level 3, below the default split level of 2, and stays
  // underlined within its topic.
  EXPECT_EQ(r.text,
            ".TOPIC:\nContents\n◄Start►\n◄Usage►\n◄C►\n  ◄C 2►\n"
            ".TOPIC:\nStart\nuse ◄Usage►, b ◄Usage►, deep ◄C 2►\n"
            ".TOPIC:\nUsage\nu\n\nUsage detail\n────────────\n"
            ".TOPIC:\nC\n◄C 2►\n.TOPIC:\nC 2\nc\n");
  EXPECT_TRUE(r.warnings.empty());
}

TEST(MarkdownImport, ALinkToNoHeadingIsToldAtItsLineAndKeptAsText) {
  const converter::Imported r = MarkdownToHelp(
      {{"guide.md", "# Contents\n\nfine\n\nsee [gone](#gone) and\n[lost](<No Such Topic>) or [far](other.md#x)\n"}},
      {});
  ASSERT_TRUE(r.ok);
  // The two dead links keep only their text. other.md is not among the files given, so that link
  // is treated like any other address, kept in brackets and not warned about.
  EXPECT_EQ(r.text, ".TOPIC:\nContents\nfine\n\nsee gone and lost or far [other.md#x]\n");
  // Must stop the test if it fails, because the entries are read by index below.
  ASSERT_EQ(r.warnings.size(), 2U);
  EXPECT_EQ(r.warnings[0].file, "guide.md");
  EXPECT_EQ(r.warnings[0].line, 5U);
  // The column is that of the opening bracket: "see " takes four characters, so the link starts at
  // 5.
  EXPECT_EQ(r.warnings[0].column, 5U);
  EXPECT_EQ(r.warnings[0].message, "link to no heading: '#gone'");
  EXPECT_EQ(r.warnings[1].line, 6U);
  EXPECT_EQ(r.warnings[1].message, "link to no heading: 'No Such Topic'");
}

TEST(MarkdownImport, AsciiTextWithLinksFarOnIsMarkedUtf8) {
  // The viewers tell UTF-8 from a file's first 64 KiB; links after plain ASCII that long need
  // the byte-order mark, which the viewers and zavocheck skip.
  const std::string filler(70000, 'a');
  // The filler is longer than the 65536 bytes looked at, and the markers around the link are the
  // first characters beyond ASCII, so they come too late to be noticed.
  const converter::Imported r = MarkdownToHelp({{"d.md", "# Contents\n\n" + filler + "\n\n[x](#contents)\n"}}, {});
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.text.starts_with("\xEF\xBB\xBF.TOPIC:\n"));
  // Here the markers come early, so the text must start without the mark.
  const converter::Imported small = MarkdownToHelp({{"d.md", "# Contents\n\n[x](#contents)\n"}}, {});
  EXPECT_TRUE(small.text.starts_with(".TOPIC:\n"));
}

TEST(MarkdownImport, ZavocheckFindsNothingInAWholeDocument) {
  // Text before the first heading, which goes into the Contents that is made for this document.
  std::string markdown = "Intro.\n\n";
  int n = 0;
  for (const Case& c : Cases()) {
    if (std::string(c.What).starts_with("a Contents")) continue;
    // Drops the case's own heading: for "# Contents\n\n- one" the blank line is found at 10, and
    // the body starts at 12.
    const std::size_t body = c.Markdown.find("\n\n");
    std::string rest = c.Markdown.substr(body + 2);
    // Keep only the text under the case's first heading, without headings of its own.
    if (const std::size_t next = rest.find("\n# "); next != std::string::npos) rest.resize(next + 1);
    if (rest.find("◄") != std::string::npos || rest.find('\x01') != std::string::npos) continue;
    if (rest.find("```") != std::string::npos) continue;    // a wide line on purpose
    if (rest.find("\n## ") != std::string::npos) continue;  // an empty topic on purpose
    // A body of blanks alone would leave the topic under its new heading empty.
    if (rest.find_first_not_of(" \n") == std::string::npos) continue;
    // The running number keeps the headings apart, so no topic needs a "(2)" after its name.
    markdown += "# Case " + std::to_string(++n) + "\n\n" + rest + "\n";
  }
  // Many links above lost their heading when the bodies were cut, so this section adds two that
  // surely have one, in both ways of writing them.
  markdown += "# Links\n\n[a](#links) [b](<Links>)\n";
  // Uses the default options for the whole document, not those of the cases. Links without a
  // heading become text and add to r.warnings, which is not checked: the concern here is the help
  // file itself.
  const converter::Imported r = MarkdownToHelp({{"all.md", markdown}}, {});
  ASSERT_TRUE(r.ok);
  testutil::TempDir dir;
  const std::string path = dir.Write("all.txt", r.text);
  std::vector<std::string> findings;
  // Collects findings of every severity, since warnings count as failures here too.
  const checker::CheckResult check = checker::CheckHelpFile(
      path, {}, [&](const checker::Finding& f) { findings.push_back(std::to_string(f.line) + ": " + f.message); });
  EXPECT_EQ(check.errors, 0);
  EXPECT_EQ(check.warnings, 0);
  // Names each finding with its line, which the two counts alone would not tell.
  for (const std::string& f : findings) ADD_FAILURE() << f;
  // The Contents links to each case's topic, and more than ten cases stay in, so a lower count
  // means that links were not written or not recognised.
  EXPECT_GT(check.links, 10);
}

}  // namespace
