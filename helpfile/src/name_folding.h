// SPDX-License-Identifier: MIT
#pragma once
// Topic names of a UTF-8 file under Unicode simple case folding, one byte at a time: the bytes of
// charset::unicode::FoldUtf8(name) without building that string, so that a lookup reading a
// million names allocates nothing.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "charset/encoding.h"
#include "charset/unicode.h"

namespace helpfile {

class FoldedUtf8Bytes {
 public:
  explicit FoldedUtf8Bytes(std::string_view name) : name_(name) {}

  // The next byte of the folded name into `byte`; false at its end.
  bool Next(std::uint8_t& byte) {
    if (held_ < heldSize_) {
      byte = heldBytes_[held_];
      ++held_;
      return true;
    }
    if (pos_ >= name_.size()) return false;
    const auto b = static_cast<std::uint8_t>(name_[pos_]);
    if (b < 0x80) {
      byte = b >= 'A' && b <= 'Z' ? static_cast<std::uint8_t>(b - 'A' + 'a') : b;
      ++pos_;
      return true;
    }
    const charset::utf8::Decoded d = charset::utf8::DecodeAt(name_, pos_);
    pos_ += d.length;
    if (!d.valid) {  // an invalid byte stands for itself, as FoldUtf8 keeps it
      byte = b;
      return true;
    }
    Encode(charset::unicode::SimpleFold(d.cp));
    byte = heldBytes_[0];
    held_ = 1;
    return true;
  }

 private:
  // A folded code point's UTF-8 bytes, handed out one by one.
  void Encode(char32_t cp) {
    if (cp < 0x80) {
      heldBytes_[0] = static_cast<std::uint8_t>(cp);
      heldSize_ = 1;
    } else if (cp < 0x800) {
      heldBytes_[0] = static_cast<std::uint8_t>(0xC0 | (cp >> 6));
      heldBytes_[1] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
      heldSize_ = 2;
    } else if (cp < 0x10000) {
      heldBytes_[0] = static_cast<std::uint8_t>(0xE0 | (cp >> 12));
      heldBytes_[1] = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
      heldBytes_[2] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
      heldSize_ = 3;
    } else {
      heldBytes_[0] = static_cast<std::uint8_t>(0xF0 | (cp >> 18));
      heldBytes_[1] = static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F));
      heldBytes_[2] = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
      heldBytes_[3] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
      heldSize_ = 4;
    }
  }

  std::string_view name_;
  std::size_t pos_ = 0;
  std::uint8_t heldBytes_[4] = {};
  std::size_t heldSize_ = 0;
  std::size_t held_ = 0;  // bytes of heldBytes_ handed out
};

// -1, 0 or 1 as FoldUtf8(a) compares with FoldUtf8(b) byte by byte, a folded name that is a
// prefix of the other first. UTF-8 bytes order as their code points do.
inline int CompareFoldedUtf8(std::string_view a, std::string_view b) {
  FoldedUtf8Bytes fa(a), fb(b);
  for (;;) {
    std::uint8_t x = 0, y = 0;
    const bool moreA = fa.Next(x), moreB = fb.Next(y);
    if (!moreA || !moreB) return moreA == moreB ? 0 : (moreA ? 1 : -1);
    if (x != y) return x < y ? -1 : 1;
  }
}

}  // namespace helpfile
