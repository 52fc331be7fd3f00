// SPDX-License-Identifier: MIT
#include "helpfile/help_source.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "helpfile/file_paths.h"
#include "platform/directory.h"
#include "platform/programs.h"
#include "platform/read_only_file.h"
#include "platform/standard_input.h"

namespace helpfile {

namespace {

struct Found {
  std::string path;
  const std::string* name = nullptr;  // the one of the names it is
  HelpPathEntry::From from = HelpPathEntry::From::kCurrentDirectory;
};

// The first of `names` in the first directory of `path` that holds one, whatever its letter case.
std::optional<Found> FindOnPath(const std::vector<HelpPathEntry>& path, const std::vector<std::string>& names) {
  for (const HelpPathEntry& entry : path) {
    for (const std::string& name : names) {
      if (std::optional<std::string> found = FindFileNoCase(entry.dir, name))
        return Found{.path = JoinFilePath(entry.dir, *found), .name = &name, .from = entry.from};
    }
  }
  return std::nullopt;
}

constexpr std::string_view kGz = ".gz";
constexpr std::string_view kSystemInfoDirectory = "/usr/share/info";

bool EndsWithNoCase(std::string_view s, std::string_view end) {
  if (s.size() < end.size()) return false;
  s.remove_prefix(s.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != end[i]) return false;
  }
  return true;
}

// "x.info" or "x.info-12" (the parts of a split manual).
bool IsInfoName(std::string_view name) {
  if (EndsWithNoCase(name, ".info")) return true;
  const std::size_t dash = name.rfind('-');
  if (dash == std::string_view::npos || dash + 1 == name.size()) return false;
  for (const char c : name.substr(dash + 1)) {
    if (c < '0' || c > '9') return false;
  }
  return EndsWithNoCase(name.substr(0, dash), ".info");
}

// The Info manual `name` in the first directory of the Info path that holds it.
std::optional<std::string> FindInfoManual(const std::string& name) {
  for (const std::string& dir : InfoPath()) {
    for (const std::string& file : {name + ".info", name + ".info.gz", name, name + ".gz"}) {
      const std::string path = JoinFilePath(dir, file);
      if (platform::IsRegularFile(path)) return path;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> InfoPath() {
  std::vector<std::string> path;
  const auto add = [&path](std::string_view dir) {
    if (std::find(path.begin(), path.end(), dir) == path.end()) path.emplace_back(dir);
  };
  const auto addDefaults = [&add] {
    add("/usr/local/share/info");
    add(kSystemInfoDirectory);
  };
  if (const char* env = std::getenv("INFOPATH")) {
    std::string_view dirs = env;
    for (;;) {
      const std::size_t colon = dirs.find(':');
      const std::string_view dir = dirs.substr(0, colon);
      if (dir.empty())
        addDefaults();
      else
        add(dir);
      if (colon == std::string_view::npos) break;
      dirs.remove_prefix(colon + 1);
    }
  } else {
    addDefaults();
  }
  add(kSystemInfoDirectory);
  return path;
}

SourceFormat FormatOfName(std::string_view path) {
  std::string_view name = path.substr(path.rfind('/') + 1);
  const bool compressed = EndsWithNoCase(name, kGz);
  if (compressed) name.remove_suffix(kGz.size());
  if (EndsWithNoCase(name, ".md") || EndsWithNoCase(name, ".markdown")) return SourceFormat::kMarkdown;
  if (IsInfoName(name)) return SourceFormat::kInfo;
  return compressed ? SourceFormat::kCompressed : SourceFormat::kHelpFile;
}

std::vector<HelpPathEntry> HelpPath() {
  using From = HelpPathEntry::From;
  std::vector<HelpPathEntry> path = {{.dir = platform::CurrentDirectory(), .from = From::kCurrentDirectory}};
  if (const char* env = std::getenv("ZAVOPATH")) {
    std::string_view dirs = env;
    while (!dirs.empty()) {
      const size_t colon = dirs.find(':');
      std::string_view dir = dirs.substr(0, colon);
      dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
      if (!dir.empty()) path.push_back({.dir = std::string(dir), .from = From::kZavoPath});
    }
  }
  // ZAVO_DATA_FROM_BIN is the data directory relative to the directory the programs are
  // installed in ("../share/zavo"), so a tree installed anywhere finds its own files.
  if (const std::string bin = platform::ExecutableDirectory(); !bin.empty()) {
    const std::filesystem::path data = (std::filesystem::path(bin) / ZAVO_DATA_FROM_BIN).lexically_normal();
    path.push_back({.dir = data.string(), .from = From::kInstallation});
  }
  return path;
}

OwnFile FindOwnFile(std::string_view name) {
  if (std::optional<Found> found = FindOnPath(HelpPath(), {std::string(name)}))
    return {.path = found->path, .found = true};
  return {.path = JoinFilePath(platform::CurrentDirectory(), name), .found = false};
}

bool FindHelpSource(const std::string& file, bool pipeIsFile, const std::vector<std::string>& ownNames,
                    HelpSource& source, std::string& error) {
  if (file == "-" || (file.empty() && pipeIsFile && platform::StandardInputIsPipe())) {
    auto path = platform::SpoolStandardInput(&error);
    if (!path) return false;
    source = {.path = *path, .shownAs = "standard input", .fromStandardInput = true};
    return true;
  }
  if (!file.empty()) {
    // A bare name that is nothing of the current directory is a help file's name on the help
    // path ("zavo2", "guide.txt").
    if (file.find('/') == std::string::npos && platform::IsMissing(file)) {
      if (std::optional<Found> found = FindOnPath(HelpPath(), {file, file + ".TXT"})) {
        source = {.path = found->path, .shownAs = found->path, .format = FormatOfName(found->path)};
        return true;
      }
      // Else an Info manual by its name ("coreutils"), whatever its file is called; messages and
      // the caption name its file ("coreutils.info.gz"), --where its path.
      if (std::optional<std::string> manual = FindInfoManual(file)) {
        const std::string shownAs = manual->substr(manual->rfind('/') + 1);
        source = {.path = *manual, .shownAs = shownAs, .format = SourceFormat::kInfo};
        return true;
      }
    }
    // A FILE is otherwise opened as it is named: no lookup of another letter case. One that
    // cannot be opened is told now, as the system words it, before a terminal is taken over.
    if (platform::ReadOnlyFile probe; !probe.Open(file)) {
      error = file + ": " + platform::OpenFailureReason(file);
      return false;
    }
    source = {.path = file, .shownAs = file, .format = FormatOfName(file)};
    return true;
  }
  if (ownNames.empty()) {
    error = "no help file named";
    return false;
  }
  if (std::optional<Found> found = FindOnPath(HelpPath(), ownNames)) {
    // Messages name the current directory's file by the name the program knows it by, one found
    // further on by its path.
    const bool here = found->from == HelpPathEntry::From::kCurrentDirectory;
    source = {.ownFile = true, .ownFileFound = true, .path = found->path, .shownAs = here ? *found->name : found->path};
    return true;
  }
  // None is there: the first name is the one the messages give.
  source = {.ownFile = true, .path = FindOwnFile(ownNames.front()).path, .shownAs = ownNames.front()};
  return true;
}

}  // namespace helpfile
