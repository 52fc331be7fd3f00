// SPDX-License-Identifier: MIT
#pragma once
// The lines zavocheck prints for its findings, as text for people or as JSON for editors and
// CI. Findings are formatted where they are found, on the threads that check the parts of a
// file, and written in order in large pieces: a file of millions of findings costs its
// formatting once, spread over the threads, not a stream operation per field.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "checker/help_checker.h"

namespace checker {

enum class OutputFormat { kText, kJson };

class FindingOutput final : public FindingSink {
 public:
  FindingOutput(std::ostream& out, OutputFormat format);
  FindingOutput(const FindingOutput&) = delete;
  FindingOutput& operator=(const FindingOutput&) = delete;
  ~FindingOutput() { Flush(); }

  // The file whose findings come next; `file` is the name as shown (its control bytes visible).
  void SetFile(std::string_view file) { file_ = file; }
  // The line of `f`, appended to `out`. Safe on several threads at once.
  void Format(const Finding& f, std::string& out) const override;
  // Lines Format made.
  void Write(std::string_view text) override;
  // Any other line, as it is.
  void Line(std::string_view text);
  void Flush();

 private:
  // Appends UTF-8 text of a UTF-8 file with every character that must not reach a terminal
  // as its visible stand-in.
  static void Visible(std::string_view text, std::string& out);
  // Appends code page 437 `bytes` as UTF-8, every byte as its glyph.
  static void AppendGlyphs(std::string_view bytes, std::string& out);
  static void Number(std::int64_t n, std::string& out);
  static void JsonString(std::string_view s, std::string& out);
  void Spill() {
    if (buffer_.size() >= kSpill) Flush();
  }

  static constexpr std::size_t kSpill = 1 << 16;
  std::ostream& out_;
  OutputFormat format_;
  std::string file_;
  std::string buffer_;
};

}  // namespace checker
