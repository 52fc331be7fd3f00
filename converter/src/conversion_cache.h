// SPDX-License-Identifier: MIT
#pragma once
// Help files converted from other formats, kept on disk between runs in the user's cache
// directory ($XDG_CACHE_HOME/zavo, else ~/.cache/zavo), so that a manual opened again is read
// as a help file at once instead of being converted anew. An entry is named by its source's
// path and the conversion's options, and found only while the source (its size, times and
// file, and for an Info manual its directory's time, so that the parts of a split manual renamed
// into place count too) is as it was when it was made; a new one takes the place of the older.

#include <optional>
#include <string>
#include <string_view>

#include "helpfile/help_source.h"

namespace converter {

class ConversionCache {
 public:
  // The entry for the file `path` of `format` converted with `options` (a text naming them).
  // No directory to keep entries in (no HOME, a cache that cannot be made): Usable() is false.
  ConversionCache(const std::string& path, helpfile::SourceFormat format, std::string_view options);
  bool Usable() const { return !entry_.empty(); }

  // The help file kept for the source as it is now, opened: a path that opens it whatever
  // becomes of the entry meanwhile ("/proc/self/fd/N"); nothing when there is none.
  std::optional<std::string> Open() const;
  // Keeps `text` as the entry, in place of the source's older ones; false when it cannot be.
  bool Store(std::string_view text) const;

 private:
  std::string dir_;     // the cache's directory
  std::string prefix_;  // the names of every entry of this source start so
  std::string entry_;   // the entry's path, "" when there is no cache
};

}  // namespace converter
