// SPDX-License-Identifier: MIT
#pragma once
// Help files made from documents in other formats (importers: markdown_import.h, info_import.h):
// what they return and what they tell of their input.

#include <cstddef>
#include <string>
#include <vector>

namespace converter {

// Something of the input that did not come through as it was meant: where it is (1-based; 0
// where a place cannot be given) and what it is.
struct ImportNote {
  std::string file;  // the input file as it was named
  std::size_t line = 0;
  std::size_t column = 0;
  std::string message;
};

struct Imported {
  bool ok = false;
  std::string text;  // the help file, UTF-8 with ◄ ► links and LF line ends, when Ok
  std::size_t topics = 0;
  std::string error;  // why there is no help file, when not Ok
  std::vector<ImportNote> warnings;
};

}  // namespace converter
