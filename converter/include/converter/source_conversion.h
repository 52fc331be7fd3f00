// SPDX-License-Identifier: MIT
#pragma once
// A help source of another format (helpfile/help_source.h: a Markdown document, an Info
// manual, a compressed file) made into the help file the programs read: converted in memory and
// kept in an unlinked file that its path opens, so that the window, the text outputs and --grep
// read it as any help file. Every program that opens a help file comes through here.

#include <cstddef>
#include <optional>
#include <string>

#include "converter/markdown_import.h"
#include "helpfile/help_source.h"

namespace converter {

struct SourceConversionOptions {
  std::size_t markdownWidth = kDefaultMarkdownWidth;  // the page width of the viewer
  // The help file made is kept in the user's cache directory, and one kept there for the source
  // as it is now is read instead of converting it again (off under --watch, where the source is
  // being written).
  bool useCache = true;
};

// The help file the file `path` of `format` is read as: a Markdown document or an Info manual
// converted, a compressed file uncompressed (and converted when it holds an Info manual); a
// help file as it is. Nothing, with the reason in `error`, when it cannot be.
std::optional<std::string> HelpTextOf(const std::string& path, helpfile::SourceFormat format,
                                      const SourceConversionOptions& options, std::string& error);

// `source` made readable: one of another format is converted (or found in the cache) and kept,
// `madeFrom` then naming the file it came from and `path` opening the help file made; a help
// file is left as it is.
// False, with "FILE: reason" in `error`, when it cannot be converted.
bool ConvertHelpSource(helpfile::HelpSource& source, const SourceConversionOptions& options, std::string& error);

// The help file of a converted `source` made again from `madeFrom` (after a save of it), behind
// the same path; the one before stays, and false with the reason in `error`, when it cannot be.
bool ConvertHelpSourceAgain(const helpfile::HelpSource& source, const SourceConversionOptions& options,
                            std::string& error);

}  // namespace converter
