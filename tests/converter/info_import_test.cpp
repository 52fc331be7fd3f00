// SPDX-License-Identifier: MIT
// Info manuals made into help files: a small manual made here with every construct (menus,
// *note references, one broken across lines, an anchor, an index node, an image, references
// into another manual), the same manual split into gzip-compressed parts, and the real
// manuals of Debian's coreutils, grep, sed and findutils where they are installed.

#include "converter/info_import.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "checker/help_checker.h"
#include "common/gzip.h"
#include "common/temp_dir.h"

namespace {

using namespace std::string_literals;

// Turns Info manuals into help text and compares it with what is expected, first for made-up
// manuals, then for installed ones. These nodes plus TagTable form one manual, which is converted
// from memory by InfoToHelp and again from split files by ImportInfoFile; both must give kHelp, so
// a change to the nodes needs the same change there. Smaller manuals cover odd references and
// names. Installed manuals are measured against their own tag tables and then read by the help
// checker. The s suffix below is needed because the text holds NUL bytes, where a plain literal
// would end.
const std::string kNodes =
    "\x1f\nFile: demo.info,  Node: Top,  Next: Intro,  Up: (dir)\n"
    "\n"
    "Demo\n****\n"
    "\n"
    "* Menu:\n"
    "\n"
    "* Intro::                Getting going.\n"
    "* Details: More.         The rest.\n"
    "* Index::\n"
    "\n"
    "\x1f\nFile: demo.info,  Node: Intro,  Next: More,  Prev: Top,  Up: Top\n"
    "\n"
    "Read *note More:: first, and *note the\n"
    "fine print: Spot. Also *note (other)Far:: and *Note Index::.\n"
    "\x00\x08[image src=\"pic.png\" alt=\"a picture\"\x00\x08]\n"
    "\x1f\nFile: demo.info,  Node: More,  Prev: Intro,  Up: Top\n"
    "\n"
    "More text.\n"
    "An anchor is here.\n"
    "\x1f\nFile: demo.info,  Node: Index,  Prev: More,  Up: Top\n"
    "\n"
    "\x00\x08[index\x00\x08]\n"
    "* Menu:\n"
    "\n"
    "* colon: in entry:                      More.                (line 3)\n"
    "* going:                                Intro.               (line 2)\n"s;

// Gives the table that names the nodes and the anchor. The offsets are round figures, not real
// places: Top is given as 1, though "Preamble.\n" alone puts ten bytes before it. Their order
// matters for the anchor: Spot at 450 lies between More at 400 and Index at 500, so a reference to
// Spot leads to More. The literals are cut after \x7f because the digits that follow would be read
// as part of the escape.
std::string TagTable(bool indirect) {
  return std::string("\x1f\nTag Table:\n") + (indirect ? "(Indirect)\n" : "") +
         "Node: Top\x7f"
         "1\nNode: Intro\x7f"
         "200\nNode: More\x7f"
         "400\nRef: Spot\x7f"
         "450\nNode: Index\x7f"
         "500\n"
         "\x1f\nEnd Tag Table\n\x1f\nLocal Variables:\ncoding: utf-8\nEnd:\n";
}

// Top becomes Contents, in the links back to it as well. Menu descriptions keep their column: "*
// Details: More." and nine spaces take 25 columns, as do "* Details: ◄More►" and eight. The
// reference broken across two lines is joined on the second, so that its link stays whole.
const std::string kHelp =
    ".TOPIC:\nContents\nNext: ◄Intro►  Up: (dir)\n\nDemo\n****\n\n* Menu:\n\n"
    "* ◄Intro►                Getting going.\n"
    "* Details: ◄More►        The rest.\n"
    "* ◄Index►\n"
    ".TOPIC:\nIntro\nNext: ◄More►  Prev: ◄Contents►  Up: ◄Contents►\n\n"
    "Read see ◄More► first, and\n"
    "see the fine print ◄More►. Also see (other)Far:: and See ◄Index►.\n"
    "[image: a picture]\n"
    ".TOPIC:\nMore\nPrev: ◄Intro►  Up: ◄Contents►\n\nMore text.\nAn anchor is here.\n"
    ".TOPIC:\nIndex\nPrev: ◄More►  Up: ◄Contents►\n\n* Menu:\n\n"
    "* colon: in entry: ◄More►                                    (line 3)\n"
    "* going: ◄Intro►                                             (line 2)\n";

using testutil::Gzip;

TEST(InfoImport, EveryConstructOfAManual) {
  const converter::Imported r =
      converter::InfoToHelp("Preamble.\n" + kNodes + TagTable(false), "demo", [](const std::string&, std::string& e) {
        // The callback hands out the parts of a split manual. This manual is in one piece, so its
        // text must come out right although no part can be had.
        e = "no parts";
        return std::optional<std::string>();
      });
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.text, kHelp);
  // Top, Intro, More and Index; the anchor Spot is in the tag table too but makes no topic.
  EXPECT_EQ(r.topics, 4U);
  EXPECT_TRUE(r.warnings.empty());
}

TEST(InfoImport, ASplitCompressedManualReadsTheSame) {
  testutil::TempDir dir;
  // Cuts just before a node's separator, so each part holds two whole nodes, and the links between
  // Intro and More cross from one part to the other.
  const std::size_t cut = kNodes.find("\x1f\nFile: demo.info,  Node: More");
  // One part is compressed and the other is plain, so a single manual needs both ways of reading.
  dir.Write("demo.info-1.gz", Gzip("Part one.\n" + kNodes.substr(0, cut)));
  dir.Write("demo.info-2", "Part two.\n" + kNodes.substr(cut));
  dir.Write("demo.info.gz", Gzip("Main.\n\x1f\nIndirect:\ndemo.info-1.gz: 10\ndemo.info-2: 300\n" + TagTable(true)));
  // The main file, the bare name without a suffix, and a part on its own must all lead to the
  // whole manual.
  for (const char* name : {"demo.info.gz", "demo", "demo.info-2"}) {
    const converter::Imported r = converter::ImportInfoFile((dir.path() / name).string());
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
    EXPECT_EQ(r.text, kHelp) << name;
  }
  // Only now, since the loop above needs both parts. A manual that lacks a part is refused as a
  // whole, with the part's name in the error.
  std::filesystem::remove(dir.path() / "demo.info-2");
  const converter::Imported missing = converter::ImportInfoFile((dir.path() / "demo.info.gz").string());
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("demo.info-2"), std::string::npos) << missing.error;
}

TEST(InfoImport, AReferenceToNoNodeIsToldAndOneToAnotherManualKeptAsText) {
  const std::string manual =
      "\x1f\nFile: m.info,  Node: Top,  Up: (dir)\n\nSee *note Nowhere::.  Also *note the\n   libc: (libc)Far\n"
      "Away.\n";
  const converter::Imported r = converter::InfoToHelp(manual, "m", {});
  ASSERT_TRUE(r.ok);
  // The reference into another manual is no link, and keeps its lines as they were.
  EXPECT_EQ(r.text, ".TOPIC:\nContents\nUp: (dir)\n\nSee see Nowhere::.  Also see the\n   libc: (libc)Far\nAway.\n");
  // Only the reference within this manual is told; the one to libc cannot be checked here and
  // gives no warning.
  ASSERT_EQ(r.warnings.size(), 1U);
  EXPECT_EQ(r.warnings[0].message, "reference to no node: 'Nowhere'");
}

// The first node takes the name Contents, so the node that really has that name becomes "Contents
// (2)". The Next and Prev links must follow the new names, or they would lead to the wrong topic.
TEST(InfoImport, AManualWithoutTopOpensAtItsFirstNode) {
  const std::string manual =
      "\x1f\nFile: m.info,  Node: First,  Next: Contents\n\nfirst\n"
      "\x1f\nFile: m.info,  Node: Contents,  Prev: First\n\nsecond\n";
  const converter::Imported r = converter::InfoToHelp(manual, "m", {});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text,
            ".TOPIC:\nContents\nNext: ◄Contents (2)►\n\nfirst\n"
            ".TOPIC:\nContents (2)\nPrev: ◄Contents►\n\nsecond\n");
}

// Found by the import fuzzer: a node named by control characters alone gave an empty name line.
TEST(InfoImport, ANodeNamedByControlCharactersGetsANameLine) {
  // Without its control characters the second node has no name left, and its place in the manual
  // supplies one, "Node 2".
  const std::string manual = "\x1f\nFile: m.info,  Node: Top\n\nx\n\x1f\nFile: m.info,  Node: \x01\x02\n\ny\n";
  const converter::Imported r = converter::InfoToHelp(manual, "m", {});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, ".TOPIC:\nContents\n\nx\n.TOPIC:\nNode 2\n\ny\n");
}

// The real manuals, as Debian installs them: every node a topic, as many as the tag table
// names, and no broken link.
TEST(InfoImport, DebiansManualsConvertWhole) {
  int converted = 0;
  for (const char* manual : {"coreutils", "grep", "sed", "find"}) {
    const std::string path = std::string("/usr/share/info/") + manual + ".info.gz";
    // A missing manual is passed over, so the test also runs on systems with only some of them.
    if (!std::filesystem::exists(path)) {
      std::printf("skipping %s: %s is not installed\n", manual, path.c_str());
      continue;
    }
    const converter::Imported r = converter::ImportInfoFile(path);
    ASSERT_TRUE(r.ok) << manual << ": " << r.error;
    for (const converter::ImportNote& w : r.warnings) ADD_FAILURE() << manual << ": " << w.message;
    // The tag table's nodes, counted from the file itself.
    gzFile gz = gzopen(path.c_str(), "rb");
    ASSERT_NE(gz, nullptr);
    std::string main;
    char block[65536];
    // gzread gives the number of bytes read, 0 at the end and less than 0 on an error, so only a
    // positive count is appended.
    for (int n; (n = gzread(gz, block, sizeof block)) > 0;) main.append(block, static_cast<std::size_t>(n));
    gzclose(gz);
    // The separator may stand on the same line as the title or on a line of its own; both
    // spellings are looked for.
    const std::size_t table =
        main.find("\x1fTag Table:") == std::string::npos ? main.find("\x1f\nTag Table:") : main.find("\x1fTag Table:");
    ASSERT_NE(table, std::string::npos) << manual;
    std::size_t nodes = 0;
    // Starting at the table keeps lines of the manual's text out of the count, and "Ref:" entries
    // do not match. Each match begins at the line end of the entry before, so going on from at + 1
    // misses no neighbour.
    for (std::size_t at = main.find("\nNode: ", table); at != std::string::npos; at = main.find("\nNode: ", at + 1))
      ++nodes;
    EXPECT_EQ(r.topics, nodes) << manual;

    testutil::TempDir dir;
    const std::string help = dir.Write(std::string(manual) + ".txt", r.text);
    std::vector<std::string> broken;
    // Only errors are collected for the report; warnings from the checker do not fail this test.
    const checker::CheckResult check = checker::CheckHelpFile(help, {}, [&](const checker::Finding& f) {
      if (f.kind == checker::Severity::kError) broken.push_back(std::to_string(f.line) + ": " + f.message);
    });
    EXPECT_EQ(check.topics, static_cast<std::int64_t>(nodes)) << manual;
    EXPECT_EQ(check.errors, 0) << manual;
    for (const std::string& b : broken) ADD_FAILURE() << manual << ":" << b;
    // Guards against a conversion that leaves references as plain text: that would have no broken
    // links either, but too few links.
    EXPECT_GT(check.links, static_cast<std::int64_t>(nodes)) << manual;
    ++converted;
  }
  // With no manual converted nothing was proved, so the test is reported as skipped and not as
  // passed.
  if (converted == 0) GTEST_SKIP() << "none of the manuals is installed (the coreutils, grep, sed, findutils packages)";
}

}  // namespace
