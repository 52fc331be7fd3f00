// SPDX-License-Identifier: MIT
// An Info manual read from its files: the main file found from the name given, its parts
// beside it, each part gzip-compressed or not.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "converter/info_import.h"
#include "gzip.h"
#include "whole_file.h"

namespace converter {
namespace {

constexpr std::string_view kGz = ".gz";
constexpr std::string_view kInfo = ".info";

// A file of the manual, uncompressed; `budget` is what the manual may still hold, and what this
// one holds is taken from it. A manual of more than kMaxUncompressed bytes in all is refused, not
// let fill the memory.
std::optional<std::string> ReadPart(const std::filesystem::path& path, std::string& error, std::size_t& budget) {
  const std::string tooLarge = "the manual holds more than " + SizeText(kMaxUncompressed) + ", the most read";
  std::error_code ec;
  if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > budget) {
    error = tooLarge;
    return std::nullopt;
  }
  std::optional<std::string> bytes = ReadWholeFile(path.string(), error);
  if (!bytes) return std::nullopt;
  if (IsGzip(*bytes)) {
    bool over = false;
    bytes = Gunzip(*bytes, error, budget, &over);
    // One file too large says so as gzip data does; the parts together, as the manual.
    if (over && budget < kMaxUncompressed) error = tooLarge;
    if (!bytes) return std::nullopt;
  }
  if (bytes->size() > budget) {
    error = tooLarge;
    return std::nullopt;
  }
  budget -= bytes->size();
  return bytes;
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// The main file of the manual `given` names.
std::filesystem::path MainFile(const std::filesystem::path& given) {
  static const std::regex part(R"((.*\.info)-[0-9]+(\.gz)?)");
  std::smatch m;
  const std::string name = given.filename().string();
  if (std::regex_match(name, m, part)) {
    for (const std::string& main : {m[1].str() + m[2].str(), m[1].str(), m[1].str() + std::string(kGz)}) {
      if (Exists(given.parent_path() / main)) return given.parent_path() / main;
    }
  }
  if (Exists(given)) return given;
  for (const std::string& ending : {std::string(kInfo), std::string(kInfo) + std::string(kGz), std::string(kGz)}) {
    std::filesystem::path p = given;
    p += ending;
    if (Exists(p)) return p;
  }
  return given;
}

// "coreutils" of coreutils.info.gz.
std::string ManualName(const std::filesystem::path& main) {
  std::string name = main.filename().string();
  if (name.ends_with(kGz)) name.resize(name.size() - kGz.size());
  if (name.ends_with(kInfo)) name.resize(name.size() - kInfo.size());
  return name;
}

}  // namespace

Imported ImportInfoFile(const std::string& path) {
  const std::filesystem::path main = MainFile(path);
  std::string error;
  std::size_t budget = kMaxUncompressed;
  const std::optional<std::string> text = ReadPart(main, error, budget);
  if (!text) return {.ok = false, .text = {}, .topics = 0, .error = error, .warnings = {}};
  const auto readPart = [&main, &budget](const std::string& part, std::string& why) -> std::optional<std::string> {
    std::filesystem::path p = main.parent_path() / part;
    if (!Exists(p)) {
      std::filesystem::path packed = p;
      packed += kGz;
      if (Exists(packed)) p = packed;
    }
    return ReadPart(p, why, budget);
  };
  Imported imported = InfoToHelp(*text, ManualName(main), readPart);
  for (ImportNote& note : imported.warnings)
    if (note.file.empty()) note.file = main.string();
  return imported;
}

}  // namespace converter
