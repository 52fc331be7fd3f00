// SPDX-License-Identifier: MIT
#include "svg_screen.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "ui/cp437.h"

namespace screenshot {

namespace {

constexpr int kCellW = 10;
constexpr int kCellH = 20;
// DejaVu Sans Mono advances 0.602 em: at this size its glyphs are about a cell wide.
constexpr const char* kFontSize = "16.5";
constexpr int kBaseline = 15;  // from the cell's top
constexpr int kGap = 2;        // half the distance between the two strokes of a double line

// The PC text palette, by DOS colour number.
constexpr std::array<const char*, 16> kPalette = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                                  "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                                  "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// The arms of a line-drawing character: 0 none, 1 single, 2 double; up, down, left, right.
struct Arms {
  std::uint8_t up, down, left, right;
};

// Code page 437's line-drawing characters, 0xB3 to 0xDA in order.
constexpr std::array<Arms, 0xDA - 0xB3 + 1> kArms = {{
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0},  // B3-B9
    {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0},                // BA-BF
    {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // C0-C6
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2}, {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2},  // C7-CD
    {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2},  // CE-D4
    {0, 1, 0, 2}, {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},                // D5-DA
}};

void Line(std::string& out, int x1, int y1, int x2, int y2) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "M%d %dL%d %d", x1, y1, x2, y2);
  out += buf;
}

// The path of one line-drawing character in the cell whose top-left corner is (x, y). A double
// arm's two strokes stop where they meet the strokes of the arms beside them, so corners and
// junctions of double lines close.
std::string LinePath(const Arms& a, int x, int y) {
  const int cx = x + kCellW / 2, cy = y + kCellH / 2, g = kGap;
  const int right = x + kCellW, bottom = y + kCellH;
  std::string p;
  if (a.up == 1) Line(p, cx, y, cx, cy);
  if (a.down == 1) Line(p, cx, cy, cx, bottom);
  if (a.left == 1) Line(p, x, cy, cx, cy);
  if (a.right == 1) Line(p, cx, cy, right, cy);
  if (a.up == 2) {
    Line(p, cx - g, y, cx - g, a.left ? cy - g : cy + g);
    Line(p, cx + g, y, cx + g, a.right ? cy - g : cy + g);
  }
  if (a.down == 2) {
    Line(p, cx - g, a.left ? cy + g : cy - g, cx - g, bottom);
    Line(p, cx + g, a.right ? cy + g : cy - g, cx + g, bottom);
  }
  if (a.left == 2) {
    Line(p, x, cy - g, a.up ? cx - g : cx + g, cy - g);
    Line(p, x, cy + g, a.down ? cx - g : cx + g, cy + g);
  }
  if (a.right == 2) {
    Line(p, a.up ? cx + g : cx - g, cy - g, right, cy - g);
    Line(p, a.down ? cx + g : cx - g, cy + g, right, cy + g);
  }
  return p;
}

void Rect(std::string& out, int x, int y, int w, int h, int color, const char* opacity = nullptr) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"%s%s%s/>\n", x, y, w, h,
                kPalette[color & 15], opacity ? " fill-opacity=\"" : "", opacity ? opacity : "", opacity ? "\"" : "");
  out += buf;
}

// Block and shade characters as parts of the cell filled in the foreground colour; false for
// any other byte.
bool DrawBlock(std::string& out, std::uint8_t ch, int x, int y, int fg) {
  switch (ch) {
    case 0xDB: Rect(out, x, y, kCellW, kCellH, fg); return true;
    case 0xDC: Rect(out, x, y + kCellH / 2, kCellW, kCellH / 2, fg); return true;
    case 0xDD: Rect(out, x, y, kCellW / 2, kCellH, fg); return true;
    case 0xDE: Rect(out, x + kCellW / 2, y, kCellW / 2, kCellH, fg); return true;
    case 0xDF: Rect(out, x, y, kCellW, kCellH / 2, fg); return true;
    case 0xB0: Rect(out, x, y, kCellW, kCellH, fg, "0.25"); return true;
    case 0xB1: Rect(out, x, y, kCellW, kCellH, fg, "0.5"); return true;
    case 0xB2: Rect(out, x, y, kCellW, kCellH, fg, "0.75"); return true;
    default: return false;
  }
}

void AppendEscaped(std::string& out, char32_t cp) {
  switch (cp) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: charset::cp437::AppendUtf8(out, cp);
  }
}

}  // namespace

std::string SvgScreen(const ui::CellGrid& grid, const std::string& title) {
  const int w = grid.Width() * kCellW, h = grid.Height() * kCellH;
  std::string svg;
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n", w, h,
                w, h);
  svg += buf;
  svg += "<title>";
  for (char c : title) {
    if (c == '&' || c == '<' || c == '>') {
      AppendEscaped(svg, static_cast<char32_t>(c));
    } else {
      svg += c;  // UTF-8 passes through as it is
    }
  }
  svg += "</title>\n";

  // Backgrounds: one rectangle per run of equal colour in a row.
  for (int y = 0; y < grid.Height(); ++y) {
    for (int x = 0; x < grid.Width();) {
      int end = x;
      while (end < grid.Width() && grid.At(end, y).bg == grid.At(x, y).bg) ++end;
      Rect(svg, x * kCellW, y * kCellH, (end - x) * kCellW, kCellH, grid.At(x, y).bg);
      x = end;
    }
  }

  // Foregrounds: blocks as rectangles, lines as one path per colour, the other glyphs as one
  // text per word (a run of glyphs of one colour without spaces) placed at its first cell and
  // stretched to its cells, so that no font's own advance moves a glyph off its cell.
  std::array<std::string, 16> paths;
  std::string texts;
  std::snprintf(buf, sizeof buf, "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"%s\">\n",
                kFontSize);
  texts += buf;
  std::string word;
  int wordX = 0, wordLength = 0, wordColor = 0;
  auto endWord = [&](int y) {
    if (wordLength == 0) return;
    texts += "<text x=\"" + std::to_string(wordX * kCellW) + "\" y=\"" + std::to_string(y * kCellH + kBaseline) +
             "\" fill=\"" + kPalette[wordColor] + "\"";
    if (wordLength > 1) texts += " textLength=\"" + std::to_string(wordLength * kCellW) + "\"";
    texts += ">" + word + "</text>\n";
    word.clear();
    wordLength = 0;
  };
  for (int y = 0; y < grid.Height(); ++y) {
    for (int x = 0; x < grid.Width(); ++x) {
      const ui::Cell& c = grid.At(x, y);
      const int px = x * kCellW, py = y * kCellH;
      const char32_t cp = charset::cp437::ToCodePoint(c.ch);
      const bool line = c.ch >= 0xB3 && c.ch <= 0xDA;
      if (line || cp == U' ' || (wordLength > 0 && (c.fg & 15) != wordColor)) endWord(y);
      if (line) {
        paths[c.fg & 15] += LinePath(kArms[c.ch - 0xB3], px, py);
      } else if (cp != U' ' && !DrawBlock(svg, c.ch, px, py, c.fg)) {
        if (wordLength == 0) {
          wordX = x;
          wordColor = c.fg & 15;
        }
        AppendEscaped(word, cp);
        ++wordLength;
      }
    }
    endWord(y);
  }
  texts += "</g>\n";
  for (int color = 0; color < 16; ++color) {
    if (paths[color].empty()) continue;
    svg += "<path fill=\"none\" stroke-width=\"1.5\" stroke=\"";
    svg += kPalette[color];
    svg += "\" d=\"" + paths[color] + "\"/>\n";
  }
  svg += texts + "</svg>\n";
  return svg;
}

}  // namespace screenshot
