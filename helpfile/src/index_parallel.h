// SPDX-License-Identifier: MIT
#pragma once
// The index of a large help file built by several threads: the file is cut into parts at line
// starts that no marker line comes right before, so each part begins in body text whatever came
// before it; each is scanned on its own, and the parts' topics are joined in file order.

#include <optional>

#include "helpfile/help_file.h"
#include "helpfile/topic_index.h"
#include "platform/read_only_file.h"

namespace helpfile {

// Builds `index` (its Encoding set, the rest empty) from the whole of `file`: the same topics,
// names and counts as one IndexScanner fed the whole file. Nothing when the one-thread scan
// should do it: a file too small to gain from threads, one processor, no thread to be had, a
// file whose size changed during the scan. kReadError when a read failed or the file was cut
// short during the scan. Throws std::bad_alloc, with every thread it started joined.
std::optional<HelpFile::Status> BuildIndexInParallel(const platform::ReadOnlyFile& file, const ScanOptions& options,
                                                     TopicIndex& index);

}  // namespace helpfile
