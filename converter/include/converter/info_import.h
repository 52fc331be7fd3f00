// SPDX-License-Identifier: MIT
#pragma once
// An Info manual as one help file. Its nodes become topics of the same names, Top becoming
// Contents; each topic starts with its Next, Prev and Up pointers as links; menu entries, the
// entries of index nodes and cross references (*note) become links to the topics they name
// (an anchor's to the topic of the node it is in); references into other manuals stay text.
// A split manual's parts are read through its indirect table, and its tag table gives the
// anchors. The conversion is a pure function of the parts' text; ImportInfoFile reads them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "converter/import.h"

namespace converter {

// The text of the part of a split manual named in its indirect table ("find.info-1"), or
// nothing with the reason in `error`.
using InfoPartReader = std::function<std::optional<std::string>(const std::string& part, std::string& error)>;

// `main` is the manual's main file, uncompressed; `manual` its name ("coreutils"), which a
// reference into this same manual may name.
Imported InfoToHelp(std::string_view main, std::string_view manual, const InfoPartReader& readPart);

// Reads the manual at `path` (MANUAL.info, MANUAL.info.gz, one of its parts MANUAL.info-N[.gz],
// or MANUAL with those endings left off), its parts beside it, each compressed with gzip or
// not, and converts it.
Imported ImportInfoFile(const std::string& path);

}  // namespace converter
