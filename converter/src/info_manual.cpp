// SPDX-License-Identifier: MIT
// An Info manual read from its files: the main file found from the name given, its parts
// beside it, each part gzip-compressed or not.
#include <zlib.h>

#include <array>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "converter/info_import.h"
#include "whole_file.h"

namespace converter {
namespace {

constexpr std::string_view kGzipMagic = "\x1f\x8b";
constexpr std::string_view kGz = ".gz";
constexpr std::string_view kInfo = ".info";

// The bytes of a gzip file (every member of it, as gzip itself reads them), or nothing.
std::optional<std::string> Gunzip(std::string_view packed, std::string& error) {
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
    error = "cannot start zlib";
    return std::nullopt;
  }
  std::string out;
  std::array<char, std::size_t{1} << 16> block{};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  int status = Z_OK;
  while (true) {
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    status = inflate(&z, Z_NO_FLUSH);
    out.append(block.data(), block.size() - z.avail_out);
    if (status == Z_STREAM_END) {
      if (z.avail_in == 0) break;
      inflateReset(&z);  // another member follows
      continue;
    }
    if (status != Z_OK) break;
    if (z.avail_in == 0 && z.avail_out != 0) {
      status = Z_DATA_ERROR;
      break;
    }
  }
  inflateEnd(&z);
  if (status != Z_STREAM_END) {
    error = status == Z_DATA_ERROR || status == Z_OK ? "damaged or cut-short gzip data" : "cannot be uncompressed";
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> ReadPart(const std::filesystem::path& path, std::string& error) {
  std::optional<std::string> bytes = ReadWholeFile(path.string(), error);
  if (!bytes) return std::nullopt;
  if (std::string_view(*bytes).starts_with(kGzipMagic)) return Gunzip(*bytes, error);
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
  const std::optional<std::string> text = ReadPart(main, error);
  if (!text) return {.ok = false, .text = {}, .topics = 0, .error = error, .warnings = {}};
  const auto readPart = [&main](const std::string& part, std::string& why) -> std::optional<std::string> {
    std::filesystem::path p = main.parent_path() / part;
    if (!Exists(p)) {
      std::filesystem::path packed = p;
      packed += kGz;
      if (Exists(packed)) p = packed;
    }
    return ReadPart(p, why);
  };
  Imported imported = InfoToHelp(*text, ManualName(main), readPart);
  for (ImportNote& note : imported.warnings)
    if (note.file.empty()) note.file = main.string();
  return imported;
}

}  // namespace converter
