// SPDX-License-Identifier: MIT
#pragma once
// The output directory of an export: made when missing, then opened once so that every file is
// written relative to it (platform/output_directory.h), one open, write and close a file. An
// entry already there under a file's name is replaced, never written through when it is a
// symbolic link.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/output_directory.h"

namespace exporter {

// Creates `dir` (and its parents) unless it is a directory already. False with `error` set when
// it cannot be made or is something else.
bool MakeOutputDirectory(const std::filesystem::path& dir, std::string& error);

// The output directory `dir`, made when missing, and opened. False with `error` set.
bool OpenOutputDirectory(const std::filesystem::path& dir, platform::OutputDirectory& out, std::string& error);

// The whole of `bytes` as the file `name` of `out` (the directory `dir`); false with `error` set
// ("cannot write DIR/NAME: reason").
bool WriteOutputFile(const platform::OutputDirectory& out, const std::filesystem::path& dir, const std::string& name,
                     std::string_view bytes, std::string& error);

// The error of an export into `dir` that ran out of memory after `written` of its files were
// replaced (each whole): none, the directory is as it was.
std::string NoMemoryFor(const std::filesystem::path& dir, std::size_t written);

}  // namespace exporter
