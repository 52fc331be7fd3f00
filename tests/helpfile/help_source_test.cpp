// SPDX-License-Identifier: MIT
// Which help file a run reads, as the viewers, --grep and zavoexport all decide it: FILE as
// named, or else the first of the program's own names that the current directory holds, found
// whatever its letter case.

#include "helpfile/help_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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

}  // namespace
