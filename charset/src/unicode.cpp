// SPDX-License-Identifier: MIT
#include "charset/unicode.h"

#include <dlfcn.h>
#include <unicode/uchar.h>
#include <unicode/uvernum.h>

#include <cstdio>
#include <cstdlib>

#include "charset/cp437.h"
#include "charset/encoding.h"

namespace charset::unicode {
namespace {

// ICU's library is opened on the first question only its tables answer. Loading it at start-up
// (and with it the shared C++ library) was most of the time to the first screen of a small code
// page 437 file, which never asks one (bench: first screen of docs/ZAVO2.TXT against less).
struct IcuCalls {
  decltype(&u_charType) charType = nullptr;
  decltype(&u_hasBinaryProperty) hasBinaryProperty = nullptr;
  decltype(&u_getIntPropertyValue) getIntPropertyValue = nullptr;
  decltype(&u_foldCase) foldCase = nullptr;
};

// The library and the entry points the headers this was built with name (ICU gives its functions
// the version in their names).
#define ZAVO_ICU_TEXT(x) #x
#define ZAVO_ICU_NAME(x) ZAVO_ICU_TEXT(x)
constexpr const char* kIcuLibrary = "libicuuc.so." U_ICU_VERSION_SHORT;

template <typename F>
void Bind(void* library, const char* name, F& to) {
  to = reinterpret_cast<F>(dlsym(library, name));
  if (to == nullptr) {
    // The package depends on this very library: only a broken installation gets here.
    std::fprintf(stderr, "zavo: %s has no %s\n", kIcuLibrary, name);
    std::abort();
  }
}

const IcuCalls& Icu() {
  static const IcuCalls calls = [] {
    void* library = dlopen(kIcuLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      std::fprintf(stderr, "zavo: cannot load the Unicode tables: %s\n", why != nullptr ? why : kIcuLibrary);
      std::abort();
    }
    IcuCalls c;
    Bind(library, ZAVO_ICU_NAME(u_charType), c.charType);
    Bind(library, ZAVO_ICU_NAME(u_hasBinaryProperty), c.hasBinaryProperty);
    Bind(library, ZAVO_ICU_NAME(u_getIntPropertyValue), c.getIntPropertyValue);
    Bind(library, ZAVO_ICU_NAME(u_foldCase), c.foldCase);
    return c;
  }();
  return calls;
}
#undef ZAVO_ICU_NAME
#undef ZAVO_ICU_TEXT

}  // namespace

void LoadTables() { Icu(); }

bool DrawnAsStandIn(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return true;
  if (cp > 0x10FFFF) return true;
  const auto c = static_cast<UChar32>(cp);
  if (Icu().hasBinaryProperty(c, UCHAR_NONCHARACTER_CODE_POINT)) return true;
  switch (Icu().charType(c)) {
    case U_FORMAT_CHAR:  // zero-width space and joiners, bidirectional controls, soft hyphen
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_CONTROL_CHAR: return true;
    default: return false;
  }
}

char32_t StandIn(char32_t cp) {
  if (cp < 0x20) return U'\u2400' + cp;
  if (cp == 0x7F) return U'\u2421';
  return utf8::kReplacement;
}

int CellWidth(char32_t cp) {
  if (cp < 0x7F && cp >= 0x20) return 1;
  if (DrawnAsStandIn(cp)) return 1;
  const auto c = static_cast<UChar32>(cp);
  switch (Icu().charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK: return 0;
    default: break;
  }
  // Hangul medial vowels and final consonants join the syllable before them.
  if (cp >= 0x1160 && cp <= 0x11FF) return 0;
  const auto width = static_cast<UEastAsianWidth>(Icu().getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
  if (width == U_EA_WIDE || width == U_EA_FULLWIDTH) return 2;
  if (Icu().hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION)) return 2;
  return 1;
}

char32_t SimpleFold(char32_t cp) {
  return static_cast<char32_t>(Icu().foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
}

std::string FoldUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
      ++pos;
      continue;
    }
    const utf8::Decoded d = utf8::DecodeAt(text, pos);
    if (d.valid) {
      cp437::AppendUtf8(out, SimpleFold(d.cp));
    } else {
      out += text[pos];
    }
    pos += d.length;
  }
  return out;
}

}  // namespace charset::unicode
