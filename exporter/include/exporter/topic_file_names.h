// SPDX-License-Identifier: MIT
#pragma once
// The file name of each topic's page: made from the topic's name, safe on every file system,
// different for every topic, and the same from run to run.

#include <string>
#include <string_view>
#include <vector>

#include "helpfile/topic_index.h"

namespace exporter {

// The readable part of a name: ASCII letters (lower-cased) and digits, every run of other bytes
// one '-', none at either end, at most 48 bytes; "topic" when nothing is left.
std::string FileNameStem(std::string_view name);

// For topics 1..N of `names` (entry 0 is left empty) a stem without extension, only of a-z, 0-9
// and '-'. A stem that only one topic has is FileNameStem of its name. Stems that several
// topics share (names equal but for letter case or punctuation), and the stems the site keeps
// for itself ("index") or that some systems refuse ("con", "nul", ...), get "-" and eight hex
// digits of a hash of the exact name; names equal byte for byte then add "-2", "-3", ... in
// file order. So a topic keeps its file when other topics are added or removed, unless they
// share its stem.
std::vector<std::string> TopicFileStems(const helpfile::TopicNameTable& names);

}  // namespace exporter
