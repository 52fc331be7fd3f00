// SPDX-License-Identifier: MIT
#pragma once
// The lines of a part of a help file, read by the format's rules (helpfile/line_splitter.h) as
// helpfile::HelpFileLines reads the whole file: in blocks at the same offsets, so that a line
// runs over a block end in the same places, each piece with its line, column and offset.

#include <cstddef>
#include <cstdint>

#include "helpfile/help_file.h"
#include "helpfile/help_file_lines.h"
#include "platform/read_only_file.h"

namespace checker {

// Gives `sink` the lines from byte `begin` (the start of line number `line`) to byte `end`
// (the start of a line; -1: the end of the file, or its byte 26). kOk, kReadError or kNoMemory.
helpfile::HelpFile::Status ReadPartLines(const platform::ReadOnlyFile& file, std::int64_t begin, std::int64_t end,
                                         std::int64_t line, std::size_t blockSize, helpfile::LineSink& sink);

}  // namespace checker
