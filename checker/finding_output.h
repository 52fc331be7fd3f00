// SPDX-License-Identifier: MIT
#pragma once
// The lines zavocheck prints for its findings, as text for people or as JSON for editors and
// CI, gathered in a buffer that is written out in large pieces: a file of millions of findings
// costs its formatting once, not a stream operation per field.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "help_checker.h"

namespace checker {

enum class OutputFormat { kText, kJson };

class FindingOutput {
 public:
  FindingOutput(std::ostream& out, OutputFormat format);
  FindingOutput(const FindingOutput&) = delete;
  FindingOutput& operator=(const FindingOutput&) = delete;
  ~FindingOutput() { Flush(); }

  // `file`: the name as shown (its control bytes visible).
  void Add(std::string_view file, const Finding& f);
  // Any other line, as it is.
  void Line(std::string_view text);
  void Flush();

 private:
  static void Visible(std::string_view text, std::string& out);
  // Appends code page 437 `bytes` as UTF-8, every byte as its glyph: runs of plain ASCII as
  // they are, the other bytes from glyphs_.
  void AppendGlyphs(std::string_view bytes, std::string& out) const;
  void Number(std::int64_t n);
  void JsonString(std::string_view s);
  void Spill() {
    if (buffer_.size() >= kSpill) Flush();
  }

  static constexpr std::size_t kSpill = 1 << 16;
  std::ostream& out_;
  OutputFormat format_;
  std::string buffer_;
  std::string utf8_;
  // The UTF-8 of every byte's glyph: its length, then up to three bytes.
  std::array<std::array<char, 4>, 256> glyphs_{};
};

}  // namespace checker
