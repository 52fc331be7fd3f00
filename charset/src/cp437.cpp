// SPDX-License-Identifier: MIT
#include "charset/cp437.h"

#include <array>
#include <unordered_map>

namespace charset::cp437 {
namespace {

// The glyphs of the PC screen font for every byte.
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022', U'\u25D8', U'\u25CB',
    U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C', U'\u25BA', U'\u25C4', U'\u2195', U'\u203C',
    U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194',
    U'\u25B2', U'\u25BC', U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',      U'0',      U'1',
    U'2',      U'3',      U'4',      U'5',      U'6',      U'7',      U'8',      U'9',      U':',      U';',
    U'<',      U'=',      U'>',      U'?',      U'@',      U'A',      U'B',      U'C',      U'D',      U'E',
    U'F',      U'G',      U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',      U'X',      U'Y',
    U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',      U'`',      U'a',      U'b',      U'c',
    U'd',      U'e',      U'f',      U'g',      U'h',      U'i',      U'j',      U'k',      U'l',      U'm',
    U'n',      U'o',      U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302', U'\u00C7', U'\u00FC',
    U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7', U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF',
    U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5', U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2',
    U'\u00FB', U'\u00F9', U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA', U'\u00BF', U'\u2310',
    U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB', U'\u2591', U'\u2592', U'\u2593', U'\u2502',
    U'\u2524', U'\u2561', U'\u2562', U'\u2556', U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C',
    U'\u255B', U'\u2510', U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567', U'\u2568', U'\u2564',
    U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B', U'\u256A', U'\u2518', U'\u250C', U'\u2588',
    U'\u2584', U'\u258C', U'\u2590', U'\u2580', U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3',
    U'\u00B5', U'\u03C4', U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248', U'\u00B0', U'\u2219',
    U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Code page 850 small letters and their capitals, for the comparison of topic names.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 32> kUpper850 = {{
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F}, {0x87, 0x80}, {0x88, 0xD2},
    {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7}, {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99},
    {0x95, 0xE3}, {0x96, 0xEA}, {0x97, 0xEB}, {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9},
    {0xA4, 0xA5}, {0xC6, 0xC7}, {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED}, {0x98, 'Y'},  {0xA6, 'A'},  {0xA7, 'O'},
}};

// Starts with every byte mapping to itself, then overwrites a–z and the pairs of kUpper850, so a
// byte named in neither stays unchanged. Several bytes may share a capital: 'y', 'Y' and 0x98 all
// give 'Y'. No capital in the table is itself mapped further, so folding twice gives the same as
// folding once. The pairs follow code page 850, not the glyphs drawn here: 0xE4 folds to 0xE5,
// though ToCodePoint shows these as Σ and σ.
constexpr std::array<std::uint8_t, 256> MakeUpperTable() {
  std::array<std::uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(i);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<std::uint8_t>(c - 'a' + 'A');
  for (auto [lo, up] : kUpper850) t[lo] = up;
  return t;
}
// Computed at compile time, so it is ready even for code that runs during static initialization.
constexpr std::array<std::uint8_t, 256> kUpperTable = MakeUpperTable();

}  // namespace

char32_t ToCodePoint(std::uint8_t byte) { return kGlyphs[byte]; }

// Looks the code point up in a map built from kGlyphs on the first call. Control code points are
// not glyphs, so U+000A gives '?', while U+25D9, the glyph of byte 0x0A, gives 0x0A.
std::uint8_t FromCodePoint(char32_t cp) {
  static const std::unordered_map<char32_t, std::uint8_t> reverse = [] {
    std::unordered_map<char32_t, std::uint8_t> m;
    // Counting down lets the lowest byte win if a glyph occurs twice. Byte 0 is left out because
    // it also shows a space, and U+0020 must come back as 0x20.
    for (int i = 255; i >= 1; --i) m[kGlyphs[i]] = static_cast<std::uint8_t>(i);
    m[U' '] = ' ';
    return m;
  }();
  auto it = reverse.find(cp);
  return it == reverse.end() ? static_cast<std::uint8_t>('?') : it->second;
}

// Chooses one to four bytes by the size of `cp` alone, so callers must pass a valid Unicode scalar
// value. The lead byte takes the top bits and each later byte six more: U+2551 becomes E2 95 91.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Control bytes become glyphs too, so a line feed comes out as ◙ and not as a line break; text
// must be split into lines before this call. FromUtf8 turns the result back into the same bytes,
// except that byte 0 returns as 0x20.
std::string ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // The cast matters where char is signed: a byte such as 0xC9 would otherwise be a negative
  // index.
  for (char c : bytes) AppendUtf8(out, kGlyphs[static_cast<std::uint8_t>(c)]);
  return out;
}

std::string FromUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<std::uint8_t>(s[i]);
    char32_t cp;
    int len;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if ((b >> 5) == 6) {
      cp = b & 0x1F;
      len = 2;
    } else if ((b >> 4) == 14) {
      cp = b & 0x0F;
      len = 3;
    } else if ((b >> 3) == 30) {
      cp = b & 0x07;
      len = 4;
    } else {
      // A byte that cannot start a sequence costs one '?', and decoding resumes at the next byte.
      out += '?';
      ++i;
      continue;
    }
    if (i + static_cast<size_t>(len) > s.size()) {
      // A sequence cut off by the end of the text gives a single '?' for all its remaining bytes.
      out += '?';
      break;
    }
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<std::uint8_t>(s[i + k]) & 0x3F);
    i += static_cast<size_t>(len);
    // ASCII passes through unchanged, which keeps tabs and line feeds; FromCodePoint would turn
    // them into '?'.
    out += static_cast<char>(cp < 0x80 ? static_cast<std::uint8_t>(cp) : FromCodePoint(cp));
  }
  return out;
}

std::uint8_t UpperCp850(std::uint8_t byte) { return kUpperTable[byte]; }

// The reference is to a constant with static storage, so callers may keep it.
const std::array<std::uint8_t, 256>& UpperCp850Table() { return kUpperTable; }

std::string UpperCp850(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(kUpperTable[static_cast<std::uint8_t>(c)]);
  return out;
}

// The first differing folded byte decides, then the shorter string comes first, and only then do
// the raw bytes count. So "ab" sorts before "ABC", and "ABC" before "abc". The result is 0 only
// for identical strings, which gives sorted lists one definite order; to test equality regardless
// of case, compare the UpperCp850 forms instead.
int CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int ua = kUpperTable[static_cast<std::uint8_t>(a[i])];
    int ub = kUpperTable[static_cast<std::uint8_t>(b[i])];
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // string_view compares chars as unsigned values, so bytes from 0x80 up sort after ASCII here, as
  // they do in the loop above.
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace charset::cp437
