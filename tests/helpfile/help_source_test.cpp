// SPDX-License-Identifier: MIT
// Which help file a run reads, as the viewers, --grep and zavoexport all decide it: FILE as
// named, or else the first of the program's own names that the current directory holds, found
// whatever its letter case.

#include "helpfile/help_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs in `dir` as its current directory, and back where it was after.
class InDirectory {
 public:
  explicit InDirectory(const fs::path& dir) : before_(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(before_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  fs::path before_;
};

TEST(HelpSource, TheOwnFileIsTheFirstNameTheDirectoryHoldsInAnyCase) {
  const std::vector<std::string> own = {"ZAVO1.TXT", "ZAVO2.TXT"};
  const struct {
    std::vector<std::string> files;  // in the current directory
    std::string path;                // the file chosen, in it
    bool found;
    std::string shownAs;
  } cases[] = {
      {{"ZAVO1.TXT", "ZAVO2.TXT"}, "ZAVO1.TXT", true, "ZAVO1.TXT"},
      {{"zavo2.txt"}, "zavo2.txt", true, "ZAVO2.TXT"},
      {{"Zavo1.Txt", "ZAVO2.TXT"}, "Zavo1.Txt", true, "ZAVO1.TXT"},
      {{"other.txt"}, "ZAVO1.TXT", false, "ZAVO1.TXT"},  // where the message says it is not
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files.front());
    testutil::TempDir dir;
    for (const std::string& f : c.files) dir.Write(f, ".TOPIC:\nContents\n");
    const std::string real = fs::canonical(dir.path()).string();
    InDirectory in(dir.path());
    helpfile::HelpSource source;
    std::string error;
    ASSERT_TRUE(helpfile::FindHelpSource("", false, own, source, error)) << error;
    EXPECT_TRUE(source.ownFile);
    EXPECT_EQ(source.ownFileFound, c.found);
    EXPECT_EQ(fs::path(source.path).filename().string(), c.path);
    EXPECT_EQ(fs::canonical(fs::path(source.path).parent_path()).string(), real);
    EXPECT_EQ(source.shownAs, c.shownAs);
    EXPECT_EQ(helpfile::FindOwnFile("zavo2.TXT").found, c.files.size() > 1 || c.files.front() == "zavo2.txt");
  }
}

TEST(HelpSource, AFileIsOpenedAsNamedAndCheckedFirst) {
  testutil::TempDir dir;
  const std::string file = dir.Write("Guide.txt", ".TOPIC:\nContents\n");
  helpfile::HelpSource source;
  std::string error;
  ASSERT_TRUE(helpfile::FindHelpSource(file, true, {"ZAVO1.TXT"}, source, error)) << error;
  EXPECT_FALSE(source.ownFile);
  EXPECT_EQ(source.path, file);
  EXPECT_EQ(source.shownAs, file);
  // No other letter case is tried for a FILE.
  const std::string other = (dir.path() / "GUIDE.TXT").string();
  EXPECT_FALSE(helpfile::FindHelpSource(other, true, {"ZAVO1.TXT"}, source, error));
  EXPECT_EQ(error, other + ": No such file or directory");
  EXPECT_FALSE(helpfile::FindHelpSource(dir.path().string(), true, {"ZAVO1.TXT"}, source, error));
  EXPECT_EQ(error, dir.path().string() + ": Is a directory");
}

// An environment variable as a test sets it (nothing: unset), and as it was after.
class WithVariable {
 public:
  WithVariable(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value)
      setenv(name_.c_str(), value->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ~WithVariable() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  WithVariable(const WithVariable&) = delete;
  WithVariable& operator=(const WithVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// ZAVOPATH as a test sets it, and as it was after.
class WithZavoPath : public WithVariable {
 public:
  explicit WithZavoPath(const std::string& value) : WithVariable("ZAVOPATH", value) {}
};

TEST(HelpSource, TheOwnFileIsLookedForOnTheHelpPathAfterTheCurrentDirectory) {
  testutil::TempDir here, first, second;
  second.Write("zavo2.txt", ".TOPIC:\nContents\n");
  first.Write("other.txt", ".TOPIC:\nContents\n");
  InDirectory in(here.path());
  // Empty entries are passed over; the first directory that holds a name wins.
  WithZavoPath path(":" + first.path().string() + "::" + second.path().string() + ":");
  const std::vector<helpfile::HelpPathEntry> dirs = helpfile::HelpPath();
  ASSERT_GE(dirs.size(), 3U);
  EXPECT_EQ(fs::canonical(dirs[0].dir), fs::canonical(here.path()));
  EXPECT_EQ(dirs[1].dir, first.path().string());
  EXPECT_EQ(dirs[2].dir, second.path().string());
  EXPECT_EQ(dirs[1].from, helpfile::HelpPathEntry::From::kZavoPath);
  // The installation's data directory comes last, found from the executable.
  EXPECT_EQ(dirs.back().from, helpfile::HelpPathEntry::From::kInstallation);
  EXPECT_TRUE(dirs.back().dir.ends_with("/share/zavo")) << dirs.back().dir;

  helpfile::HelpSource source;
  std::string error;
  ASSERT_TRUE(helpfile::FindHelpSource("", false, {"ZAVO1.TXT", "ZAVO2.TXT"}, source, error)) << error;
  EXPECT_TRUE(source.ownFileFound);
  EXPECT_EQ(source.path, (second.path() / "zavo2.txt").string());
  EXPECT_EQ(source.shownAs, source.path);
  EXPECT_TRUE(helpfile::FindOwnFile("ZAVO2.TXT").found);

  // The current directory's own file comes first, whatever the path holds.
  here.Write("ZAVO2.TXT", ".TOPIC:\nContents\n");
  ASSERT_TRUE(helpfile::FindHelpSource("", false, {"ZAVO2.TXT"}, source, error)) << error;
  EXPECT_EQ(fs::canonical(source.path), fs::canonical(here.path() / "ZAVO2.TXT"));
  EXPECT_EQ(source.shownAs, "ZAVO2.TXT");

  // Nowhere: the message names where it would be in the current directory.
  ASSERT_TRUE(helpfile::FindHelpSource("", false, {"ZAVO9.TXT"}, source, error)) << error;
  EXPECT_FALSE(source.ownFileFound);
  EXPECT_EQ(fs::canonical(fs::path(source.path).parent_path()), fs::canonical(here.path()));
}

TEST(HelpSource, ABareNameThatIsNotHereIsLookedUpOnTheHelpPath) {
  testutil::TempDir here, guides;
  const std::string guide = guides.Write("Guide.TXT", ".TOPIC:\nContents\n");
  guides.Write("notes", ".TOPIC:\nContents\n");
  here.Write("local", ".TOPIC:\nContents\n");
  InDirectory in(here.path());
  WithZavoPath path(guides.path().string());
  const struct {
    std::string file;
    std::string path;  // "" = not found
  } cases[] = {
      {"guide", guide},      // .TXT added, any letter case
      {"GUIDE.txt", guide},  // as it is, any letter case
      {"notes", (guides.path() / "notes").string()},
      {"local", "local"},  // the current directory's file, as named
      {"nothing", ""},
      {"./guide", ""},  // a path is never looked up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    helpfile::HelpSource source;
    std::string error;
    const bool ok = helpfile::FindHelpSource(c.file, false, {"ZAVO1.TXT"}, source, error);
    EXPECT_EQ(ok, !c.path.empty()) << error;
    if (ok) {
      EXPECT_FALSE(source.ownFile);
      EXPECT_EQ(source.path, c.path);
    } else {
      EXPECT_EQ(error, c.file + ": No such file or directory");
    }
  }
}

TEST(HelpSource, WhatAFileHoldsIsToldByItsName) {
  using Format = helpfile::SourceFormat;
  const struct {
    std::string name;
    Format format;
  } cases[] = {
      {"ZAVO1.TXT", Format::kHelpFile},       {"guide", Format::kHelpFile},
      {"notes.md.txt", Format::kHelpFile},    {"dir/guide.md", Format::kMarkdown},
      {"README.Markdown", Format::kMarkdown}, {"guide.md.gz", Format::kMarkdown},
      {"coreutils.info", Format::kInfo},      {"/usr/share/info/coreutils.info.gz", Format::kInfo},
      {"find.info-2.gz", Format::kInfo},      {"find.info-12", Format::kInfo},
      {"find.info-", Format::kHelpFile},      {"find.info-x.gz", Format::kCompressed},
      {"help.gz", Format::kCompressed},       {"info.d/guide", Format::kHelpFile},  // a directory's name says nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(helpfile::FormatOfName(c.name), c.format);
  }
}

TEST(HelpSource, TheInfoPathIsInfopathThenTheSystemsManuals) {
  const std::vector<std::string> defaults = {"/usr/local/share/info", "/usr/share/info"};
  const struct {
    std::optional<std::string> infoPath;
    std::vector<std::string> path;
  } cases[] = {
      {std::nullopt, defaults},
      {"", defaults},
      {"/a:/b", {"/a", "/b", "/usr/share/info"}},
      {"/a:", {"/a", "/usr/local/share/info", "/usr/share/info"}},  // an empty entry: the defaults
      {":/a", {"/usr/local/share/info", "/usr/share/info", "/a"}},
      {"/a::/a:/usr/share/info", {"/a", "/usr/local/share/info", "/usr/share/info"}},  // each once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.infoPath.value_or("(unset)"));
    WithVariable infoPath("INFOPATH", c.infoPath);
    EXPECT_EQ(helpfile::InfoPath(), c.path);
  }
}

TEST(HelpSource, ABareNameNotOnTheHelpPathIsAnInfoManualOfTheInfoPath) {
  testutil::TempDir here, manuals, more, guides;
  const std::string packed = manuals.Write("tool.info.gz", "x");
  manuals.Write("tool", "x");  // after NAME.info.gz in the same directory
  const std::string plain = more.Write("other", "x");
  const std::string guide = guides.Write("guide.md", "# Guide\n");
  here.Write("local.info", "x");
  InDirectory in(here.path());
  WithZavoPath zavoPath(guides.path().string());  // the help path holds guide.md
  WithVariable infoPath("INFOPATH", manuals.path().string() + ":" + more.path().string());
  using Format = helpfile::SourceFormat;
  const struct {
    std::string file;
    std::string path;  // "" = not found
    Format format;
  } cases[] = {
      {"tool", packed, Format::kInfo},
      {"other", plain, Format::kInfo},  // found as an Info manual: one whatever its name
      {"guide.md", guide, Format::kMarkdown},
      {"local.info", "local.info", Format::kInfo},
      {"./tool", "", Format::kHelpFile},  // a path is never looked up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    helpfile::HelpSource source;
    std::string error;
    const bool ok = helpfile::FindHelpSource(c.file, false, {"ZAVO1.TXT"}, source, error);
    EXPECT_EQ(ok, !c.path.empty()) << error;
    if (!ok) continue;
    EXPECT_EQ(source.path, c.path);
    // A manual found on the Info path is named by its file's name, the others as found.
    const bool onInfoPath = c.file.find('.') == std::string::npos;
    EXPECT_EQ(source.shownAs, onInfoPath ? std::filesystem::path(c.path).filename().string() : c.path);
    EXPECT_EQ(source.format, c.format);
  }
}

}  // namespace
