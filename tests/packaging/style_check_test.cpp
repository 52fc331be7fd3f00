// SPDX-License-Identifier: MIT
// tools/check-style.sh fails on a banner comment in a tracked C++ file and names it, and lets a
// plain comment through. Each case runs the script in a git repository of its own made in a
// temporary directory, with the tree's .clang-format, so that nothing of the real tree is read.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <filesystem>
#include <string>

#include "common/temp_dir.h"

namespace {

struct ShellRun {
  int status = -1;
  std::string output;
};

ShellRun Shell(const std::string& command) {
  ShellRun run;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return run;
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), p)) > 0;) run.output.append(buffer.data(), n);
  const int status = pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool Installed(const std::string& program) { return Shell("command -v " + program + " >/dev/null").status == 0; }

// The style check run on a repository holding one tracked file, `src/a.cpp` with `comment` in it.
ShellRun CheckStyleOf(const testutil::TempDir& dir, const std::string& comment) {
  const std::filesystem::path root = dir.path();
  std::filesystem::create_directories(root / "tools");
  std::filesystem::create_directories(root / "src");
  std::filesystem::copy_file(std::filesystem::path(ZAVO_SOURCE_DIR) / "tools/check-style.sh",
                             root / "tools/check-style.sh");
  std::filesystem::copy_file(std::filesystem::path(ZAVO_SOURCE_DIR) / ".clang-format", root / ".clang-format");
  dir.Write("src/a.cpp", "// SPDX-License-Identifier: MIT\n" + comment + "\nint Answer() { return 42; }\n");
  const std::string in = "cd '" + root.string() + "' && ";
  const ShellRun init = Shell(in + "git init -q . && git add tools src .clang-format");
  if (init.status != 0) return init;
  return Shell(in + "sh tools/check-style.sh build");
}

TEST(StyleCheck, FailsOnABannerCommentAndPassesAPlainOne) {
  if (!Installed("git") || !Installed("clang-format")) GTEST_SKIP() << "needs git and clang-format";
  struct Case {
    std::string comment;
    bool banner;
  };
  const Case cases[] = {
      {"// ---- Section ----", true},
      {"// --- The file ---------------------------------------------", true},
      {"// ==========", true},
      {"/* ***** */", true},
      {"////////////", true},
      {"// ~~~~ tildes ~~~~", true},
      {"// A plain comment - with a dash -- or two.", false},
      {"// The value, e.g. 3 -> 4.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    const testutil::TempDir dir;
    const ShellRun run = CheckStyleOf(dir, c.comment);
    EXPECT_NE(run.status, 0) << run.output;  // with a banner, or else for want of a build to lint
    EXPECT_EQ(run.output.find("not formatted"), std::string::npos) << run.output;
    if (c.banner) {
      EXPECT_NE(run.output.find("banner comment: src/a.cpp:2:"), std::string::npos) << run.output;
    } else {
      EXPECT_EQ(run.output.find("banner comment"), std::string::npos) << run.output;
      // The script got past the banners, to the lint, which needs a configured build.
      EXPECT_NE(run.output.find("no build/compile_commands.json"), std::string::npos) << run.output;
    }
  }
}

}  // namespace
