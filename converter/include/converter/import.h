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
  std::string File;  // the input file as it was named
  std::size_t Line = 0;
  std::size_t Column = 0;
  std::string Message;
};

struct Imported {
  bool Ok = false;
  std::string Text;  // the help file, UTF-8 with ◄ ► links and LF line ends, when Ok
  std::size_t Topics = 0;
  std::string Error;  // why there is no help file, when not Ok
  std::vector<ImportNote> Warnings;
};

}  // namespace converter
