// SPDX-License-Identifier: MIT
#include "exporter/topic_file_names.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace exporter {
namespace {

// Bounds what FileNameStem returns; a stem renamed by TopicFileStems grows past it by a hyphen,
// eight hex digits and perhaps a number.
constexpr std::size_t kMaxStem = 48;

// Stems a page may not have: the index page's, and the device names Windows will not open as
// files (whatever the extension).
bool IsReservedStem(std::string_view stem) {
  static const std::unordered_set<std::string_view> reserved = {
      "index", "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
      "com8",  "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
  return reserved.count(stem) != 0;
}

// FNV-1a: simple, and the same on every machine and in every run.
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and the
    // hash would differ between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

std::string Hex8(std::uint32_t v) {
  std::array<char, 9> buf{};
  std::snprintf(buf.data(), buf.size(), "%08x", static_cast<unsigned>(v));
  return std::string(buf.data(), 8);
}

}  // namespace

// Lowercases ASCII letters, keeps digits and turns each inner run of other bytes into one hyphen:
// "Foo & Bar!" gives "foo-bar".
std::string FileNameStem(std::string_view name) {
  std::string stem;
  bool gap = false;
  for (char c : name) {
    char out = 0;
    if (c >= 'A' && c <= 'Z') {
      out = static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out = c;
    }
    if (out == 0) {
      gap = true;
      continue;
    }
    if (gap && !stem.empty()) {
      // A hyphen needs room for a character after it: at 46 bytes both fit, at 47 the hyphen would
      // come last, so the stem ends there.
      if (stem.size() + 1 >= kMaxStem) break;
      stem += '-';
    }
    gap = false;
    if (stem.size() >= kMaxStem) break;
    stem += out;
  }
  if (stem.empty()) stem = "topic";
  return stem;
}

std::vector<std::string> TopicFileStems(const helpfile::TopicNameTable& names) {
  const std::size_t n = names.size();
  std::vector<std::string> stems(n);
  std::unordered_map<std::string, std::uint32_t> shared;  // stem -> how many topics have it
  for (std::size_t k = 1; k < n; ++k) {
    stems[k] = FileNameStem(names[k]);
    ++shared[stems[k]];
  }
  std::unordered_set<std::string> used;
  std::vector<std::size_t> renamed;
  // Unique stems are claimed first, so that no renamed topic can take one. Topics that share a
  // stem are all renamed, the first included.
  for (std::size_t k = 1; k < n; ++k) {
    if (shared[stems[k]] == 1 && !IsReservedStem(stems[k])) {
      used.insert(stems[k]);
    } else {
      renamed.push_back(k);
    }
  }
  for (std::size_t k : renamed) {
    std::string stem = stems[k] + "-" + Hex8(NameHash(names[k]));
    // Topics with identical names get identical hashes too; the first keeps the plain hash, the
    // next ones add "-2", "-3" in topic order.
    if (used.count(stem) != 0) {
      int suffix = 2;
      while (used.count(stem + "-" + std::to_string(suffix)) != 0) ++suffix;
      stem += "-" + std::to_string(suffix);
    }
    used.insert(stem);
    stems[k] = std::move(stem);
  }
  return stems;
}

}  // namespace exporter
