// SPDX-License-Identifier: MIT
// The registered file's full path, and finding the help file whatever its letter case.

#include "helpfile/file_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace helpfile_test {
using testutil::TempDir;
namespace {

// JoinFilePath only puts strings together: a name holding the separator anywhere, even a relative
// one, comes back as it is, and any other name is appended to the directory.
TEST(JoinFilePath, JoinsDirectoryAndNameWithOneSeparator) {
  struct JoinCase {
    std::string Dir;
    std::string Name;
    char Sep;
    std::string Path;
  };
  // The directory's own trailing separator is reused, so "C:\\" gives "C:\\ZAVO1.TXT" with one
  // backslash, and an empty directory adds no separator, which would turn a relative name into one
  // at the root.
  const std::vector<JoinCase> cases = {
      {"C:\\DOCS", "ZAVO1.TXT", '\\', "C:\\DOCS\\ZAVO1.TXT"},
      {"C:\\", "ZAVO1.TXT", '\\', "C:\\ZAVO1.TXT"},
      {"C:\\DOCS", "..\\HELP\\ZAVO1.TXT", '\\', "..\\HELP\\ZAVO1.TXT"},
      {"C:\\DOCS", "\\ZAVO1.TXT", '\\', "\\ZAVO1.TXT"},
      {"/home/user/docs", "ZAVO1.TXT", '/', "/home/user/docs/ZAVO1.TXT"},
      {"/", "ZAVO1.TXT", '/', "/ZAVO1.TXT"},
      {"/home/user/", "ZAVO2.TXT", '/', "/home/user/ZAVO2.TXT"},
      {"/home/user", "docs/ZAVO1.TXT", '/', "docs/ZAVO1.TXT"},
      {"/home/user", "/tmp/ZAVO1.TXT", '/', "/tmp/ZAVO1.TXT"},
      {"/home/user", "C:\\ZAVO1.TXT", '/', "/home/user/C:\\ZAVO1.TXT"},  // only sep counts
      {"", "ZAVO1.TXT", '/', "ZAVO1.TXT"},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE("\"" + c.Dir + "\" + \"" + c.Name + "\" with '" + c.Sep + "'");
    EXPECT_EQ(helpfile::JoinFilePath(c.Dir, c.Name, c.Sep), c.Path);
  }
  EXPECT_EQ(helpfile::JoinFilePath("/srv", "ZAVO1.TXT"), "/srv/ZAVO1.TXT");
}

// The result is the name as the directory spells it, without the directory, so a caller still has
// to join the two.
TEST(FindFileNoCase, FindsTheFileWhateverItsLetterCase) {
  TempDir dir;
  dir.Write("zavo1.txt", "x");
  dir.Write("Zavo2.Txt", "x");
  const std::string d = dir.path().string();
  EXPECT_EQ(helpfile::FindFileNoCase(d, "ZAVO1.TXT"), "zavo1.txt");
  EXPECT_EQ(helpfile::FindFileNoCase(d, "zavo1.txt"), "zavo1.txt");
  EXPECT_EQ(helpfile::FindFileNoCase(d, "ZAVO2.TXT"), "Zavo2.Txt");
  EXPECT_EQ(helpfile::FindFileNoCase(d, "ZAVO3.TXT"), std::nullopt);
  // A name must match in full: "ZAVO1.TX" is merely the start of zavo1.txt.
  EXPECT_EQ(helpfile::FindFileNoCase(d, "ZAVO1.TX"), std::nullopt);
  EXPECT_EQ(helpfile::FindFileNoCase(d, ""), std::nullopt);
  EXPECT_EQ(helpfile::FindFileNoCase(d + "/missing", "ZAVO1.TXT"), std::nullopt);
}

TEST(FindFileNoCase, ExactSpellingWinsOverOtherCases) {
  TempDir dir;
  dir.Write("zavo1.txt", "lower");
  dir.Write("ZAVO1.TXT", "upper");
  dir.Write("Zavo1.txt", "mixed");
  const std::string d = dir.path().string();
  EXPECT_EQ(helpfile::FindFileNoCase(d, "ZAVO1.TXT"), "ZAVO1.TXT");
  EXPECT_EQ(helpfile::FindFileNoCase(d, "zavo1.txt"), "zavo1.txt");
  EXPECT_EQ(helpfile::FindFileNoCase(d, "Zavo1.txt"), "Zavo1.txt");
  // No exact spelling: the same pick every time, the first by its bytes.
  EXPECT_EQ(helpfile::FindFileNoCase(d, "zAVO1.TXT"), "ZAVO1.TXT");
}

// é is C3 A9 and É is C3 89, which differ by 0x20 just as 'a' and 'A' do, so folding bytes without
// checking for ASCII letters would wrongly match them.
TEST(FindFileNoCase, OnlyAsciiLettersChangeCase) {
  TempDir dir;
  dir.Write("h\xC3\xA9lp.txt", "x");  // é in UTF-8
  const std::string d = dir.path().string();
  EXPECT_EQ(helpfile::FindFileNoCase(d, "H\xC3\xA9LP.TXT"), "h\xC3\xA9lp.txt");
  EXPECT_EQ(helpfile::FindFileNoCase(d, "H\xC3\x89LP.TXT"), std::nullopt);  // É is another name
}

}  // namespace
}  // namespace helpfile_test
