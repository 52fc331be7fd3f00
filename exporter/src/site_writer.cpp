// SPDX-License-Identifier: MIT
#include "exporter/site_writer.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>

#include "exporter/topic_file_names.h"
#include "exporter/topic_html.h"
#include "helpfile/format.h"
#include "html_text.h"
#include "output_files.h"
#include "site_assets.h"
#include "topic_lines.h"
#include "topic_parts.h"

namespace exporter {
namespace {

using charset::Encoding;

// What every page of the site shares, worked out once.
struct SiteParts {
  const helpfile::TopicNameTable& names;
  Encoding textEncoding;
  std::vector<std::string> stems;
  // The viewer's own lookup and order of the names, built before the threads share it.
  const helpfile::TopicIndex& index;
  std::string shownNameHtml;  // the help file's name, escaped
  std::string lang;           // the language tag of the pages, escaped
  std::string navigation;     // the bar at the top of every page
  std::int32_t contents = 0;  // the topic "Contents" leads to, if any
  // For each topic the other topics that link to it, in file order, each once.
  std::vector<std::vector<std::int32_t>> linkedFrom;
};

// The site's files besides the topics' pages.
constexpr const char* kStylesheetFile = "style.css";
constexpr const char* kScriptFile = "search.js";
constexpr const char* kSearchIndexFile = "search-index.js";
constexpr const char* kIndexFile = "index.html";
constexpr const char* kSitemapFile = "sitemap.xml";
// The most addresses and bytes of one sitemap file, as the sitemap protocol allows.
constexpr std::size_t kSitemapUrls = 50'000;
constexpr std::size_t kSitemapBytes = std::size_t{50} << 20;
// The search index is search-index.js and, past its first kSearchPartBytes of topics, the files
// search-index-2.js, -3.js, ... of about as many each, which the search loads one after another
// and searches as they come: the first results never wait for the whole index of a large file.
constexpr std::size_t kSearchPartBytes = std::size_t{1} << 20;

constexpr std::string_view kPageEnd = "</body>\n</html>\n";
// The most of a meta description, in bytes, and the most topics a page's "Linked from:" names.
constexpr std::size_t kDescriptionBytes = 160;
constexpr std::size_t kLinkedFromShown = 100;

// A page's meta description: its first line that is not blank, without link markers, runs of
// blanks one space, cut at kDescriptionBytes (never inside a UTF-8 character). Empty when every
// line is blank.
std::string DescriptionText(std::span<const std::string_view> lines, LineLayout& layout, Encoding encoding) {
  std::string text;
  for (std::string_view raw : lines) {
    const std::string_view line = layout.LayOut(raw);
    for (char c : line) {
      if (c == helpfile::kLinkStart || c == helpfile::kLinkEnd) continue;
      if (c == ' ') {
        if (!text.empty() && text.back() != ' ') text += ' ';
      } else {
        text += c;
      }
      if (text.size() >= kDescriptionBytes) break;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty()) break;
  }
  if (text.size() > kDescriptionBytes) text.resize(kDescriptionBytes);
  if (encoding == Encoding::kUtf8 && !text.empty()) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t start = text.size() - 1;  // of the last character
    while (start > 0 && (byte(start) & 0xC0) == 0x80) --start;
    const std::size_t length = byte(start) >= 0xF0 ? 4 : byte(start) >= 0xE0 ? 3 : byte(start) >= 0xC0 ? 2 : 1;
    if (text.size() - start < length) text.resize(start);
  }
  return text;
}

// The head of a page and the bar at its top; `title` and `description` are help text of the
// file's encoding (`isHelpText`) or the program's own UTF-8.
void AppendPageHead(std::string& out, const SiteParts& site, std::string_view title, bool isHelpText,
                    std::string_view description) {
  out += "<!DOCTYPE html>\n<html lang=\"";
  out += site.lang;
  out +=
      "\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'self'; "
      "style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<meta name=\"generator\" "
      "content=\"zavoexport\">\n<title>";
  const auto append = [&](std::string_view text) {
    if (isHelpText) {
      AppendHtmlText(out, text, site.textEncoding);
    } else {
      AppendHtmlUtf8(out, text);
    }
  };
  append(title);
  out += "</title>\n<meta name=\"description\" content=\"";
  append(description);
  out +=
      "\">\n<link rel=\"stylesheet\" href=\"style.css\">\n<script src=\"search.js\"></script>\n</head>\n"
      "<body>\n";
  out += site.navigation;
}

void AppendTopicLink(std::string& out, const SiteParts& site, std::size_t k, std::string_view rel) {
  out += "<a href=\"";
  out += site.stems[k];
  out += ".html\"";
  if (!rel.empty()) {
    out += " rel=\"";
    out += rel;
    out += '"';
  }
  out += '>';
  AppendHtmlText(out, site.names[k], site.textEncoding);
  out += "</a>";
}

// The foot of topic `k`'s page: the topics before and after it in the file, and those that link
// to it.
void AppendPageFoot(std::string& out, const SiteParts& site, std::size_t k) {
  const std::size_t last = site.names.size() - 1;
  out += "<footer>\n<nav class=\"pager\" aria-label=\"Topics in file order\">\n";
  if (k > 1) {
    out += "<span>Previous: ";
    AppendTopicLink(out, site, k - 1, "prev");
    out += "</span>\n";
  }
  if (k < last) {
    out += "<span>Next: ";
    AppendTopicLink(out, site, k + 1, "next");
    out += "</span>\n";
  }
  out += "</nav>\n";
  const std::vector<std::int32_t>& from = site.linkedFrom[k];
  if (!from.empty()) {
    out += "<p class=\"backlinks\">Linked from: ";
    for (std::size_t i = 0; i < from.size() && i < kLinkedFromShown; ++i) {
      if (i > 0) out += ", ";
      AppendTopicLink(out, site, static_cast<std::size_t>(from[i]), {});
    }
    if (from.size() > kLinkedFromShown) {
      const std::size_t more = from.size() - kLinkedFromShown;
      out += " and " + std::to_string(more) + (more == 1 ? " more topic" : " more topics");
    }
    out += ".</p>\n";
  }
  out += "</footer>\n";
}

std::string Navigation(const SiteParts& site) {
  std::string out = "<header>\n<nav aria-label=\"Site\">\n";
  if (site.contents > 0)
    out += "<a href=\"" + site.stems[static_cast<std::size_t>(site.contents)] + ".html\">Contents</a>\n";
  out +=
      "<a href=\"index.html\">All topics</a>\n"
      "<input id=\"search\" type=\"search\" placeholder=\"Search (/)\" aria-label=\"Search topic names and text\" "
      "autocomplete=\"off\">\n</nav>\n<div id=\"results\" role=\"region\" aria-label=\"Search results\" "
      "aria-live=\"polite\" hidden></div>\n</header>\n";
  return out;
}

// One thread's pages: each written whole into a buffer kept from page to page, then to its file
// with one write; the part's share of the search index gathered beside them.
class PageWriter : public TopicPartWriter {
 public:
  PageWriter(const SiteParts& site, const platform::OutputDirectory& out, const std::filesystem::path& dir)
      : site_(site), out_(out), dir_(dir), layout_(site.textEncoding) {
    resolve_ = [this](std::string_view text) -> std::string_view {
      // A link leads where the viewer's lookup takes it: the first topic of that name.
      const std::int32_t k = site_.index.Find(text);
      return k > 0 ? std::string_view(site_.stems[static_cast<std::size_t>(k)]) : std::string_view();
    };
  }

  bool Topic(std::size_t k, std::span<const std::string_view> lines, PartOutput& part) override {
    const Encoding encoding = site_.textEncoding;
    const std::string_view name = site_.names[k];
    std::string& json = part.text;
    json += k == 1 ? "{\"n\": \"" : ",\n{\"n\": \"";
    AppendJsonText(json, name, encoding);
    json += "\", \"f\": \"";
    json += site_.stems[k];
    json += ".html\", \"t\": \"";

    page_.clear();
    std::string description = DescriptionText(lines, layout_, encoding);
    AppendPageHead(page_, site_, name, true, description.empty() ? name : std::string_view(description));
    page_ += "<main>\n<h1>";
    AppendHtmlText(page_, name, encoding);
    page_ += "</h1>\n<pre class=\"page\">";
    TopicHtmlCounts counts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = layout_.LayOut(lines[i]);
      AppendLineHtml(page_, line, resolve_, counts, encoding);
      page_ += '\n';
      if (i > 0) json += "\\n";
      AppendSearchLine(json, line, encoding);
    }
    page_ += "</pre>\n</main>\n";
    AppendPageFoot(page_, site_, k);
    page_ += kPageEnd;
    json += "\"}";

    fileName_.assign(site_.stems[k]).append(".html");
    if (!WriteOutputFile(out_, dir_, fileName_, page_, part.error)) return false;
    ++part.files;
    part.links += counts.links;
    part.brokenLinks += counts.brokenLinks;
    return true;
  }

 private:
  const SiteParts& site_;
  const platform::OutputDirectory& out_;
  const std::filesystem::path& dir_;
  LineLayout layout_;
  LinkResolver resolve_;
  std::string page_;
  std::string fileName_;
};

// The links of one part's topics, as lines "TARGET FROM" of topic numbers, for the pages'
// "Linked from:"; a topic's links to itself are left out.
class LinkCollector : public TopicPartWriter {
 public:
  explicit LinkCollector(const SiteParts& site) : site_(site), layout_(site.textEncoding) {}

  bool Topic(std::size_t k, std::span<const std::string_view> lines, PartOutput& part) override {
    for (std::string_view raw : lines) {
      ForEachLinkText(layout_.LayOut(raw), [&](std::string_view text) {
        const std::int32_t target = site_.index.Find(text);
        if (target <= 0 || static_cast<std::size_t>(target) == k) return;
        part.text += std::to_string(target);
        part.text += ' ';
        part.text += std::to_string(k);
        part.text += '\n';
      });
    }
    return true;
  }

 private:
  const SiteParts& site_;
  LineLayout layout_;
};

void GatherLinks(const std::string& text, std::vector<std::vector<std::int32_t>>& linkedFrom) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    std::int32_t target = 0;
    std::int32_t from = 0;
    p = std::from_chars(p, end, target).ptr + 1;
    p = std::from_chars(p, end, from).ptr + 1;
    std::vector<std::int32_t>& list = linkedFrom[static_cast<std::size_t>(target)];
    if (list.empty() || list.back() != from) list.push_back(from);
  }
}

// The sitemap's file `i`: sitemap.xml, then its parts sitemap-1.xml, sitemap-2.xml, ...
std::string SitemapFileName(std::size_t i) {
  return i == 0 ? std::string(kSitemapFile) : "sitemap-" + std::to_string(i) + ".xml";
}

// The sitemap: the index page and every topic's page under `baseUrl`. One sitemap.xml while the
// pages fit in one file as sitemap readers take it (kSitemapUrls addresses, kSitemapBytes);
// past that, parts of at most as much each, sitemap-1.xml, sitemap-2.xml, ..., and sitemap.xml
// the index of them. The files in that order, sitemap.xml first.
std::vector<std::string> Sitemaps(const SiteParts& site, std::string_view baseUrl) {
  std::string base;
  AppendHtmlUtf8(base, baseUrl);
  if (base.empty() || base.back() != '/') base += '/';
  constexpr std::string_view kHead =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
  constexpr std::string_view kEnd = "</urlset>\n";
  std::vector<std::string> files(1);
  std::size_t urls = 0;
  const auto add = [&](std::string_view page, std::string_view suffix) {
    const std::size_t bytes = base.size() + page.size() + suffix.size() + 17;  // with <url><loc>...
    if (files.back().empty() || urls == kSitemapUrls || files.back().size() + bytes + kEnd.size() > kSitemapBytes) {
      if (!files.back().empty()) {
        files.back() += kEnd;
        files.emplace_back();
      }
      files.back() += kHead;
      urls = 0;
    }
    files.back().append("<url><loc>").append(base).append(page).append(suffix).append("</loc></url>\n");
    ++urls;
  };
  add(kIndexFile, "");
  for (std::size_t k = 1; k < site.stems.size(); ++k) add(site.stems[k], ".html");
  files.back() += kEnd;
  if (files.size() == 1) return files;
  // files[0] is the first part: the parts move up one and sitemap.xml, their index, comes first.
  std::string index =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
  for (std::size_t i = 1; i <= files.size(); ++i)
    index.append("<sitemap><loc>").append(base).append(SitemapFileName(i)).append("</loc></sitemap>\n");
  index += "</sitemapindex>\n";
  files.insert(files.begin(), std::move(index));
  return files;
}

// The parts of the search index past the first: the one being gathered is last, those before it
// are written and only their names kept.
struct SearchIndexParts {
  platform::OutputDirectory& out;
  const std::filesystem::path& dir;
  std::optional<platform::FileIdentity> input;
  platform::ReplacedFile& first;
  std::size_t& files;
  std::vector<std::string> parts;
  std::size_t firstPartBytes;
  std::string error;

  bool WritePart() {
    if (!error.empty()) return false;
    std::string name = "search-index-" + std::to_string(parts.size() + 1) + ".js";
    if (input && out.Holds(name, *input)) {
      error = "cannot write " + (dir / name).string() + ": it is the help file";
      return false;
    }
    std::string& text = parts.back();
    text.insert(0, "window.zavoSearchIndexPart = {\"topics\": [\n");
    text += "\n]};\n";
    if (!WriteOutputFile(out, dir, name, text, error)) return false;
    ++files;
    text = std::move(name);
    parts.emplace_back();
    return true;
  }
  // A part's entries; false when a file of the index could not be written.
  bool Add(std::string_view text) {
    if (parts.empty()) {
      first.Write(text);
      firstPartBytes += text.size();
      if (firstPartBytes >= kSearchPartBytes) parts.emplace_back();
      return true;
    }
    // Each file's first topic starts its array.
    if (parts.back().empty() && text.starts_with(",\n")) text.remove_prefix(2);
    parts.back() += text;
    return !(parts.back().size() >= kSearchPartBytes && !WritePart());
  }
  // Writes the last part and ends the first file, which names the others.
  bool Finish() {
    if (!parts.empty() && !parts.back().empty()) WritePart();
    if (!error.empty()) return false;
    if (parts.size() > 1) {
      parts.pop_back();  // the one that was not begun
      std::string more = "\n], \"more\": [";
      for (const std::string& name : parts) more += (more.back() == '[' ? "\"" : ", \"") + name + '"';
      first.Write(more + "]};\n");
    } else {
      first.Write("\n]};\n");
    }
    return true;
  }
};

// index.html: every topic in the order of the topic list.
std::string IndexPage(const SiteParts& site, const ExportSource& source) {
  std::string page;
  AppendPageHead(page, site, "Topics", false, "All topics of " + source.shownName);
  page += "<main>\n<h1>";
  page += site.shownNameHtml;
  page += ": all topics</h1>\n";
  if (site.contents > 0)
    page += "<p class=\"start\">Start with <a href=\"" + site.stems[static_cast<std::size_t>(site.contents)] +
            ".html\">Contents</a>.</p>\n";
  page += "<ul class=\"topics\">\n";
  for (std::size_t k : source.index.SortedOrder()) {
    page += "<li><a href=\"";
    page += site.stems[k];
    page += ".html\">";
    AppendHtmlText(page, site.names[k], site.textEncoding);
    page += "</a></li>\n";
  }
  page += "</ul>\n</main>\n";
  page += kPageEnd;
  return page;
}

// The site of `source` written into `out` (the directory `dir`), told in `result`. Whatever
// grows with the number of topics is built before the first file is replaced, so that too
// little memory for it leaves the directory as it was.
ExportResult& WriteSite(const ExportSource& source, platform::OutputDirectory& out, const std::filesystem::path& dir,
                        unsigned threads, ExportResult& result) {
  auto fail = [&](std::string error) -> ExportResult& {
    result.ok = false;
    result.error = std::move(error);
    return result;
  };
  const helpfile::TopicNameTable& names = source.index.TopicNames;
  source.index.BuildLookup();
  if (!source.index.HasLookup()) return fail("not enough memory for the topic names' lookup");
  SiteParts site{names, source.index.encoding, TopicFileStems(names), source.index, {}, {}, {}, 0, {}};
  AppendHtmlUtf8(site.shownNameHtml, source.shownName);
  AppendHtmlUtf8(site.lang, source.lang);
  site.contents = site.index.Find("Contents");
  site.navigation = Navigation(site);

  // A first pass over the topics finds their links, so that every page can name the pages that
  // link to it.
  site.linkedFrom.resize(names.size());
  if (const std::string error = RunTopicParts(
          source.file, source.path, source.index, {.threads = threads},
          [&] { return std::make_unique<LinkCollector>(site); },
          [&](PartOutput& part) { GatherLinks(part.text, site.linkedFrom); });
      !error.empty())
    return fail(error);
  const std::string indexPage = IndexPage(site, source);
  const std::vector<std::string> sitemap =
      source.baseUrl.empty() ? std::vector<std::string>{} : Sitemaps(site, source.baseUrl);

  if (!WriteOutputFile(out, dir, kStylesheetFile, SiteStylesheet(), result.error) ||
      !WriteOutputFile(out, dir, kScriptFile, SiteSearchScript(), result.error))
    return fail(result.error);
  result.files += 2;

  platform::ReplacedFile searchIndex;
  std::string reason;
  if (!out.Replace(kSearchIndexFile, searchIndex, reason))
    return fail("cannot write " + (dir / kSearchIndexFile).string() + ": " + reason);
  std::string json = "window.zavoSearchIndex = {\"file\": \"";
  AppendJsonUtf8(json, source.shownName);
  json += "\", \"topics\": [\n";
  searchIndex.Write(json);

  SearchIndexParts parts{out, dir, source.file.Identity(), searchIndex, result.files, {}, 0, {}};
  const std::string error = RunTopicParts(
      source.file, source.path, source.index, {.threads = threads},
      [&] { return std::make_unique<PageWriter>(site, out, dir); },
      [&](PartOutput& part) {
        if (!parts.Add(part.text)) return;
        result.files += part.files;
        result.links += part.links;
        result.brokenLinks += part.brokenLinks;
      });
  if (!error.empty()) return fail(error);
  if (!parts.Finish()) return fail(parts.error);
  if (!searchIndex.Commit(reason)) return fail("cannot write " + (dir / kSearchIndexFile).string() + ": " + reason);
  ++result.files;

  if (!WriteOutputFile(out, dir, kIndexFile, indexPage, result.error)) return fail(result.error);
  ++result.files;
  const std::optional<platform::FileIdentity> input = source.file.Identity();
  for (std::size_t i = 0; i < sitemap.size(); ++i) {
    const std::string name = SitemapFileName(i);
    if (input && out.Holds(name, *input))
      return fail("cannot write " + (dir / name).string() + ": it is the help file");
    if (!WriteOutputFile(out, dir, name, sitemap[i], result.error)) return fail(result.error);
    ++result.files;
  }
  return result;
}

}  // namespace

ExportResult WriteHtmlSite(const ExportSource& source, const std::filesystem::path& dir, unsigned threads) {
  ExportResult result;
  platform::OutputDirectory out;
  if (!OpenOutputDirectory(dir, out, result.error)) {
    result.ok = false;
    return result;
  }
  try {
    return WriteSite(source, out, dir, threads, result);
  } catch (const std::bad_alloc&) {
    result.ok = false;
    result.error = NoMemoryFor(dir, result.files);
    return result;
  }
}

std::vector<std::string> OutputFileNames(const helpfile::TopicIndex& index, bool html) {
  std::vector<std::string> names = TopicFileStems(index.TopicNames);
  names.erase(names.begin());  // topic 0 is no topic
  for (std::string& name : names) name += html ? ".html" : ".txt";
  if (html) names.insert(names.end(), {kStylesheetFile, kScriptFile, kSearchIndexFile, kIndexFile, kSitemapFile});
  return names;
}

}  // namespace exporter
