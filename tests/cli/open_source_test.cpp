// SPDX-License-Identifier: MIT
// Markdown documents and Info manuals opened as help files by the programs themselves, as a
// user runs them: --list, --dump, --dump-all, --grep and --where on each kind of file (a .md,
// an .info, an .info.gz made here with zlib, a split manual with its indirect table and
// compressed parts, a manual found by its name on INFOPATH), what a damaged or oversized
// compressed file gives, the cache of conversions between runs, and the Info manuals Debian
// installs.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/gzip.h"
#include "common/shell_run.h"
#include "common/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testutil::Outcome;
using testutil::Quoted;
using testutil::ReadFile;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using testutil::Gzip;

const std::string kMarkdown =
    "# Guide\n"
    "\n"
    "Start with the [usage](#usage) and read the notes.\n"
    "\n"
    "## Usage\n"
    "\n"
    "Run the tool with a *file* name.\n"
    "\n"
    "## Notes\n"
    "\n"
    "- one note on widgets\n"
    "- another note\n";

// A manual of three nodes, whole: the nodes, then the tag table.
const std::string kInfoNodes =
    "This is tool.info, produced by hand for a test.\n"
    "\x1f\nFile: tool.info,  Node: Top,  Next: Invoking,  Up: (dir)\n"
    "\n"
    "The tool\n********\n"
    "\n"
    "* Menu:\n"
    "\n"
    "* Invoking::     How to run it.\n"
    "* Bugs::         What goes wrong.\n"
    "\n"
    "\x1f\nFile: tool.info,  Node: Invoking,  Next: Bugs,  Prev: Top,  Up: Top\n"
    "\n"
    "Run tool with a gadget, as *note Bugs:: says.\n"
    "\x1f\nFile: tool.info,  Node: Bugs,  Prev: Invoking,  Up: Top\n"
    "\n"
    "Report every sprocket that breaks.\n"s;

const std::string kInfoTags =
    "\x1f\nTag Table:\nNode: Top\x7f"
    "49\nNode: Invoking\x7f"
    "250\nNode: Bugs\x7f"
    "380\n\x1f\nEnd Tag Table\n"s;

class OpenSource : public ::testing::Test {
 public:
  // Runs viewer `program` with `args` in the temporary directory, after the shell words
  // `before` ("INFOPATH=... "), with nothing on its standard input.
  Outcome Run(const char* program, const std::vector<std::string>& args, const std::string& before = "") {
    // The cache of conversions is the test's own.
    return testutil::RunInShell(dir_.path(), "export XDG_CACHE_HOME=" + Quoted(Path(".cache")) + " && " + before,
                                program, args);
  }
  Outcome Zavo1(const std::vector<std::string>& args, const std::string& before = "") {
    return Run(ZAVO1_PROGRAM, args, before);
  }
  Outcome Zavo2(const std::vector<std::string>& args, const std::string& before = "") {
    return Run(ZAVO2_PROGRAM, args, before);
  }
  std::string Write(const std::string& name, const std::string& bytes) const { return dir_.Write(name, bytes); }
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }
  // INFOPATH set to the directory `sub` of the temporary directory, and nothing else.
  std::string InfoPathTo(const std::string& sub) const { return "INFOPATH=" + Quoted(Path(sub)) + " "; }

 protected:
  testutil::TempDir dir_;
};

TEST_F(OpenSource, AMarkdownDocumentListsDumpsAndGrepsAsAHelpFile) {
  Write("guide.md", kMarkdown);
  const Outcome list = Zavo1({"--list", "guide.md"});
  ASSERT_EQ(list.Status, 0) << list.Err;
  EXPECT_EQ(Lines(list.Out), (std::vector<std::string>{"Contents", "Guide", "Usage", "Notes"}));

  const Outcome dump = Zavo1({"--dump=Usage", "guide.md"});
  ASSERT_EQ(dump.Status, 0) << dump.Err;
  EXPECT_NE(dump.Out.find("Run the tool with a file name."), std::string::npos) << dump.Out;
  EXPECT_EQ(dump.Out.find('*'), std::string::npos) << "emphasis is plain text: " << dump.Out;

  const Outcome all = Zavo2({"--dump-all", "guide.md"});
  ASSERT_EQ(all.Status, 0) << all.Err;
  EXPECT_NE(all.Out.find("• one note on widgets"), std::string::npos) << all.Out;
  // The link to a heading is a link to its topic.
  EXPECT_NE(all.Out.find("Start with the [usage] and read"), std::string::npos) << all.Out;

  const Outcome grep = Zavo1({"--grep", "widgets", "guide.md"});
  ASSERT_EQ(grep.Status, 0) << grep.Err;
  EXPECT_EQ(Lines(grep.Out), (std::vector<std::string>{"Notes:1:• one note on widgets"}));
}

TEST_F(OpenSource, MarkdownIsWrappedAtTheViewersPageWidth) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
  Write("long.md", "# Long\n\n" + words + "\n");
  for (const auto& [program, width] :
       {std::pair{ZAVO1_PROGRAM, std::size_t{75}}, std::pair{ZAVO2_PROGRAM, std::size_t{64}}}) {
    SCOPED_TRACE(program);
    const Outcome dump = Run(program, {"--dump=Long", "long.md"});
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    std::size_t longest = 0;
    for (const std::string& line : Lines(dump.Out)) longest = std::max(longest, line.size());
    EXPECT_LE(longest, width) << dump.Out;
    EXPECT_GT(longest, width - 8) << "wrapped far short of the page: " << dump.Out;
  }
}

TEST_F(OpenSource, AnInfoManualPlainCompressedOrSplitListsItsNodes) {
  const std::string whole = kInfoNodes + kInfoTags;
  // The split manual: its main file holds the indirect table, the nodes are in two parts.
  const std::size_t cut = kInfoNodes.find("\x1f\nFile: tool.info,  Node: Bugs");
  const std::string preamble = "This is tool.info, produced by hand for a test.\n";
  const std::string part1 = preamble + kInfoNodes.substr(preamble.size(), cut - preamble.size());
  const std::string part2 = preamble + kInfoNodes.substr(cut);
  const std::string main = preamble + "\x1f\nIndirect:\ntool.info-1: 49\ntool.info-2: 380\n" +
                           "\x1f\nTag Table:\n(Indirect)\nNode: Top\x7f" + "49\nNode: Invoking\x7f" +
                           "250\nNode: Bugs\x7f" + "380\n\x1f\nEnd Tag Table\n";
  fs::create_directories(Path("plain"));
  fs::create_directories(Path("packed"));
  fs::create_directories(Path("split"));
  fs::create_directories(Path("bare"));
  Write("plain/tool.info", whole);
  Write("packed/tool.info.gz", Gzip(whole));
  Write("split/tool.info.gz", Gzip(main));
  Write("split/tool.info-1.gz", Gzip(part1));
  Write("split/tool.info-2", part2);     // one part left uncompressed
  Write("bare/manual.gz", Gzip(whole));  // told an Info manual by its text
  for (const char* file :
       {"plain/tool.info", "packed/tool.info.gz", "split/tool.info.gz", "split/tool.info-2", "bare/manual.gz"}) {
    SCOPED_TRACE(file);
    const Outcome list = Zavo2({"--list", file});
    ASSERT_EQ(list.Status, 0) << list.Err;
    EXPECT_EQ(Lines(list.Out), (std::vector<std::string>{"Contents", "Invoking", "Bugs"}));
    const Outcome grep = Zavo2({"--grep", "sprocket", file});
    ASSERT_EQ(grep.Status, 0) << grep.Err;
    EXPECT_EQ(Lines(grep.Out), (std::vector<std::string>{"Bugs:3:Report every sprocket that breaks."}));
    const Outcome dump = Zavo1({"--raw", "--dump=Invoking", file});
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    EXPECT_NE(dump.Out.find("\u25c4Bugs\u25ba"), std::string::npos) << "the *note is a link: " << dump.Out;
  }
}

TEST_F(OpenSource, ABareNameIsFoundOnInfoPathAfterTheHelpPath) {
  const std::string whole = kInfoNodes + kInfoTags;
  fs::create_directories(Path("info1"));
  fs::create_directories(Path("info2"));
  fs::create_directories(Path("work"));
  Write("info2/tool.info.gz", Gzip(whole));
  Write("info2/other", whole);  // NAME alone, as the Info reader finds it too
  const struct {
    std::vector<std::string> infoPath;  // directories of the temporary directory
    std::string name;
    std::string found;  // the file --where names, "" for none
  } cases[] = {
      {{"info1", "info2"}, "tool", "info2/tool.info.gz"},
      {{"info2"}, "other", "info2/other"},
      {{"info1"}, "tool", ""},  // in no directory of the path
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.infoPath.front() + " " + c.name);
    std::string infoPath;
    for (const std::string& d : c.infoPath) infoPath += (infoPath.empty() ? "" : ":") + Path(d);
    const std::string env = "cd work && INFOPATH=" + Quoted(infoPath) + " ";
    const Outcome where = Zavo1({"--where", c.name}, env);
    const Outcome list = Zavo2({"--list", c.name}, env);
    if (c.found.empty()) {
      EXPECT_EQ(where.Status, 1);
      EXPECT_EQ(list.Status, 1);
      EXPECT_EQ(list.Err, "zavo2: " + c.name + ": No such file or directory\n");
      continue;
    }
    ASSERT_EQ(where.Status, 0) << where.Err;
    EXPECT_EQ(Lines(where.Out).at(0), Path(c.found));
    // The directories searched end with the Info path's.
    const std::vector<std::string> lines = Lines(where.Out);
    std::vector<std::string> tail(lines.end() - static_cast<std::ptrdiff_t>(c.infoPath.size() + 1), lines.end());
    std::vector<std::string> want;
    for (const std::string& d : c.infoPath) want.push_back("  " + Path(d) + " (an Info manual's)");
    want.push_back("  /usr/share/info (an Info manual's)");
    EXPECT_EQ(tail, want);
    ASSERT_EQ(list.Status, 0) << list.Err;
    EXPECT_EQ(Lines(list.Out), (std::vector<std::string>{"Contents", "Invoking", "Bugs"}));
  }
  // A help file of that name on the help path comes first.
  Write("work/tool", ".TOPIC:\nContents\nA help file.\n");
  const Outcome own = Zavo2({"--list", "tool"}, "cd work && " + InfoPathTo("info2"));
  ASSERT_EQ(own.Status, 0) << own.Err;
  EXPECT_EQ(Lines(own.Out), (std::vector<std::string>{"Contents"}));
}

TEST_F(OpenSource, ADamagedOrOversizedCompressedFileIsToldAndNotShown) {
  // One member of a mebibyte of text, repeated: 300 MiB once uncompressed, 300 KiB here.
  const std::string member = Gzip(std::string(std::size_t{1} << 20, 'a'));
  std::string bomb;
  for (int i = 0; i < 300; ++i) bomb += member;
  Write("bomb.info.gz", bomb);
  std::string cut = Gzip(kInfoNodes + kInfoTags);
  cut.resize(cut.size() / 2);
  Write("cut.info.gz", cut);
  std::string flipped = Gzip(kInfoNodes + kInfoTags);
  for (std::size_t i = 20; i < flipped.size() - 8; i += 7) flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
  Write("flipped.info.gz", flipped);
  Write("text.gz", "not compressed at all\n");
  // A split manual whose two parts hold 150 MiB each: too much together.
  std::string half;
  for (int i = 0; i < 150; ++i) half += member;
  Write("split.info", "\x1f\nIndirect:\nsplit.info-1: 1\nsplit.info-2: 2\n\x1f\nTag Table:\n(Indirect)\n");
  Write("split.info-1.gz", half);
  Write("split.info-2.gz", half);
  // A Markdown document larger than the cap (a sparse file: nothing is written).
  Write("huge.md", "# Huge\n");
  fs::resize_file(Path("huge.md"), std::uintmax_t{300} << 20);
  const struct {
    std::string file, message;
  } cases[] = {
      {"bomb.info.gz", "bomb.info.gz: uncompresses to more than 256 MiB, the most read"},
      {"split.info", "split.info: split.info-2: the manual holds more than 256 MiB, the most read"},
      {"huge.md", "huge.md: holds more than 256 MiB, the most read"},
      {"cut.info.gz", "cut.info.gz: damaged or cut-short gzip data"},
      {"flipped.info.gz", "flipped.info.gz: damaged or cut-short gzip data"},
      {"text.gz", "text.gz: not gzip data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--list", c.file}, std::vector<std::string>{"--grep", "x", c.file}}) {
      const Outcome r = Zavo2(args);
      EXPECT_EQ(r.Status, args[0] == "--grep" ? 2 : 1);
      EXPECT_EQ(r.Err, "zavo2: " + c.message + "\n");
      EXPECT_EQ(r.Out, "");
    }
  }
}

TEST_F(OpenSource, AHelpFileKeepsItsMeaningWhateverItHolds) {
  // A help file whose text is an Info manual's is still a help file: its name says so.
  Write("TOOL.TXT", ".TOPIC:\nContents\n" + kInfoNodes);
  const Outcome list = Zavo2({"--list", "TOOL.TXT"});
  ASSERT_EQ(list.Status, 0) << list.Err;
  EXPECT_EQ(Lines(list.Out), (std::vector<std::string>{"Contents"}));
  // A compressed help file is read as what it holds.
  Write("help.gz", Gzip(".TOPIC:\nContents\nPacked.\n.TOPIC:\nMore\nText.\n"));
  const Outcome packed = Zavo2({"--list", "help.gz"});
  ASSERT_EQ(packed.Status, 0) << packed.Err;
  EXPECT_EQ(Lines(packed.Out), (std::vector<std::string>{"Contents", "More"}));
}

TEST_F(OpenSource, TheDebianCoreutilsManualOpensByItsName) {
  const fs::path manual = "/usr/share/info/coreutils.info.gz";
  if (!fs::exists(manual)) GTEST_SKIP() << manual << " is not installed (Debian's coreutils package ships it)";
  fs::create_directories(Path("empty"));
  // INFOPATH names an empty directory: /usr/share/info is looked in after it.
  const Outcome list = Zavo2({"--list", "coreutils"}, InfoPathTo("empty"));
  ASSERT_EQ(list.Status, 0) << list.Err;
  const std::vector<std::string> topics = Lines(list.Out);
  EXPECT_GT(topics.size(), 200U);
  EXPECT_EQ(topics.front(), "Contents");
  EXPECT_NE(std::find(topics.begin(), topics.end(), "ls invocation"), topics.end());
  const Outcome grep = Zavo2({"--grep", "--case", "Sort text files", manual.string()});
  ASSERT_EQ(grep.Status, 0) << grep.Err;
  EXPECT_NE(grep.Out.find("Contents:"), std::string::npos) << grep.Out.substr(0, 2000);
  const Outcome where = Zavo1({"--where", "coreutils"}, "INFOPATH= ");
  ASSERT_EQ(where.Status, 0) << where.Err;
  EXPECT_EQ(Lines(where.Out).at(0), manual.string());
}

// The help file made is kept in the cache directory and read from there while the source is as it
// was; a save of the source is converted again, in place of the entry before.
TEST_F(OpenSource, AConvertedFileIsKeptUntilItsSourceChanges) {
  Write("guide.md", kMarkdown);
  ASSERT_EQ(Zavo2({"--list", "guide.md"}).Status, 0);
  const fs::path cache = Path(".cache/zavo");
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(cache)) entries.push_back(e.path());
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(fs::status(cache).permissions() & fs::perms::all, fs::perms::owner_all);
  // What the entry says is what the next run shows: it is read, not converted again.
  std::ofstream(entries[0], std::ios::binary | std::ios::trunc) << ".TOPIC:\nContents\n.TOPIC:\nFrom the cache\n";
  EXPECT_EQ(Lines(Zavo2({"--list", "guide.md"}).Out), (std::vector<std::string>{"Contents", "From the cache"}));
  // zavo1 wraps at another width: an entry of its own.
  EXPECT_EQ(Lines(Zavo1({"--list", "guide.md"}).Out),
            (std::vector<std::string>{"Contents", "Guide", "Usage", "Notes"}));
  // A save: converted again, and the entry before is gone.
  Write("guide.md", kMarkdown + "\n## Later\n\nAdded.\n");
  fs::last_write_time(Path("guide.md"), fs::file_time_type::clock::now() + std::chrono::seconds(3));
  EXPECT_EQ(Lines(Zavo2({"--list", "guide.md"}).Out),
            (std::vector<std::string>{"Contents", "Guide", "Usage", "Notes", "Later"}));
  EXPECT_FALSE(fs::exists(entries[0]));
  std::size_t count = 0;
  for (auto it = fs::directory_iterator(cache); it != fs::directory_iterator(); ++it) ++count;
  EXPECT_EQ(count, 2U) << "one entry for each viewer's width";
}

TEST_F(OpenSource, ACacheThatCannotBeWrittenIsNoFailure) {
  Write("guide.md", kMarkdown);
  Write("not-a-directory", "x");
  for (const std::string& env :
       {"XDG_CACHE_HOME=" + Quoted(Path("not-a-directory")) + " ", "HOME= XDG_CACHE_HOME= "s}) {
    SCOPED_TRACE(env);
    const Outcome list = Zavo2({"--list", "guide.md"}, env);
    ASSERT_EQ(list.Status, 0) << list.Err;
    EXPECT_EQ(list.Err, "");
    EXPECT_EQ(Lines(list.Out), (std::vector<std::string>{"Contents", "Guide", "Usage", "Notes"}));
  }
}

}  // namespace
