// SPDX-License-Identifier: MIT
#pragma once
// A long topic read by several threads at once, each taking the lines that start in its share of
// the topic's bytes, into one TopicText.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "helpfile/help_file.h"
#include "helpfile/topic_text.h"
#include "platform/read_only_file.h"

namespace helpfile {

// Reads the first `count` lines of the file from `begin` (a line start) into `text`, shaped as
// TopicText::AppendLine shapes them in the text's encoding (set before); the lines lie before
// `end`. Nothing when the one-thread reader
// should do it instead: a range too small to gain from threads, one processor, a byte 26 or fewer
// than `count` lines in the range (a file changed since it was indexed), a failed read. The
// one-thread reader then gives the answer, with its own rules for each of those cases.
// `threads` 0 lets the reader choose; another number is used whatever the range's size.
std::optional<HelpFile::Status> ReadTopicInParallel(const platform::ReadOnlyFile& file, std::int64_t begin,
                                                    std::int64_t end, std::int32_t count, TopicText& text,
                                                    std::size_t threads = 0);

}  // namespace helpfile
