// SPDX-License-Identifier: MIT
#pragma once
// A program run as a user types it into the shell: in a directory, after some shell words of
// the caller's ("ulimit -f 8 && ", "VAR=value "), its exit status and what it wrote.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testutil {

struct Outcome {
  int Status = -1;
  std::string Out, Err;
};

// `s` as one word of the shell, whatever it holds.
inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `before` then `program args...` in `dir`, its standard input from the file `input`;
// what it writes goes to files of `dir` that are gone again when it returns.
inline Outcome RunInShell(const std::filesystem::path& dir, const std::string& before, const std::string& program,
                          const std::vector<std::string>& args, const std::string& input = "/dev/null") {
  const std::filesystem::path out = dir / ".stdout", err = dir / ".stderr";
  std::string command = "cd " + Quoted(dir.string()) + " && " + before + Quoted(program);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " <" + Quoted(input) + " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
  const int raw = std::system(command.c_str());
  Outcome r;
  r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.Out = ReadFile(out);
  r.Err = ReadFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

}  // namespace testutil
