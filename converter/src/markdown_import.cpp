// SPDX-License-Identifier: MIT
#include "converter/markdown_import.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "charset/unicode.h"
#include "help_text_writer.h"
#include "helpfile/format.h"

namespace converter {
namespace {

// Inside the text of a paragraph as it is gathered: a space the wrapping must not break at (in
// a link), and a hard line break. Neither byte is left in PlainText's output.
constexpr char kNoBreakSpace = '\x01';
constexpr char kHardBreak = '\n';
constexpr std::string_view kRule = "\xE2\x94\x80";       // ─
constexpr std::string_view kBullet = "\xE2\x80\xA2 ";    // "• "
constexpr std::string_view kQuoteBar = "\xE2\x94\x82 ";  // "│ "
constexpr std::string_view kContents = "Contents";
constexpr std::string_view kColumnGap = "  ";

// cmark is a C library, so the tree needs its own free call. Freeing the root frees the nodes
// below it, which makes each cmark_node* taken from a document valid only while its Document
// lives.
struct DocumentDeleter {
  void operator()(cmark_node* node) const { cmark_node_free(node); }
};
using Document = std::unique_ptr<cmark_node, DocumentDeleter>;

Document Parse(const std::string& text) {
  // Registration has to come before the lookup by name below, and the extensions must be attached
  // before any text is fed. A name that is not found is skipped, and its syntax then stays plain
  // text.
  cmark_gfm_core_extensions_ensure_registered();
  cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
  for (const char* name : {"table", "strikethrough", "autolink"}) {
    if (cmark_syntax_extension* e = cmark_find_syntax_extension(name)) cmark_parser_attach_syntax_extension(parser, e);
  }
  cmark_parser_feed(parser, text.data(), text.size());
  // The finished tree belongs to the caller and not to the parser, so the parser can be freed
  // while the tree is returned.
  Document doc(cmark_parser_finish(parser));
  cmark_parser_free(parser);
  return doc;
}

// Extension nodes such as tables get their type number at run time, so they are told apart by this
// name and not by a case label.
std::string_view TypeName(cmark_node* node) {
  const char* name = cmark_node_get_type_string(node);
  return name != nullptr ? name : "";
}

std::string Literal(cmark_node* node) {
  const char* text = cmark_node_get_literal(node);
  return text != nullptr ? text : "";
}

// The text of a heading or a link's label, without its markup, on one line.
void AppendPlain(cmark_node* node, std::string& out) {
  for (cmark_node* c = cmark_node_first_child(node); c != nullptr; c = cmark_node_next(c)) {
    switch (cmark_node_get_type(c)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE: out += PlainText(Literal(c)); break;
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK: out += ' '; break;
      case CMARK_NODE_HTML_INLINE: break;
      // Emphasis, links and images add only the text inside them: a link's URL is lost here, and
      // an image leaves its description.
      default: AppendPlain(c, out);
    }
  }
}

std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

std::string PlainOf(cmark_node* node) {
  std::string s;
  AppendPlain(node, s);
  return Trimmed(s);
}

// The anchor a heading gets on the usual Markdown hosts: lower case, letters, digits, spaces,
// hyphens and underscores kept (spaces as hyphens), other ASCII dropped; repeats numbered -1, -2.
std::string SlugOf(std::string_view text) {
  std::string slug;
  // Folding first gives the lower case, so only a-z needs testing. Bytes from 0x80 up are kept,
  // which leaves non-ASCII letters whole. "What's New?" becomes "whats-new".
  for (char c : charset::unicode::FoldUtf8(text)) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      slug += c;
    } else if (c == ' ') {
      slug += '-';
    }
  }
  return slug;
}

// A line of HTML as text: its tags dropped, an image as its description.
std::string TextOfHtml(std::string_view html) {
  std::string out;
  // Text runs and tags are taken in turn: <b>Hi</b> <img src="x" alt="Logo"> gives "Hi [image:
  // Logo]". A '<' with no '>' after it is taken as text to the end, so "a < b" survives.
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] != '<') {
      const std::size_t next = html.find('<', i);
      out += PlainText(html.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
      i = next == std::string_view::npos ? html.size() : next;
      continue;
    }
    const std::size_t close = html.find('>', i);
    if (close == std::string_view::npos) {
      out += PlainText(html.substr(i));
      break;
    }
    const std::string_view tag = html.substr(i, close - i + 1);
    if (tag.starts_with("<img") || tag.starts_with("<IMG")) {
      const std::size_t alt = tag.find("alt=\"");
      // The 5 is the length of alt=" and so the description starts right after the opening quote.
      // A missing attribute or closing quote leaves npos, which selects the bare "[image]".
      const std::size_t altEnd = alt == std::string_view::npos ? alt : tag.find('"', alt + 5);
      out += altEnd == std::string_view::npos ? std::string("[image]")
                                              : "[image: " + PlainText(tag.substr(alt + 5, altEnd - alt - 5)) + "]";
    }
    i = close + 1;
  }
  return out;
}

// The characters before the first colon decide: "mailto:x" has a scheme, while "a/b:c" has none
// because of the slash, and neither has a URL that begins with its colon.
bool HasScheme(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  return std::ranges::all_of(url.substr(0, colon), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '.';
  });
}

bool EndsWithMd(std::string_view path) {
  if (path.size() < 3) return false;
  std::string tail(path.substr(path.size() - 3));
  std::ranges::transform(tail, tail.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return tail == ".md";
}

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

std::string Repeated(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Greedy wrapping of gathered paragraph text at `width` cells: words at single spaces, a word
// wider than the line alone on its line, kHardBreak ends a line.
std::vector<std::string> Wrap(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The test is <= so that text ending in a hard break still gets its last, empty segment; start
  // then passes the size and the loop ends. Empty text yields no lines at all.
  while (start <= text.size()) {
    std::size_t end = text.find(kHardBreak, start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view segment = text.substr(start, end - start);
    std::string line;
    std::size_t cells = 0;
    std::size_t i = 0;
    while (i < segment.size()) {
      if (segment[i] == ' ' || segment[i] == '\t') {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < segment.size() && segment[j] != ' ' && segment[j] != '\t') ++j;
      std::string word(segment.substr(i, j - i));
      // Only now, with the word cut out, do a link's inner spaces become real ones. Done any
      // earlier, the link could be split over two lines; done after measuring, the marker byte
      // would be counted in place of a space.
      std::ranges::replace(word, kNoBreakSpace, ' ');
      const std::size_t w = TextCells(word);
      // The 1 is the space before the word. At width 10, "one two" has 7 cells and "three" would
      // make 7 + 1 + 5 = 13, so "three" starts a new line. The test for an empty line keeps an
      // overlong word from leaving a blank line before it.
      if (!line.empty() && cells + 1 + w > width) {
        lines.push_back(std::move(line));
        line.clear();
        cells = 0;
      }
      if (!line.empty()) {
        line += ' ';
        ++cells;
      }
      line += word;
      cells += w;
      i = j;
    }
    // A segment closed by a hard break is kept even when empty, so two breaks in a row give a
    // blank line between the texts. Blank lines at the very end are removed below.
    if (!line.empty() || end < text.size()) lines.push_back(std::move(line));
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Topics are referred to by their index in topics_, from Source, byName_ and the link code alike,
// so inserting or erasing one means renumbering those. The blocks are borrowed from a Source's
// document and leave out the heading that started the topic, since that heading becomes the name.
struct Topic {
  std::string wanted;  // the heading's text, or the file's name
  std::string name;    // unique among the topics
  int level = 0;       // 0: a file's text before its first heading, or Contents
  int file = -1;       // -1: the Contents made here
  std::vector<cmark_node*> blocks;
};

struct Source {
  // Points into the caller's vector, which must outlive the importer; its name is used in
  // warnings.
  const MarkdownFile* file = nullptr;
  Document doc;
  std::filesystem::path path;  // normalised
  int firstTopic = -1;
  std::unordered_map<std::string, int> slugs;  // slug: topic
};

// What a line's start is drawn with: the first line of a list item its marker, the rest the
// marker's room.
struct Prefix {
  std::string first;
  std::string rest;
};

// Turns parsed documents into help text in two passes. Plan cuts every document into topics and
// settles names and anchors; then Render draws each topic into lines_, which Run hands to the
// writer. Planning must be complete first, because a link may lead to a later topic or to another
// file. sources_ must not change after construction: the topics hold nodes owned by it.
class MarkdownImporter {
 public:
  MarkdownImporter(const std::vector<MarkdownFile>& files, const MarkdownOptions& options) : options_(options) {
    for (const MarkdownFile& f : files) {
      Source s;
      s.file = &f;
      s.doc = Parse(f.text);
      s.path = std::filesystem::path(f.name).lexically_normal();
      sources_.push_back(std::move(s));
    }
  }

  // Meant for one call per importer: Plan appends to topics_, and the warnings are moved out into
  // the result.
  Imported Run() {
    Plan();
    HelpTextWriter writer;
    for (std::size_t t = 0; t < topics_.size(); ++t) {
      lines_.clear();
      Render(static_cast<int>(t));
      writer.BeginTopic(topics_[t].name);
      // Blank lines at both ends of a topic are cut. At the start only truly empty lines go, so
      // the first line's indentation stays; at the end lines of mere spaces go too.
      std::size_t first = 0;
      while (first < lines_.size() && lines_[first].empty()) ++first;
      std::size_t last = lines_.size();
      while (last > first && Trimmed(lines_[last - 1]).empty()) --last;
      for (std::size_t i = first; i < last; ++i) writer.AddLine(lines_[i]);
    }
    Imported result;
    result.ok = true;
    result.topics = writer.Topics();
    result.text = writer.Finish();
    result.warnings = std::move(warnings_);
    return result;
  }

 private:
  // Which blocks make which topic, the topics' names and the anchors of every heading.
  void Plan() {
    // Stays -1 unless the first file has a block before its first splitting heading.
    int preambleOfFirst = -1;
    for (std::size_t f = 0; f < sources_.size(); ++f) {
      Source& s = sources_[f];
      int current = -1;
      std::unordered_map<cmark_node*, int> topicOfBlock;
      for (cmark_node* b = cmark_node_first_child(s.doc.get()); b != nullptr; b = cmark_node_next(b)) {
        // Only direct children of the document are looked at here, so a heading inside a quote or
        // a list item never starts a topic, whatever its level. With splitLevel 2, a top-level
        // "###" stays in the running topic as a block.
        const bool starts =
            cmark_node_get_type(b) == CMARK_NODE_HEADING && cmark_node_get_heading_level(b) <= options_.splitLevel;
        if (starts) {
          Topic t;
          t.wanted = PlainOf(b);
          if (t.wanted.empty()) t.wanted = s.path.stem().string();
          t.level = cmark_node_get_heading_level(b);
          t.file = static_cast<int>(f);
          // Taken before the push, so the size is the index the new topic is about to get.
          current = static_cast<int>(topics_.size());
          topics_.push_back(std::move(t));
        } else if (current < 0) {
          Topic t;
          t.wanted = PlainText(s.path.stem().string());
          t.file = static_cast<int>(f);
          current = static_cast<int>(topics_.size());
          if (f == 0) preambleOfFirst = current;
          topics_.push_back(std::move(t));
          topics_.back().blocks.push_back(b);
        } else {
          topics_[current].blocks.push_back(b);
        }
        // Set once per file, so that a link to the file without an anchor leads to its opening
        // topic.
        if (s.firstTopic < 0) s.firstTopic = current;
        topicOfBlock[b] = current;
      }
      // Every heading's anchor leads to the topic it is in.
      std::unordered_map<std::string, int> slugUses;
      cmark_iter* it = cmark_iter_new(s.doc.get());
      for (cmark_event_type ev; (ev = cmark_iter_next(it)) != CMARK_EVENT_DONE;) {
        cmark_node* n = cmark_iter_get_node(it);
        // The iterator visits a heading on entry and on exit; counting both would number each
        // anchor twice.
        if (ev != CMARK_EVENT_ENTER || cmark_node_get_type(n) != CMARK_NODE_HEADING) continue;
        // Topics are known only for top-level blocks, so a heading nested in a quote or list
        // climbs to the block that holds it. The climb ends because that block's parent is the
        // document itself.
        cmark_node* top = n;
        while (cmark_node_parent(top) != s.doc.get()) top = cmark_node_parent(top);
        std::string slug = SlugOf(PlainOf(n));
        // The count before this use: the first "Setup" gets "setup", the second "setup-1", the
        // third "setup-2". Should such a slug exist already, emplace keeps the earlier heading's
        // entry.
        const int uses = slugUses[slug]++;
        if (uses > 0) slug += "-" + std::to_string(uses);
        s.slugs.emplace(slug, topicOfBlock[top]);
      }
      cmark_iter_free(it);
    }

    // A topic already called Contents, in whatever letter case, takes the place of the generated
    // one; the first file's opening text then remains a topic of its own.
    const bool hasContents = std::ranges::any_of(topics_, [](const Topic& t) {
      return charset::unicode::FoldUtf8(t.wanted) == charset::unicode::FoldUtf8(kContents);
    });
    if (!hasContents) {
      Topic contents;
      contents.wanted = std::string(kContents);
      if (preambleOfFirst >= 0) {
        // The first file's opening text opens the Contents instead of a topic of its own.
        contents.blocks = std::move(topics_[preambleOfFirst].blocks);
        topics_.erase(topics_.begin() + preambleOfFirst);
      }
      // Contents must be topic 0: Render knows the generated list by that index.
      topics_.insert(topics_.begin(), std::move(contents));
      // Brings stored indices in line with the changed vector. With opening text P, the topics P,
      // A, B become Contents, A, B: P's links go to 0 and A stays 1. Without it, A, B become
      // Contents, A, B, and each index grows by one. byName_ needs no shift, as it is filled
      // afterwards.
      const auto shift = [preambleOfFirst](int& t) {
        if (t == preambleOfFirst) {
          t = 0;
        } else if (t >= 0) {
          t += (preambleOfFirst >= 0 && t > preambleOfFirst) ? 0 : 1;
        }
      };
      for (Source& s : sources_) {
        shift(s.firstTopic);
        for (auto& [slug, t] : s.slugs) shift(t);
      }
      generatedContents_ = true;
    }
    TopicNamer namer;
    for (std::size_t t = 0; t < topics_.size(); ++t) {
      if (topics_[t].wanted.empty()) topics_[t].wanted = "Topic " + std::to_string(t + 1);
      topics_[t].name = namer.Unique(topics_[t].wanted);
      // emplace keeps the first entry for a key, so where several headings share their text, a
      // link by that text leads to the earliest one. The unique name is entered as well, which
      // lets the later ones be reached.
      byName_.emplace(charset::unicode::FoldUtf8(topics_[t].wanted), static_cast<int>(t));
      byName_.emplace(charset::unicode::FoldUtf8(topics_[t].name), static_cast<int>(t));
    }
  }

  // Expects lines_ to be empty, as Run leaves it, and appends the topic's lines. Contents has no
  // file of its own; the blocks it may hold come from the first file, so their links are resolved
  // against file 0.
  void Render(int t) {
    const Topic& topic = topics_[t];
    Prefix top;
    for (cmark_node* b : topic.blocks) Block(b, topic.file < 0 ? 0 : topic.file, top, false);
    if (t == 0 && generatedContents_) {
      Gap(top);
      int minLevel = 6;
      // The shallowest level sets the left edge, with level 0 counted as 1. If the topics have
      // levels 2 and 3 only, they are indented by 0 and 2 spaces.
      for (std::size_t k = 1; k < topics_.size(); ++k) minLevel = std::min(minLevel, std::max(topics_[k].level, 1));
      for (std::size_t k = 1; k < topics_.size(); ++k) {
        const int level = std::max(topics_[k].level, 1);
        Emit(top, Spaces(2 * static_cast<std::size_t>(level - minLevel)) + LinkTo(static_cast<int>(k)));
      }
      return;
    }
    // Level 0 is left out, as such a topic has no heading above others. The list stops at the
    // first topic of the same or a higher rank, or of another file: under a level 1 heading,
    // topics of levels 2 and 3 are indented by 0 and 2 spaces.
    if (lines_.empty() && topic.level > 0) {
      // A heading with nothing under it but deeper headings: its topic lists theirs.
      for (std::size_t k = t + 1; k < topics_.size() && topics_[k].file == topic.file && topics_[k].level > topic.level;
           ++k) {
        Emit(top,
             Spaces(2 * static_cast<std::size_t>(topics_[k].level - topic.level - 1)) + LinkTo(static_cast<int>(k)));
      }
    }
  }

  // Keeps ordinary spaces in the name, because the result goes straight to Emit and is never
  // wrapped.
  std::string LinkTo(int t) const {
    return std::string(helpfile::kLinkStartUtf8) + topics_[t].name + std::string(helpfile::kLinkEndUtf8);
  }

  // The prefix is changed in place, so a marker is drawn once, by whichever block emits the item's
  // first line.
  void Emit(Prefix& p, std::string_view text) {
    lines_.push_back(p.first + std::string(text));
    p.first = p.rest;
  }

  // A blank line between two blocks, none before the first block of a list item.
  void Gap(const Prefix& p) {
    // Differing prefixes mean that a marker still waits for its first line; a gap here would part
    // it from its text. A last line that is already blank is not doubled.
    if (lines_.empty() || p.first != p.rest || Trimmed(lines_.back()).empty()) return;
    // Inside a quote the blank line keeps its bar, so that the quote looks unbroken.
    lines_.push_back(Trimmed(p.rest).empty() ? std::string() : p.rest);
  }

  std::size_t Room(const Prefix& p) const {
    const std::size_t used = TextCells(p.rest);
    // Comparing before subtracting keeps the unsigned difference from wrapping round. With width
    // 80 and a quote bar of 2 cells, 78 are left; deep nesting never goes below 10, even if lines
    // then pass the width.
    return options_.width > used + 10 ? options_.width - used : 10;
  }

  // Draws one block and, through itself and List, what is nested in it. `tight` only drops the gap
  // before a paragraph or a list; the other kinds leave that choice to Gap.
  void Block(cmark_node* b, int file, Prefix& p, bool tight) {
    switch (cmark_node_get_type(b)) {
      case CMARK_NODE_PARAGRAPH: {
        if (!tight) Gap(p);
        std::string text;
        Inline(b, file, text);
        for (const std::string& line : Wrap(text, Room(p))) Emit(p, line);
        break;
      }
      case CMARK_NODE_HEADING: {
        // Gets the headings that started no topic: those deeper than splitLevel and those nested
        // in other blocks. They are drawn on one line, unwrapped, with a rule of the same cell
        // width beneath.
        Gap(p);
        const std::string text = PlainOf(b);
        Emit(p, text);
        Emit(p, Repeated(kRule, TextCells(text)));
        break;
      }
      case CMARK_NODE_THEMATIC_BREAK:
        Gap(p);
        Emit(p, Repeated(kRule, Room(p)));
        break;
      case CMARK_NODE_CODE_BLOCK: {
        Gap(p);
        std::string code = Literal(b);
        // The literal ends in a newline of its own, which would otherwise show as an extra blank
        // line. Code lines are indented but never wrapped, since their breaks carry meaning.
        if (!code.empty() && code.back() == '\n') code.pop_back();
        std::size_t start = 0;
        while (start <= code.size()) {
          std::size_t end = code.find('\n', start);
          if (end == std::string::npos) end = code.size();
          Emit(p, "  " + PlainText(code.substr(start, end - start)));
          start = end + 1;
        }
        break;
      }
      case CMARK_NODE_HTML_BLOCK: {
        const std::string html = Literal(b);
        if (html.starts_with("<!--")) break;
        std::size_t start = 0;
        bool first = true;
        while (start < html.size()) {
          std::size_t end = html.find('\n', start);
          if (end == std::string::npos) end = html.size();
          const std::string text = Trimmed(TextOfHtml(html.substr(start, end - start)));
          start = end + 1;
          if (text.empty()) continue;
          // The gap waits for the first line that has text, so a block of bare tags leaves no
          // trace, not even a blank line.
          if (first) Gap(p);
          first = false;
          Emit(p, text);
        }
        break;
      }
      case CMARK_NODE_BLOCK_QUOTE: {
        Gap(p);
        Prefix inner{p.first + std::string(kQuoteBar), p.rest + std::string(kQuoteBar)};
        for (cmark_node* c = cmark_node_first_child(b); c != nullptr; c = cmark_node_next(c))
          Block(c, file, inner, false);
        // The first line drawn inside the quote used up the outer marker through the copy in
        // `inner`, so the outer prefix must move on as well.
        p.first = p.rest;
        break;
      }
      case CMARK_NODE_LIST: List(b, file, p, tight); break;
      default:
        // Tables come here because their type is no compile-time constant. Any other unlisted kind
        // is treated as a container, and its children are drawn in its place.
        if (TypeName(b) == "table") {
          Gap(p);
          Table(b, file, p);
        } else {
          for (cmark_node* c = cmark_node_first_child(b); c != nullptr; c = cmark_node_next(c))
            Block(c, file, p, tight);
        }
    }
  }

  void List(cmark_node* list, int file, Prefix& p, bool inTightItem) {
    if (!inTightItem) Gap(p);
    const bool ordered = cmark_node_get_list_type(list) == CMARK_ORDERED_LIST;
    const bool tight = cmark_node_get_list_tight(list) != 0;
    int number = cmark_node_get_list_start(list);
    int items = 0;
    for (cmark_node* i = cmark_node_first_child(list); i != nullptr; i = cmark_node_next(i)) ++items;
    // Numbers are padded to the width of the last one so that the item texts line up: a list of 3
    // items starting at 9 ends at 11, so its first marker is " 9. " and its second "10. ".
    const std::size_t numberWidth = std::to_string(number + std::max(items - 1, 0)).size();
    const char delimiter = cmark_node_get_list_delim(list) == CMARK_PAREN_DELIM ? ')' : '.';
    bool first = true;
    for (cmark_node* item = cmark_node_first_child(list); item != nullptr; item = cmark_node_next(item), ++number) {
      std::string marker;
      if (ordered) {
        const std::string n = std::to_string(number);
        marker = Spaces(numberWidth - n.size()) + n + delimiter + ' ';
      } else {
        marker = std::string(kBullet);
      }
      if (!first && !tight) lines_.emplace_back();
      first = false;
      // The marker's room is measured in cells and not in bytes, because the bullet is a
      // multi-byte character.
      Prefix inner{p.first + marker, p.rest + Spaces(TextCells(marker))};
      bool firstBlock = true;
      for (cmark_node* c = cmark_node_first_child(item); c != nullptr; c = cmark_node_next(c)) {
        // The first block never asks for a gap, as it shares the line with the marker. Later
        // blocks get one only in a loose list.
        Block(c, file, inner, tight || firstBlock);
        firstBlock = false;
      }
      if (inner.first != inner.rest) Emit(inner, "");  // an empty item still shows its marker
      p.first = p.rest;
    }
  }

  // Works in two passes, since the padding of the first row depends on the widest cell of every
  // row. Rows are not wrapped and may be wider than the page.
  void Table(cmark_node* table, int file, Prefix& p) {
    const uint16_t columns = cmark_gfm_extensions_get_table_columns(table);
    const uint8_t* align = cmark_gfm_extensions_get_table_alignments(table);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::size_t> widths(columns, 0);
    std::size_t headerRows = 0;
    for (cmark_node* row = cmark_node_first_child(table); row != nullptr; row = cmark_node_next(row)) {
      std::vector<std::string> cells;
      for (cmark_node* cell = cmark_node_first_child(row); cell != nullptr; cell = cmark_node_next(cell)) {
        std::string text;
        Inline(cell, file, text);
        // Cells skip Wrap, which would otherwise turn the marker bytes back into spaces, so it is
        // done here, before measuring. A hard break has to go too, as a row is a single line.
        std::ranges::replace(text, kNoBreakSpace, ' ');
        std::ranges::replace(text, kHardBreak, ' ');
        cells.push_back(Trimmed(text));
      }
      // Rows of unequal length are brought to the column count, so the loops below can index every
      // column.
      cells.resize(columns);
      for (std::size_t c = 0; c < columns; ++c) widths[c] = std::max(widths[c], TextCells(cells[c]));
      if (TypeName(row) == "table_header") ++headerRows;
      rows.push_back(std::move(cells));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      std::string line;
      for (std::size_t c = 0; c < columns; ++c) {
        const std::size_t room = widths[c] - TextCells(rows[r][c]);
        const char a = align != nullptr ? static_cast<char>(align[c]) : 0;
        // A centred cell with 3 cells of room gets 1 before and 2 after; the odd one goes to the
        // right. Without a stated alignment the text stays left.
        const std::size_t before = a == 'r' ? room : a == 'c' ? room / 2 : 0;
        if (c > 0) line += kColumnGap;
        line += Spaces(before) + rows[r][c] + Spaces(room - before);
      }
      Emit(p, line);
      if (r + 1 == headerRows) {
        std::string rule;
        for (std::size_t c = 0; c < columns; ++c) {
          if (c > 0) rule += kColumnGap;
          rule += Repeated(kRule, widths[c]);
        }
        Emit(p, rule);
      }
    }
  }

  // Gathers text for Wrap or for a table cell, so the output may still hold kNoBreakSpace and
  // kHardBreak, which the caller has to resolve.
  void Inline(cmark_node* node, int file, std::string& out) {
    for (cmark_node* c = cmark_node_first_child(node); c != nullptr; c = cmark_node_next(c)) {
      switch (cmark_node_get_type(c)) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE: out += PlainText(Literal(c)); break;
        case CMARK_NODE_SOFTBREAK: out += ' '; break;
        case CMARK_NODE_LINEBREAK: out += kHardBreak; break;
        case CMARK_NODE_HTML_INLINE: {
          std::string tag = Literal(c);
          std::ranges::transform(tag, tag.begin(), [](char ch) { return ch >= 'A' && ch <= 'Z' ? ch + 32 : ch; });
          // Covers <br>, <br/> and <BR>. Other inline tags vanish, while the text between them
          // stays, being nodes of its own.
          if (tag.starts_with("<br")) out += kHardBreak;
          break;
        }
        case CMARK_NODE_LINK: Link(c, file, out); break;
        case CMARK_NODE_IMAGE: {
          const std::string alt = PlainOf(c);
          out += "[image" + (alt.empty() ? std::string() : ": " + alt) + "]";
          break;
        }
        default: Inline(c, file, out);
      }
    }
  }

  // The topic a link's URL leads to; nothing for a URL that leaves these files (`external`) or
  // that names no heading of them.
  std::optional<int> Target(std::string_view url, int file, bool& external) const {
    external = false;
    if (HasScheme(url) || url.starts_with("//")) {
      external = true;
      return std::nullopt;
    }
    const std::size_t hash = url.find('#');
    const std::string_view path = url.substr(0, hash);
    const std::string slug = hash == std::string_view::npos ? std::string() : std::string(url.substr(hash + 1));
    if (path.empty() && hash != std::string_view::npos) return FindSlug(sources_[file], slug);
    if (EndsWithMd(path)) {
      const Source* other = FindFile(path, file);
      if (other == nullptr) {
        external = true;
        return std::nullopt;
      }
      if (slug.empty()) return other->firstTopic >= 0 ? std::optional<int>(other->firstTopic) : std::nullopt;
      return FindSlug(*other, slug);
    }
    if (const auto named = byName_.find(charset::unicode::FoldUtf8(url)); named != byName_.end()) return named->second;
    // A relative path or a file of another kind leaves the help file; a bare name means a topic.
    external = url.find_first_of("/.") != std::string_view::npos;
    return std::nullopt;
  }

  static std::optional<int> FindSlug(const Source& s, const std::string& slug) {
    // The stored slugs were built from folded text, so the wanted one is folded too and "#Setup"
    // finds "setup".
    const auto found = s.slugs.find(charset::unicode::FoldUtf8(slug));
    if (found == s.slugs.end()) return std::nullopt;
    return found->second;
  }

  const Source* FindFile(std::string_view path, int from) const {
    // Paths are relative to the linking file's folder: "../b.md" in "docs/a.md" becomes "b.md".
    // Normalising both sides lets them be compared as they are.
    const std::filesystem::path wanted = (sources_[from].path.parent_path() / std::string(path)).lexically_normal();
    for (const Source& s : sources_)
      if (s.path == wanted) return &s;
    const Source* byName = nullptr;
    for (const Source& s : sources_) {
      if (s.path.filename() != wanted.filename()) continue;
      // Without an exact path the bare file name will do, but only if a single file has it; two
      // candidates count as none.
      if (byName != nullptr) return nullptr;
      byName = &s;
    }
    return byName;
  }

  void Link(cmark_node* link, int file, std::string& out) {
    const char* rawUrl = cmark_node_get_url(link);
    const std::string url = rawUrl != nullptr ? rawUrl : "";
    std::string label;
    Inline(link, file, label);
    std::ranges::replace(label, kHardBreak, ' ');
    label = Trimmed(label);
    bool external = false;
    const std::optional<int> target = Target(url, file, external);
    if (target) {
      const Topic& t = topics_[*target];
      // A label equal to the topic's name, letter case aside, becomes the link itself and is not
      // shown twice. Otherwise the label stands before the link as plain text.
      if (label.empty() || charset::unicode::FoldUtf8(label) == charset::unicode::FoldUtf8(t.name)) {
        std::string shown = label.empty() ? t.name : label;
        // Wrap breaks at ordinary spaces, so these are hidden from it to keep the link on one
        // line.
        std::ranges::replace(shown, ' ', kNoBreakSpace);
        out += std::string(helpfile::kLinkStartUtf8) + shown + std::string(helpfile::kLinkEndUtf8);
      } else {
        std::string name = t.name;
        std::ranges::replace(name, ' ', kNoBreakSpace);
        out += label + " " + std::string(helpfile::kLinkStartUtf8) + name + std::string(helpfile::kLinkEndUtf8);
      }
      return;
    }
    if (external) {
      const std::string shown = PlainText(url);
      // An autolink's label is its own URL, which is then shown just once, in brackets.
      if (label.empty() || label == shown) {
        out += "[" + shown + "]";
      } else {
        out += label + " [" + shown + "]";
      }
      return;
    }
    // A link that leads nowhere does not stop the import: it is reported with its place in the
    // source, and its label stays as text.
    warnings_.push_back({sources_[file].file->name, static_cast<std::size_t>(cmark_node_get_start_line(link)),
                         static_cast<std::size_t>(cmark_node_get_start_column(link)),
                         "link to no heading: '" + PlainText(url) + "'"});
    out += label;
  }

  MarkdownOptions options_;
  std::vector<Source> sources_;
  std::vector<Topic> topics_;
  std::unordered_map<std::string, int> byName_;  // folded wanted and given names: topic
  bool generatedContents_ = false;
  std::vector<std::string> lines_;  // of the topic being rendered
  std::vector<ImportNote> warnings_;
};

}  // namespace

Imported MarkdownToHelp(const std::vector<MarkdownFile>& files, const MarkdownOptions& options) {
  // The only failure reported here; once there is a file, Run sets ok, and dead links show up just
  // as warnings.
  if (files.empty()) return {.ok = false, .text = {}, .topics = 0, .error = "no Markdown file", .warnings = {}};
  return MarkdownImporter(files, options).Run();
}

}  // namespace converter
