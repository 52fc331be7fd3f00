// SPDX-License-Identifier: MIT
#include "converter/source_conversion.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "conversion_cache.h"
#include "converter/info_import.h"
#include "gzip.h"
#include "platform/kept_bytes.h"
#include "whole_file.h"

namespace converter {
namespace {

// How far into an uncompressed file an Info manual's first node or table is looked for: past
// the lines about its making and its copying terms.
constexpr std::size_t kInfoStartLook = std::size_t{64} << 10;

// An Info file: a separator line followed by a node's header or a table's, near its start.
bool LooksLikeInfo(std::string_view text) {
  text = text.substr(0, kInfoStartLook);
  for (std::size_t at = text.find("\x1f\n"); at != std::string_view::npos; at = text.find("\x1f\n", at + 1)) {
    const std::string_view after = text.substr(at + 2);
    if (after.starts_with("File:") || after.starts_with("Indirect:") || after.starts_with("Tag Table:")) return true;
  }
  return false;
}

std::optional<std::string> FromImport(Imported imported, std::string& error) {
  if (!imported.ok) {
    error = imported.error;
    return std::nullopt;
  }
  return std::move(imported.text);
}

std::optional<std::string> FromMarkdown(const std::string& path, std::optional<std::string> text,
                                        const SourceConversionOptions& options, std::string& error) {
  if (!text) return std::nullopt;
  const std::vector<MarkdownFile> files = {{.name = path, .text = std::move(*text)}};
  return FromImport(MarkdownToHelp(files, {.width = options.markdownWidth}), error);
}

}  // namespace

std::optional<std::string> HelpTextOf(const std::string& path, helpfile::SourceFormat format,
                                      const SourceConversionOptions& options, std::string& error) {
  using Format = helpfile::SourceFormat;
  switch (format) {
    case Format::kInfo: return FromImport(ImportInfoFile(path), error);
    case Format::kMarkdown: {
      // Its parse takes many times its size: a document past the cap is refused first.
      std::error_code ec;
      if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > kMaxUncompressed) {
        error = "holds more than " + SizeText(kMaxUncompressed) + ", the most read";
        return std::nullopt;
      }
      std::optional<std::string> text = ReadWholeFile(path, error);
      if (text && IsGzip(*text)) text = Gunzip(*text, error);
      return FromMarkdown(path, std::move(text), options, error);
    }
    case Format::kCompressed: {
      std::optional<std::string> packed = ReadWholeFile(path, error);
      if (!packed) return std::nullopt;
      if (!IsGzip(*packed)) {
        error = "not gzip data";
        return std::nullopt;
      }
      std::optional<std::string> text = Gunzip(*packed, error);
      if (!text) return std::nullopt;
      // An Info manual's parts are read beside it, each uncompressed as it is read.
      if (LooksLikeInfo(*text)) return FromImport(ImportInfoFile(path), error);
      return text;
    }
    case Format::kHelpFile: break;
  }
  return ReadWholeFile(path, error);
}

bool ConvertHelpSource(helpfile::HelpSource& source, const SourceConversionOptions& options, std::string& error) {
  if (source.format == helpfile::SourceFormat::kHelpFile || source.fromStandardInput) return true;
  std::string why;
  std::optional<ConversionCache> cache;
  if (options.useCache) cache.emplace(source.path, source.format, "width " + std::to_string(options.markdownWidth));
  std::optional<std::string> kept = cache ? cache->Open() : std::nullopt;
  if (!kept) {
    const std::optional<std::string> text = HelpTextOf(source.path, source.format, options, why);
    // Read from the cache entry once it is written; a cache that cannot be written is no failure.
    if (text && cache && cache->Store(*text)) kept = cache->Open();
    if (text && !kept) kept = platform::KeepBytes(*text, &why);
  }
  if (!kept) {
    error = source.shownAs + ": " + why;
    return false;
  }
  source.madeFrom = std::move(source.path);
  source.path = std::move(*kept);
  return true;
}

bool ConvertHelpSourceAgain(const helpfile::HelpSource& source, const SourceConversionOptions& options,
                            std::string& error) {
  const std::optional<std::string> text = HelpTextOf(source.madeFrom, source.format, options, error);
  return text && platform::ReplaceKeptBytes(source.path, *text, &error);
}

}  // namespace converter
