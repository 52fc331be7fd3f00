// SPDX-License-Identifier: MIT
// The zavopack program itself, run as a user runs it: its failures (a table: each with its
// status, its message and OUT left as it was, with no temporary file behind), the line-end
// options, standard input and output, an OUT that is a FIFO or a device, an IN that changes
// while it is read, a file-size limit, a signal while OUT is written, too little memory,
// --help and --version.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/shell_run.h"
#include "common/signal_while_writing.h"
#include "common/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using testutil::Outcome;
using testutil::Quoted;
using testutil::ReadFile;

// The names go into a set, so a comparison does not depend on the order the directory is read in.
// Names that start with a dot are included, so a dot file left behind shows up too; a subdirectory
// is named but not entered.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// GoogleTest makes a new fixture, and with it a new dir_, for each test. The arguments are names
// relative to that directory, so the expected messages can hold plain names such as in.txt. Path
// and Write are public because the set-up lambdas of the failure table call them through a
// ZavopackRun&, and a derived test class cannot reach a protected member that way.
class ZavopackRun : public ::testing::Test {
 public:
  // Runs zavopack with `args` in the temporary directory, `input` on its standard input, after
  // the shell commands `before` ("ulimit -f 8 && ", "VAR=value ").
  Outcome Zavopack(const std::vector<std::string>& args, const std::string& input = "",
                   const std::string& before = "") {
    // Standard input comes from a file, which is written even when `input` is empty. It lies in
    // the directory under test, so it has to go again before the caller lists the names there:
    // many tests compare that list exactly.
    dir_.Write(".stdin", input);
    Outcome r = testutil::RunInShell(dir_.path(), before, ZAVOPACK_PROGRAM, args, (dir_.path() / ".stdin").string());
    fs::remove(dir_.path() / ".stdin");
    return r;
  }
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const { return dir_.Write(name, bytes); }

 protected:
  testutil::TempDir dir_;
};

// Each row starts from an emptied directory with a known OUT.TXT, lets setUp add its files, and
// compares the directory before and after the run. A new row therefore needs no clean-up of its
// own.
TEST_F(ZavopackRun, AFailureSaysWhyAndLeavesOutAsItWas) {
  struct Case {
    const char* what;
    // Called inside the loop, once the directory has been emptied and OUT.TXT written. Files made
    // while the table is being built would be wiped before their row ran.
    std::function<std::vector<std::string>(ZavopackRun&)> setUp;  // the arguments
    int status;
    std::string err;  // what standard error holds, "DIR" standing for the directory
  };
  const Case cases[] = {
      {"a character code page 437 has no byte for",
       [](ZavopackRun& t) {
         // The column counts characters, not bytes: "second" takes columns 1 to 6, the space 7,
         // and the dash, three bytes in UTF-8, is the one character at column 8.
         t.Write("in.txt", "first line\nsecond \u2014 line\n");
         return std::vector<std::string>{"--to-cp437", "in.txt", "OUT.TXT"};
       },
       1,
       "in.txt:2:8: error: '\u2014' (U+2014) has no code page 437 byte\n"
       "zavopack: OUT.TXT not written: 1 error in in.txt\n"},
      {"invalid UTF-8",
       [](ZavopackRun& t) {
         // A tab counts as one column: tab 1, a 2, b 3, so the bad byte is at 4. Invalid UTF-8
         // also brings the hint about --to-utf8, which the row above, valid UTF-8 with an
         // unmappable character, does not get.
         t.Write("in.txt", "ok\n\tab\xFF\n");
         return std::vector<std::string>{"--to-cp437", "in.txt", "OUT.TXT"};
       },
       1,
       "in.txt:2:4: error: invalid UTF-8: byte 0xFF\nzavopack: OUT.TXT not written: 1 error in in.txt\n"
       "zavopack: in.txt is not UTF-8 text: if it is code page 437, --to-utf8 reads it\n"},
      {"control bytes in the file's name, shown as escapes",
       [](ZavopackRun& t) {
         // ESC ] 0 ; text BEL is the sequence that sets a terminal's window title. Printed raw,
         // this file name would act on the user's terminal, so the messages must show ESC as \e
         // and BEL as \x07, both times the name appears.
         t.Write("in\x1b]0;x\a.txt", "\x01\n");
         return std::vector<std::string>{"--to-cp437", "in\x1b]0;x\a.txt", "OUT.TXT"};
       },
       1,
       "in\\e]0;x\\x07.txt:1:1: error: U+0001 is a control character; the glyph of byte 1 is '☺' (U+263A)\n"
       "zavopack: OUT.TXT not written: 1 error in in\\e]0;x\\x07.txt\n"},
      {"a missing input",
       [](ZavopackRun&) {
         return std::vector<std::string>{"--to-utf8", "missing.txt", "OUT.TXT"};
       },
       1, "zavopack: missing.txt: No such file or directory\n"},
      {"a missing Markdown file, after one that is there",
       [](ZavopackRun& t) {
         // The first file is good, so this row shows that one missing input among several is
         // enough to leave OUT.TXT alone.
         t.Write("a.md", "# A\n");
         return std::vector<std::string>{"--from-markdown", "a.md", "gone.md", "OUT.TXT"};
       },
       1, "zavopack: gone.md: No such file or directory\n"},
      {"a missing Info manual",
       [](ZavopackRun&) {
         return std::vector<std::string>{"--from-info", "gone.info", "OUT.TXT"};
       },
       1, "zavopack: gone.info: No such file or directory\n"},
      {"an Info manual whose part is missing",
       [](ZavopackRun& t) {
         // The Indirect table names a part, m.info-1, that is not made here. The message gives the
         // manual first and then the part, so the user sees which file asked for it. The literal
         // is split after \x7f because a hex escape takes in every hex digit that follows, and the
         // offset 10 would become part of it.
         t.Write("m.info",
                 "\x1f\nIndirect:\nm.info-1: 10\n\x1f\nTag Table:\n(Indirect)\nNode: Top\x7f"
                 "10\n\x1f\nEnd Tag Table\n");
         return std::vector<std::string>{"--from-info", "m.info", "OUT.TXT"};
       },
       1, "zavopack: m.info: m.info-1: No such file or directory\n"},
      {"a file that is no Info manual",
       [](ZavopackRun& t) {
         t.Write("plain.txt", "just text\n");
         return std::vector<std::string>{"--from-info", "plain.txt", "OUT.TXT"};
       },
       1, "zavopack: plain.txt: no Info nodes in it\n"},
      {"a directory as input",
       [](ZavopackRun& t) {
         fs::create_directory(t.Path("sub"));
         return std::vector<std::string>{"--to-utf8", "sub", "OUT.TXT"};
       },
       1, "zavopack: sub: Is a directory\n"},
      {"an output in a directory that is not there",
       [](ZavopackRun& t) {
         // The message names OUT as the user typed it, not any temporary file.
         t.Write("in.txt", "text\n");
         return std::vector<std::string>{"--to-cp437", "in.txt", "nowhere/OUT.TXT"};
       },
       1, "zavopack: nowhere/OUT.TXT: No such file or directory\n"},
      {"an output that is a directory",
       [](ZavopackRun& t) {
         t.Write("in.txt", "text\n");
         // The directory exists before the names are listed, so the comparison after the run also
         // shows that it was not removed or replaced.
         fs::create_directory(t.Path("sub"));
         return std::vector<std::string>{"--to-cp437", "in.txt", "sub"};
       },
       1, "zavopack: sub: Is a directory\n"},
      {"bad usage",
       [](ZavopackRun&) {
         // in.txt is not made in this row or the next, yet neither complains of a missing file:
         // the arguments are judged before any input is opened. Bad usage gives status 2, where a
         // failed conversion gives 1.
         return std::vector<std::string>{"--to-cp437", "in.txt"};
       },
       2, "zavopack: no OUT after 'in.txt': the file to write ('-' for standard output) (see zavopack --help)\n"},
      {"no direction",
       [](ZavopackRun&) {
         return std::vector<std::string>{"in.txt", "OUT.TXT"};
       },
       2,
       "zavopack: say which way to convert: --to-cp437, --to-utf8, --from-markdown or --from-info (see zavopack "
       "--help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one fixture, so what the last one left has to go first. remove_all is needed
    // because some rows make a directory.
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
    Write("OUT.TXT", "the old content\r\n");
    const std::vector<std::string> args = c.setUp(*this);
    // Listed after setUp, so that the row's own input files are part of what must still be there.
    const std::set<std::string> before = Names(dir_.path());
    const Outcome r = Zavopack(args);
    EXPECT_EQ(r.Status, c.status);
    EXPECT_EQ(r.Err, c.err);
    // Messages belong on standard error; a failure writes nothing to standard output.
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(ReadFile(Path("OUT.TXT")), "the old content\r\n");
    EXPECT_EQ(Names(dir_.path()), before);  // no temporary file left behind
  }
}

// The link in guide.md names a file and a heading's anchor, the one in more.md a heading's title
// in the other file; both must resolve across the two inputs. The dead link is only a warning: the
// status stays 0, OUT is written, and the link's text "this" stays as plain text.
TEST_F(ZavopackRun, MarkdownIsImportedAndALinkToNoHeadingToldByItsLine) {
  Write("guide.md", "# Start\n\nRead [more](more.md#next-steps).\n\nAnd [this](#gone).\n");
  Write("more.md", "# Next steps\n\nSee [Start](<Start>).\n");
  const Outcome r = Zavopack({"--from-markdown", "--width", "75", "guide.md", "more.md", "OUT.TXT"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Err, "guide.md:5:5: warning: link to no heading: '#gone'\n");
  // A Contents topic with a link to each file's heading is put in front. Where a link's text
  // differs from the title, both are kept, as in "more ◄Next steps►"; where they are the same, as
  // with Start, the link alone stands.
  EXPECT_EQ(ReadFile(Path("OUT.TXT")),
            ".TOPIC:\nContents\n◄Start►\n◄Next steps►\n.TOPIC:\nStart\nRead more ◄Next steps►.\n\nAnd this.\n"
            ".TOPIC:\nNext steps\nSee ◄Start►.\n");
  // Standard input in, standard output out.
  const Outcome piped = Zavopack({"--from-markdown", "-", "-"}, "# Contents\n\n*x*\n");
  EXPECT_EQ(piped.Status, 0);
  // The input has a heading called Contents itself, so that becomes the first topic and no list is
  // made in front of it. The emphasis marks are dropped.
  EXPECT_EQ(piped.Out, ".TOPIC:\nContents\nx\n");
}

// The node Top becomes the topic Contents, and each reference to it has to follow that change.
// "(dir)" lies outside this manual, so it stays plain text, and the File and Node fields of the
// header lines are dropped.
TEST_F(ZavopackRun, AnInfoManualIsImported) {
  Write("m.info",
        "\x1f\nFile: m.info,  Node: Top,  Next: Two,  Up: (dir)\n\n* Menu:\n\n* Two::   the second\n"
        "\x1f\nFile: m.info,  Node: Two,  Prev: Top,  Up: Top\n\nBack to *note Top::.\n");
  const Outcome r = Zavopack({"--from-info", "m.info", "-"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  // The note to Top keeps the node's name as text before the link, because the topic it leads to
  // now has another title.
  EXPECT_EQ(r.Out,
            ".TOPIC:\nContents\nNext: ◄Two►  Up: (dir)\n\n* Menu:\n\n* ◄Two►   the second\n"
            ".TOPIC:\nTwo\nPrev: ◄Contents►  Up: ◄Contents►\n\nBack to see Top ◄Contents►.\n");
}

TEST_F(ZavopackRun, AnOutputDirectoryThatCannotBeWrittenLeavesOutAsItWas) {
  Write("in.txt", "text\n");
  fs::create_directory(Path("ro"));
  Write("ro/OUT.TXT", "the old content\r\n");
  // Only the directory loses its write permission; the mode of OUT.TXT is not touched. The run
  // must fail because nothing can be created beside OUT, and must not fall back to writing into
  // OUT directly.
  fs::permissions(Path("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  // Root passes over permission bits, so the mode alone does not tell whether the directory is
  // read-only for this user. Creating a file there does.
  const bool probeWritten = static_cast<bool>(std::ofstream(Path("ro/probe")));
  if (probeWritten) {
    fs::permissions(Path("ro"), fs::perms::owner_all);
    GTEST_SKIP() << "a read-only directory can be written by this user (root): nothing to test";
  }
  const Outcome r = Zavopack({"--to-cp437", "in.txt", "ro/OUT.TXT"});
  // The permission comes back straight after the run, before the checks, since removing the files
  // in ro needs it.
  fs::permissions(Path("ro"), fs::perms::owner_all);
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "zavopack: ro/OUT.TXT: Permission denied\n");
  EXPECT_EQ(ReadFile(Path("ro/OUT.TXT")), "the old content\r\n");
  EXPECT_EQ(Names(Path("ro")), std::set<std::string>{"OUT.TXT"});
}

TEST_F(ZavopackRun, TellsAtMostAHundredErrorsThenHowManyMore) {
  Write("in.txt", std::string(150, '\xFF'));
  const Outcome r = Zavopack({"--to-cp437", "in.txt", "OUT.TXT"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("in.txt:1:100: error: invalid UTF-8: byte 0xFF\nzavopack: in.txt: 50 more errors not shown\n"
                       "zavopack: OUT.TXT not written: 150 errors in in.txt\n"
                       "zavopack: in.txt is not UTF-8 text: if it is code page 437, --to-utf8 reads it\n"),
            std::string::npos)
      << r.Err;
  // There was no OUT.TXT before this run, so a failure must not leave a new one either.
  EXPECT_FALSE(fs::exists(Path("OUT.TXT")));
}

TEST_F(ZavopackRun, WritesTheLineEndsAskedForAndEachDirectionsOwnByDefault) {
  struct Case {
    std::vector<std::string> options;
    std::string in, out;
  };
  // Without an option, --to-cp437 writes CRLF and --to-utf8 writes LF. The first row mixes LF and
  // CRLF: the CRLF must not become CR CR LF, and the last line, which has no end, gets none. A
  // lone CR counts as a line end too, so "a\rb\r\n" gives two lines.
  const Case cases[] = {
      {{"--to-cp437"},
       "a ◄b►\nc\r\nd",
       "a \x11"
       "b\x10\r\nc\r\nd"},
      {{"--to-cp437", "--crlf"}, "a\nb\n", "a\r\nb\r\n"},
      {{"--to-cp437", "--lf"}, "a\r\nb\r\n", "a\nb\n"},
      {{"--to-utf8"}, "\x82t\x82\r\n\x11x\x10\r\n", "été\n◄x►\n"},
      {{"--to-utf8", "--lf"}, "a\rb\r\n", "a\nb\n"},
      {{"--to-utf8", "--crlf"}, "a\nb\n", "a\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    // The trace is taken before the file names are added; after that, back() would be "out" in
    // each row.
    SCOPED_TRACE(args.back());
    Write("in", c.in);
    args.insert(args.end(), {"in", "out"});
    const Outcome r = Zavopack(args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(ReadFile(Path("out")), c.out);
  }
}

TEST_F(ZavopackRun, ReadsStandardInputAndWritesStandardOutputForADash) {
  // The byte-order mark is taken as a mark, not as a character: it gives no error and no byte in
  // the output. The line end becomes CRLF although OUT is a pipe of text, since the direction
  // decides it.
  Outcome r = Zavopack({"--to-cp437", "-", "-"}, "\xEF\xBB\xBF╔═╗\n");
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "\xC9\xCD\xBB\r\n");

  Write("in.TXT", "\xC9\xCD\xBB\r\n");
  r = Zavopack({"--to-utf8", "in.TXT", "-"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "╔═╗\n");

  r = Zavopack({"--to-utf8", "-", "out.txt"}, "\x11x\x10");
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(ReadFile(Path("out.txt")), "◄x►");

  // With "-" for both files, the messages put (standard input) and (standard output) where the
  // file names would stand.
  r = Zavopack({"--to-cp437", "-", "-"}, "\u2014\n");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Out, "");  // nothing of a failed conversion reaches standard output either
  EXPECT_EQ(r.Err,
            "(standard input):1:1: error: '\u2014' (U+2014) has no code page 437 byte\n"
            "zavopack: (standard output) not written: 1 error in (standard input)\n");
}

TEST_F(ZavopackRun, ReplacesAnExistingOutputKeepingItsPermissions) {
  Write("in.txt", "new\n");
  Write("OUT.TXT", "old\r\n");
  // Mode 0640 differs from the 0644 or 0600 that a newly made file commonly gets, so a replacement
  // that did not take over the old mode would show here.
  fs::permissions(Path("OUT.TXT"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const Outcome r = Zavopack({"--to-cp437", "in.txt", "OUT.TXT"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadFile(Path("OUT.TXT")), "new\r\n");
  EXPECT_EQ(fs::status(Path("OUT.TXT")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"in.txt", "OUT.TXT"}));
}

TEST_F(ZavopackRun, EveryByteComesBackThroughBothDirections) {
  std::string cp437;
  for (int b = 0; b < 256; ++b) {
    // LF and CR are left out of the run of 254 other bytes because they are read as line ends: a
    // lone one would come back as CRLF. NUL and the other control bytes stay in. Line ends are
    // added below only as CRLF, the form that --to-cp437 writes by default.
    if (b != '\n' && b != '\r') cp437 += static_cast<char>(b);
  }
  cp437 += "\r\nsecond line\r\n";
  Write("IN.TXT", cp437);
  Outcome r = Zavopack({"--to-utf8", "IN.TXT", "utf8.txt"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  r = Zavopack({"--to-cp437", "utf8.txt", "BACK.TXT"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadFile(Path("BACK.TXT")), cp437);
}

// IN and OUT are the same file, so the input has to be read in full before OUT is replaced.
TEST_F(ZavopackRun, ConvertsAFileInPlace) {
  Write("f", "\x11\xC4\x10\r\n");
  Outcome r = Zavopack({"--to-utf8", "f", "f"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadFile(Path("f")), "◄─►\n");
  r = Zavopack({"--to-cp437", "f", "f"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadFile(Path("f")), "\x11\xC4\x10\r\n");
}

TEST_F(ZavopackRun, WarnsWhenTheInputOfToUtf8LooksLikeUtf8Already) {
  // The two bytes of é are valid UTF-8, which brings the warning, but each is converted on its
  // own: 0xC3 is ├ and 0xA9 is ⌐ in code page 437. It is a warning only, so the status is 0.
  Write("in.txt", "caf\xC3\xA9\n");
  const Outcome r = Zavopack({"--to-utf8", "in.txt", "-"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Err, "in.txt: warning: this looks like UTF-8 already; converted as code page 437 all the same\n");
  EXPECT_EQ(r.Out, "caf├⌐\n");
}

TEST_F(ZavopackRun, PrintsItsUsageAndTheProjectsVersion) {
  Outcome r = Zavopack({"--version"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, std::string("zavopack ") + ZAVO_VERSION + "\n");
  for (const char* help : {"--help", "-h"}) {
    r = Zavopack({help});
    EXPECT_EQ(r.Status, 0);
    // rfind from position 0 can match only at the start, so this asks whether the output begins
    // with the usage line.
    EXPECT_EQ(r.Out.rfind("Usage: zavopack --to-cp437", 0), 0U) << r.Out;
    EXPECT_NE(r.Out.find("--to-utf8"), std::string::npos);
    EXPECT_NE(r.Out.find("--crlf"), std::string::npos);
    // The line break and indent before the option and the two spaces after it match its own entry
    // in the list, not a mention of it in the usage line or in another option's text.
    for (const char* option : {"--from-markdown  ", "--from-info  ", "--width=N  ", "--split-level=N  "})
      EXPECT_NE(r.Out.find(std::string("\n      ") + option), std::string::npos) << option;
    EXPECT_EQ(r.Err, "");
  }
}

// An OUT that is a FIFO or a device is written into, never replaced by a regular file.
TEST_F(ZavopackRun, WritesIntoAFifoInsteadOfReplacingIt) {
  Write("in.txt", "\x11x\x10\r\n");
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  // Held open for reading and writing here, so that zavopack's open does not wait for a reader.
  const int fd = ::open(Path("pipe").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  const Outcome r = Zavopack({"--to-utf8", "in.txt", "pipe"});
  std::string got(64, '\0');
  // The data waits in the FIFO after zavopack has ended, because fd still holds it open. With
  // O_NONBLOCK an empty FIFO makes read return -1 instead of blocking the test; the string is then
  // cut to nothing and the comparison fails.
  const ssize_t n = ::read(fd, got.data(), got.size());
  ::close(fd);
  got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(got, "◄x►\n");
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"in.txt", "pipe"}));
}

TEST_F(ZavopackRun, WritesIntoACharacterDeviceInsteadOfReplacingIt) {
  Write("in.txt", "text\r\n");
  // A node of the null device of our own, so that a fault here cannot touch the system's.
  if (::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "cannot make a device node here (" << std::strerror(errno) << "): nothing to test";
  // The second round goes through a symbolic link, which must stay a link while the device behind
  // it is written to.
  fs::create_symlink("null", Path("link"));
  for (const char* out : {"null", "link"}) {
    SCOPED_TRACE(out);
    const Outcome r = Zavopack({"--to-utf8", "in.txt", out});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    EXPECT_TRUE(fs::is_character_file(Path("null")));
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"in.txt", "link", "null"}));
  }
}

TEST_F(ZavopackRun, RefusesAnOutThatIsAnotherKindOfFile) {
  Write("in.txt", "text\r\n");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("sock");
  // sun_path is a short fixed array, and the temporary directory's path may be long. The length is
  // checked before the copy, which takes the terminating zero along.
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  const Outcome r = Zavopack({"--to-utf8", "in.txt", "sock"});
  ::close(fd);
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "zavopack: sock: not a regular file, a FIFO or a character device: not replaced\n");
  // Closing the descriptor does not remove a bound socket's name, so if it were gone, zavopack
  // would have removed it.
  EXPECT_TRUE(fs::is_socket(Path("sock")));
}

// IN cut short while it is read (by a hook preloaded into zavopack, after its first read):
// refused, OUT as it was.
TEST_F(ZavopackRun, AnInputThatChangesWhileItIsReadIsRefused) {
  Write("in.txt", std::string(200000, 'a') + "\r\n");
  Write("OUT.TXT", "the old content\n");
  // A sanitizer build of zavopack refuses to start when another library is loaded ahead of its
  // runtime, as a preloaded one is, unless that check is turned off; a plain build ignores the
  // variable. The text ends in a space because the program's name follows it.
  const Outcome r = Zavopack({"--to-utf8", "in.txt", "OUT.TXT"}, "",
                             "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" + Quoted(ZAVO_FILE_HOOKS) +
                                 " ZAVO_HOOK_SHRINK=" + Quoted(Path("in.txt")) + " ZAVO_HOOK_SHRINK_AFTER=1 ");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "zavopack: in.txt: changed while it was read\n");
  // The file held 200000 + 2 = 200002 bytes, and the hook leaves half of them. Without this check,
  // a hook that did nothing would be hard to tell from a zavopack that missed the change.
  EXPECT_EQ(fs::file_size(Path("in.txt")), 100001U);  // the hook did cut it
  EXPECT_EQ(ReadFile(Path("OUT.TXT")), "the old content\n");
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"in.txt", "OUT.TXT"}));
}

// A file-size limit (ulimit -f) is a write error told as one, not a SIGXFSZ that ends the
// program with OUT's temporary file left.
TEST_F(ZavopackRun, AFileSizeLimitIsAWriteErrorAndLeavesOutAsItWas) {
  Write("in.txt", std::string(64 << 10, 'a') + "\r\n");
  Write("OUT.TXT", "the old content\n");
  // The input is 65536 bytes and a line end. Shells count this limit in blocks of 512 or 1024
  // bytes, so 8 means 4096 or 8192 bytes, far too few either way.
  const Outcome r = Zavopack({"--to-utf8", "in.txt", "OUT.TXT"}, "", "ulimit -f 8 && ");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "zavopack: OUT.TXT: File too large\n");
  EXPECT_EQ(ReadFile(Path("OUT.TXT")), "the old content\n");
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"in.txt", "OUT.TXT"}));
}

TEST_F(ZavopackRun, ASignalWhileOutIsWrittenLeavesNoTemporaryFile) {
  Write("in.txt", "text\r\n");
  Write("OUT.TXT", "the old content\n");
  // The three rounds share the same files, which works because each must leave the directory as it
  // found it.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    const testutil::SignalledRun run = testutil::SignalWhileWriting(
        ZAVOPACK_PROGRAM, {"--to-utf8", "in.txt", "OUT.TXT"}, dir_.path(), ZAVO_FILE_HOOKS, sig);
    // If the run was not stopped in the middle of writing, the checks below would prove nothing,
    // so the test ends here.
    ASSERT_TRUE(run.Stopped) << "zavopack wrote no temporary file";
    // The program has to die of the signal itself, so that its parent can see that; an exit with a
    // status made from the signal's number does not count.
    EXPECT_TRUE(WIFSIGNALED(run.WaitStatus) && WTERMSIG(run.WaitStatus) == sig) << run.WaitStatus;
    EXPECT_EQ(ReadFile(Path("OUT.TXT")), "the old content\n");
    EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"in.txt", "OUT.TXT"}));
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC defines these macros, while Clang is asked through __has_feature. That test stands in an #if
// of its own because a preprocessor without __has_feature could not parse it in the same
// condition.
#define ZAVO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZAVO_SANITIZED 1
#endif
#endif

// Too little memory for IN (a gigabyte, sparse, under a limit of 256 MiB): a message and
// status 1, not an abort.
TEST_F(ZavopackRun, TooLittleMemoryIsAMessage) {
#ifdef ZAVO_SANITIZED
  GTEST_SKIP() << "a sanitizer reserves more address space than the limit allows: nothing to test";
#endif
  Write("OUT.TXT", "the old content\n");
  // Making the empty file longer leaves a hole that reads as zeros, so the gigabyte takes hardly
  // any disk space. Write returns the path it wrote to.
  fs::resize_file(Write("big.txt", ""), std::uintmax_t{1} << 30);
  // ulimit -v counts KiB: 262144 * 1024 bytes is 256 MiB, a quarter of the file's size.
  const Outcome r = Zavopack({"--to-utf8", "big.txt", "OUT.TXT"}, "", "ulimit -v 262144 && ");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "zavopack: big.txt: not enough memory to convert it; OUT.TXT not written\n");
  EXPECT_EQ(ReadFile(Path("OUT.TXT")), "the old content\n");
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"big.txt", "OUT.TXT"}));
}

}  // namespace
