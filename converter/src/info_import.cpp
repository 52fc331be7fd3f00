// SPDX-License-Identifier: MIT
#include "converter/info_import.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "charset/cp437.h"
#include "charset/encoding.h"
#include "charset/unicode.h"
#include "help_text_writer.h"
#include "helpfile/format.h"

namespace converter {
namespace {

// The bytes of the Info format.
constexpr char kSeparator = '\x1f';  // starts a node or a table, on a line of its own
constexpr char kFormFeed = '\f';
constexpr char kQuote = '\x7f';  // DEL: around a node name holding . , : or parentheses
constexpr std::string_view kDirectiveStart("\0\b[", 3);
constexpr std::string_view kDirectiveEnd("\0\b]", 3);
constexpr std::string_view kTopNode = "Top";
constexpr std::string_view kContents = "Contents";

struct InfoNode {
  std::string name;
  std::string next, prev, up;  // as written, quotes and all
  std::string body;            // the text after the node's first line
};

struct Manual {
  std::vector<InfoNode> nodes;
  // Tag table entries in the order of their places: a node (true) or an anchor, and its name.
  std::vector<std::pair<bool, std::string>> tags;
  std::vector<std::string> parts;  // indirect table
  bool latin1 = false;
};

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(s[i]) != lower(prefix[i])) return false;
  }
  return true;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The sections of a file: the text after each separator line, up to the next separator.
std::vector<std::string_view> Sections(std::string_view text) {
  std::vector<std::string_view> sections;
  std::size_t at = text.find(kSeparator);
  while (at != std::string_view::npos) {
    std::size_t start = at + 1;
    while (start < text.size() && text[start] == kFormFeed) ++start;
    if (start < text.size() && text[start] == '\n') ++start;
    const std::size_t next = text.find(kSeparator, start);
    std::string_view section =
        text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    while (!section.empty() && section.back() == kFormFeed) section.remove_suffix(1);
    sections.push_back(section);
    at = next;
  }
  return sections;
}

// A node line's field "Key:" value, quotes kept; empty when the line has none.
std::string Field(std::string_view line, std::string_view key) {
  std::size_t at = 0;
  while (true) {
    at = line.find(key, at);
    if (at == std::string_view::npos) return {};
    if (at == 0 || line[at - 1] == ' ' || line[at - 1] == ',' || line[at - 1] == '\t') break;
    at += key.size();
  }
  std::size_t p = at + key.size();
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  std::size_t end = p;
  if (end < line.size() && line[end] == '(') {
    const std::size_t close = line.find(')', end);
    end = close == std::string_view::npos ? line.size() : close + 1;
  }
  if (end < line.size() && line[end] == kQuote) {
    const std::size_t close = line.find(kQuote, end + 1);
    end = close == std::string_view::npos ? line.size() : close + 1;
  } else {
    while (end < line.size() && line[end] != ',') ++end;
  }
  return std::string(TrimSpaces(line.substr(p, end - p)));
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) charset::cp437::AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

// `s` on one line: its line breaks and runs of blanks as one space, its quotes dropped.
std::string OneLine(std::string_view s) {
  std::string out;
  bool space = false;
  for (char c : TrimSpaces(s)) {
    if (c == ' ' || c == '\n' || c == '\t') {
      space = true;
      continue;
    }
    if (c == kQuote) continue;
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

void ReadSections(std::string_view text, Manual& m, bool main) {
  for (std::string_view section : Sections(text)) {
    if (StartsWithNoCase(section, "Indirect:") && main) {
      std::size_t p = section.find('\n');
      while (p != std::string_view::npos && p + 1 < section.size()) {
        const std::size_t end = section.find('\n', p + 1);
        const std::string_view line = section.substr(p + 1, end == std::string_view::npos ? end : end - p - 1);
        const std::size_t colon = line.rfind(':');
        if (colon != std::string_view::npos) m.parts.emplace_back(TrimSpaces(line.substr(0, colon)));
        p = end;
      }
    } else if (StartsWithNoCase(section, "Tag Table:") && main) {
      std::vector<std::pair<std::int64_t, std::pair<bool, std::string>>> tags;
      std::size_t p = section.find('\n');
      while (p != std::string_view::npos && p + 1 < section.size()) {
        const std::size_t end = section.find('\n', p + 1);
        const std::string_view line = section.substr(p + 1, end == std::string_view::npos ? end : end - p - 1);
        const std::size_t del = line.rfind(kQuote);
        const bool node = line.starts_with("Node: ");
        if (del != std::string_view::npos && (node || line.starts_with("Ref: "))) {
          const std::size_t nameStart = line.find(' ') + 1;
          tags.push_back({std::atoll(std::string(line.substr(del + 1)).c_str()),
                          {node, std::string(line.substr(nameStart, del - nameStart))}});
        }
        p = end;
      }
      std::ranges::stable_sort(tags, {}, [](const auto& t) { return t.first; });
      for (auto& t : tags) m.tags.push_back(std::move(t.second));
    } else if (StartsWithNoCase(section, "Local Variables:")) {
      const std::size_t coding = section.find("coding:");
      if (coding != std::string_view::npos) {
        const std::string_view value = TrimSpaces(section.substr(coding + 7, section.find('\n', coding) - coding - 7));
        m.latin1 = StartsWithNoCase(value, "latin-1") || StartsWithNoCase(value, "iso-8859-1") ||
                   StartsWithNoCase(value, "iso-latin-1");
      }
    } else if (StartsWithNoCase(TrimSpaces(section), "File:")) {
      const std::string_view trimmed = TrimSpaces(section);
      const std::size_t lineEnd = trimmed.find('\n');
      const std::string_view line = trimmed.substr(0, lineEnd);
      InfoNode n;
      n.name = OneLine(Field(line, "Node:"));
      if (n.name.empty()) continue;
      n.next = Field(line, "Next:");
      n.prev = Field(line, "Prev:");
      if (n.prev.empty()) n.prev = Field(line, "Previous:");
      n.up = Field(line, "Up:");
      if (lineEnd != std::string_view::npos) n.body = std::string(trimmed.substr(lineEnd + 1));
      m.nodes.push_back(std::move(n));
    }
  }
}

// A reference's node as written: "(manual)name", either part may be missing, the name may be
// quoted and broken across lines.
struct NodeRef {
  std::string manual;
  std::string name;
};

NodeRef ParseRef(std::string_view id) {
  id = TrimSpaces(id);
  NodeRef r;
  if (id.starts_with('(')) {
    const std::size_t close = id.find(')');
    if (close != std::string_view::npos) {
      r.manual = OneLine(id.substr(1, close - 1));
      id.remove_prefix(close + 1);
    }
  }
  r.name = OneLine(id);
  if (r.name.empty() && !r.manual.empty()) r.name = kTopNode;
  return r;
}

class InfoImporter {
 public:
  InfoImporter(Manual manual, std::string_view name) : m_(std::move(manual)), manual_(name) {}

  Imported Run() {
    // Names: Top is Contents, and gets that name before any node that is called so.
    TopicNamer namer;
    std::vector<std::string> topicNames(m_.nodes.size());
    // A manual without a Top node opens at its first node.
    const auto top = std::ranges::find(m_.nodes, kTopNode, &InfoNode::name);
    topicNames[top == m_.nodes.end() ? 0 : static_cast<std::size_t>(top - m_.nodes.begin())] = namer.Unique(kContents);
    for (std::size_t i = 0; i < m_.nodes.size(); ++i) {
      if (topicNames[i].empty()) {
        // A name of nothing but control characters still needs a name line.
        const std::string shown = PlainText(m_.nodes[i].name);
        topicNames[i] = namer.Unique(shown.empty() ? "Node " + std::to_string(i + 1) : shown);
      }
      topicOf_.emplace(m_.nodes[i].name, topicNames[i]);
    }
    // An anchor leads to the node it is in: the node whose place is the last before it.
    std::string within;
    for (const auto& [isNode, name] : m_.tags) {
      if (isNode) {
        within = name;
      } else if (const auto node = topicOf_.find(within); node != topicOf_.end()) {
        topicOf_.emplace(name, node->second);
      }
    }
    for (const auto& [name, topic] : topicOf_) folded_.emplace(charset::unicode::FoldUtf8(name), topic);

    HelpTextWriter writer;
    for (std::size_t i = 0; i < m_.nodes.size(); ++i) {
      const InfoNode& n = m_.nodes[i];
      writer.BeginTopic(topicNames[i]);
      std::string pointers;
      for (const auto& [label, id] : {std::pair{"Next: ", &n.next}, {"Prev: ", &n.prev}, {"Up: ", &n.up}}) {
        if (id->empty()) continue;
        if (!pointers.empty()) pointers += "  ";
        pointers += label;
        const std::optional<std::string> topic = Resolve(ParseRef(*id));
        pointers += topic ? Link(*topic) : PlainText(OneLine(*id));
      }
      if (!pointers.empty()) writer.AddLine(pointers);
      std::string body = Body(n.body);
      while (!body.empty() && (body.back() == '\n' || body.back() == ' ')) body.pop_back();
      std::size_t start = 0;
      while (start <= body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        writer.AddLine(body.substr(start, end - start));
        start = end + 1;
      }
    }
    Imported r;
    r.ok = true;
    r.topics = writer.Topics();
    r.text = writer.Finish();
    r.warnings = std::move(warnings_);
    return r;
  }

 private:
  static std::string Link(const std::string& topic) {
    return std::string(helpfile::kLinkStartUtf8) + topic + std::string(helpfile::kLinkEndUtf8);
  }

  bool OtherManual(const NodeRef& r) const {
    if (r.manual.empty()) return false;
    std::string name = r.manual;
    if (name.ends_with(".info")) name.resize(name.size() - 5);
    return charset::unicode::FoldUtf8(name) != charset::unicode::FoldUtf8(manual_);
  }

  // The topic a reference leads to, or nothing (another manual, or no such node).
  std::optional<std::string> Resolve(const NodeRef& r) const {
    if (OtherManual(r)) return std::nullopt;
    const std::string& name = r.name.empty() ? std::string(kTopNode) : r.name;
    if (const auto t = topicOf_.find(name); t != topicOf_.end()) return t->second;
    if (const auto t = folded_.find(charset::unicode::FoldUtf8(name)); t != folded_.end()) return t->second;
    return std::nullopt;
  }

  // The shown form of a reference to `topic` labelled `label`.
  static std::string Shown(const std::string& label, const std::string& topic, bool colon) {
    if (label.empty() || charset::unicode::FoldUtf8(label) == charset::unicode::FoldUtf8(topic)) return Link(topic);
    return PlainText(label) + (colon ? ": " : " ") + Link(topic);
  }

  // Images become their text form or their description; the index mark goes.
  static std::string WithoutDirectives(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (true) {
      const std::size_t start = text.find(kDirectiveStart, at);
      if (start == std::string_view::npos) break;
      const std::size_t end = text.find(kDirectiveEnd, start);
      if (end == std::string_view::npos) break;
      out += text.substr(at, start - at);
      const std::string_view inner = text.substr(start + 3, end - start - 3);
      if (inner.starts_with("image")) {
        const auto attribute = [&](std::string_view key) -> std::optional<std::string> {
          const std::size_t k = inner.find(key);
          if (k == std::string_view::npos) return std::nullopt;
          std::string value;
          for (std::size_t i = k + key.size(); i < inner.size() && inner[i] != '"'; ++i) {
            if (inner[i] == '\\' && i + 1 < inner.size()) ++i;
            value += inner[i];
          }
          return value;
        };
        if (auto t = attribute("text=\"")) {
          out += *t;
        } else if (auto alt = attribute("alt=\"")) {
          out += "[image: " + *alt + "]";
        } else if (auto src = attribute("src=\"")) {
          out += "[image: " + *src + "]";
        }
      }
      at = end + 3;
      if (inner == "index" && at < text.size() && text[at] == '\n' && (start == 0 || text[start - 1] == '\n')) ++at;
    }
    out += text.substr(at);
    return out;
  }

  // Where a reference that starts at `at` (its '*') ends, its label and its node; nothing when
  // the text there is no reference. `skip` is the length of "*note " or "* ".
  struct Parsed {
    std::size_t end = 0;
    std::string label;
    std::string id;
    bool sameName = false;  // the "label::" form
  };

  static std::optional<Parsed> ParseReference(std::string_view t, std::size_t at, std::size_t skip, bool menu,
                                              bool index) {
    Parsed r;
    std::size_t p = at + skip;
    const std::size_t limit = std::min(t.size(), p + 512);
    // A reference is looked for within `limit` alone: a node's text is never scanned to its end
    // for each star in it.
    const std::string_view w = t.substr(0, limit);
    const std::size_t paragraphEnd = std::min(limit, w.find("\n\n", p));
    std::size_t colon;
    if (p < paragraphEnd && t[p] == kQuote) {
      const std::size_t close = w.find(kQuote, p + 1);
      if (close == std::string_view::npos || close + 1 >= paragraphEnd || t[close + 1] != ':') return std::nullopt;
      r.label = OneLine(t.substr(p + 1, close - p - 1));
      colon = close + 1;
    } else if (index) {
      // An index entry's text may hold colons itself: it runs to the last ": " before the
      // node, which a period and "(line N)" follow.
      const std::size_t lineEnd = std::min(paragraphEnd, w.find('\n', p));
      const std::size_t lineMark = w.find("(line ", p);
      const std::size_t markEnd = lineMark == std::string_view::npos ? lineEnd : lineMark;
      std::size_t dot = markEnd;
      while (dot > p && (t[dot - 1] == ' ' || t[dot - 1] == '\n' || t[dot - 1] == '\t')) --dot;
      if (dot == p || t[dot - 1] != '.') return std::nullopt;
      --dot;
      const std::size_t c = t.rfind(": ", dot);
      if (c == std::string_view::npos || c < p) return std::nullopt;
      r.label = OneLine(t.substr(p, c - p));
      r.id = std::string(t.substr(c + 1, dot - c - 1));
      r.end = dot + 1;
      return r;
    } else {
      colon = t.find(':', p);
      if (colon == std::string_view::npos || colon >= paragraphEnd) return std::nullopt;
      r.label = OneLine(t.substr(p, colon - p));
    }
    if (r.label.empty()) return std::nullopt;
    if (colon + 1 < t.size() && t[colon + 1] == ':') {
      r.id = r.label;
      r.sameName = true;
      r.end = colon + 2;
      return r;
    }
    std::size_t q = colon + 1;
    if (q < t.size() && t[q] != ' ' && t[q] != '\n' && t[q] != '\t') return std::nullopt;
    while (q < paragraphEnd && (t[q] == ' ' || t[q] == '\n' || t[q] == '\t')) ++q;
    const std::size_t idStart = q;
    if (q < paragraphEnd && t[q] == '(') {
      const std::size_t close = w.find(')', q);
      if (close == std::string_view::npos || close >= paragraphEnd) return std::nullopt;
      q = close + 1;
    }
    if (q < paragraphEnd && t[q] == kQuote) {
      const std::size_t close = w.find(kQuote, q + 1);
      if (close == std::string_view::npos || close >= paragraphEnd) return std::nullopt;
      q = close + 1;
    } else {
      while (q < paragraphEnd) {
        const char c = t[q];
        if (c == ',' || (menu && (c == '\t' || c == '\n'))) break;
        if (c == '.' && (!menu || q + 1 >= t.size() || t[q + 1] == ' ' || t[q + 1] == '\n' || t[q + 1] == '\t')) break;
        ++q;
      }
      if (q >= paragraphEnd && !menu) return std::nullopt;
    }
    r.id = std::string(t.substr(idStart, q - idStart));
    // The period or comma after the node is the sentence's, and stays; a menu's is dropped.
    r.end = q;
    if (menu && q < t.size() && (t[q] == '.' || t[q] == ',')) r.end = q + 1;
    return r;
  }

  // Keeps a menu's descriptions in their column: after the link `shown` that replaced `span`, takes
  // up or gives back spaces from t[i] on.
  static void KeepMenuColumn(std::string_view t, std::string_view span, std::string_view shown, std::size_t& i,
                             std::string& out) {
    const std::size_t was =
        TextCells(span.substr(span.rfind('\n') == std::string_view::npos ? 0 : span.rfind('\n') + 1));
    const std::size_t now = TextCells(shown);
    if (now > was) {
      std::size_t extra = now - was;
      while (extra > 0 && i + 2 < t.size() && t[i] == ' ' && t[i + 1] == ' ') {
        ++i;
        --extra;
      }
    } else if (i < t.size() && t[i] == ' ') {
      out += std::string(was - now, ' ');
    }
  }

  // A node's text with its references as links.
  std::string Body(std::string_view raw) {
    const bool index =
        raw.find(std::string(kDirectiveStart) + "index" + std::string(kDirectiveEnd)) != std::string_view::npos;
    const std::string text = Cleaned(WithoutDirectives(raw));
    const std::string_view t = text;
    std::string out;
    out.reserve(t.size() + t.size() / 8);
    bool inMenu = false;
    std::size_t i = 0;
    while (i < t.size()) {
      // Menus, their entries and references all start at a star: the text up to the next one
      // is copied as it is.
      if (t[i] != '*') {
        const std::size_t star = std::min(t.find('*', i), t.size());
        out += t.substr(i, star - i);
        i = star;
        continue;
      }
      const bool lineStart = i == 0 || t[i - 1] == '\n';
      if (lineStart && t.substr(i).starts_with("* Menu:")) {
        inMenu = true;
        const std::size_t end = t.find('\n', i);
        out += t.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        i = end == std::string_view::npos ? t.size() : end;
        continue;
      }
      std::optional<Parsed> ref;
      bool note = false;
      if (lineStart && inMenu && t.substr(i).starts_with("* ")) {
        ref = ParseReference(t, i, 2, true, index);
      } else if (t[i] == '*' && i + 5 < t.size() && StartsWithNoCase(t.substr(i + 1), "note") &&
                 (t[i + 5] == ' ' || t[i + 5] == '\n')) {
        note = true;
        ref = ParseReference(t, i, 6, false, false);
      }
      if (!ref) {
        out += t[i++];
        continue;
      }
      const NodeRef target = ParseRef(ref->id);
      const std::optional<std::string> topic = Resolve(target);
      if (!topic) {
        // Not a link: the reference stays as it was written, line breaks and all.
        if (!OtherManual(target)) {
          warnings_.push_back({{}, 0, 0, "reference to no node: '" + PlainText(OneLine(ref->id)) + "'"});
        }
        if (note) out += t[i + 1] == 'N' ? "See" : "see";
        out += t.substr(note ? i + 5 : i, ref->end - (note ? i + 5 : i));
        i = ref->end;
        continue;
      }
      std::string shown;
      const std::string label = ref->sameName ? OneLine(ref->id) : ref->label;
      if (note) {
        shown = std::string(t[i + 1] == 'N' ? "See " : "see ") + Shown(label, *topic, false);
      } else {
        shown = "* " + Shown(label, *topic, true);
      }
      const std::string_view span = t.substr(i, ref->end - i);
      const std::size_t lastBreak = span.rfind('\n');
      if (lastBreak != std::string_view::npos) {
        // A link stays on one line: on the reference's first line when nothing stands before
        // it there, else at the start of the line where the reference ends.
        const std::size_t lineBegin = out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1;
        const bool nothingBefore = out.find_first_not_of(" \t", lineBegin) == std::string::npos;
        if (!nothingBefore) {
          while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
          out += '\n';
          const std::string_view lastLine = span.substr(lastBreak + 1);
          out += lastLine.substr(0, lastLine.find_first_not_of(" \t"));
        }
      }
      out += shown;
      i = ref->end;
      if (!note) KeepMenuColumn(t, span, shown, i, out);
    }
    std::erase(out, kQuote);
    return out;
  }

  // PlainText of every piece between line ends and quotes, which the references still need.
  static std::string Cleaned(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t start = 0;
    std::size_t quote = raw.find(kQuote);  // the next one at or after `start`
    while (start <= raw.size()) {
      if (quote != std::string_view::npos && quote < start) quote = raw.find(kQuote, start);
      const std::size_t end = std::min(raw.find('\n', start), quote);
      out += PlainText(raw.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      if (end == std::string_view::npos) break;
      out += raw[end];
      start = end + 1;
    }
    return out;
  }

  Manual m_;
  std::string manual_;
  std::unordered_map<std::string, std::string> topicOf_;  // node or anchor name: topic
  std::unordered_map<std::string, std::string> folded_;   // the same, folded, for a name in other case
  std::vector<ImportNote> warnings_;
};

}  // namespace

Imported InfoToHelp(std::string_view main, std::string_view manual, const InfoPartReader& readPart) {
  Manual m;
  ReadSections(main, m, true);
  for (const std::string& part : m.parts) {
    std::string error;
    const std::optional<std::string> text = readPart(part, error);
    if (!text) return {.ok = false, .text = {}, .topics = 0, .error = part + ": " += error, .warnings = {}};
    ReadSections(*text, m, false);
  }
  if (m.nodes.empty()) return {.ok = false, .text = {}, .topics = 0, .error = "no Info nodes in it", .warnings = {}};
  for (InfoNode& n : m.nodes) {
    if (!m.latin1 && charset::utf8::IsValid(n.body, false)) continue;
    n.name = Latin1ToUtf8(n.name);
    n.next = Latin1ToUtf8(n.next);
    n.prev = Latin1ToUtf8(n.prev);
    n.up = Latin1ToUtf8(n.up);
    n.body = Latin1ToUtf8(n.body);
  }
  if (m.latin1) {
    for (auto& tag : m.tags) tag.second = Latin1ToUtf8(tag.second);
  }
  return InfoImporter(std::move(m), manual).Run();
}

}  // namespace converter
