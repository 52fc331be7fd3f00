// SPDX-License-Identifier: MIT
#include "exporter/site_writer.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "exporter/topic_file_names.h"
#include "exporter/topic_html.h"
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
  const helpfile::TopicNameTable& Names;
  Encoding TextEncoding;
  std::vector<std::string> Stems;
  // The viewer's own lookup and order of the names, built before the threads share it.
  const helpfile::TopicIndex& Index;
  std::string ShownNameHtml;  // the help file's name, escaped
  std::string Navigation;     // the bar at the top of every page
  std::int32_t Contents = 0;  // the topic "Contents" leads to, if any
};

// The site's files besides the topics' pages.
constexpr const char* kStylesheetFile = "style.css";
constexpr const char* kScriptFile = "search.js";
constexpr const char* kSearchIndexFile = "search-index.js";
constexpr const char* kIndexFile = "index.html";

constexpr std::string_view kPageEnd = "<script src=\"search.js\"></script>\n</body>\n</html>\n";

void AppendPageHead(std::string& out, const SiteParts& site, std::string_view title, bool titleIsHelpText) {
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'self'; "
      "style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<meta name=\"generator\" "
      "content=\"zavoexport\">\n<title>";
  if (titleIsHelpText) {
    AppendHtmlText(out, title, site.TextEncoding);
  } else {
    AppendHtmlUtf8(out, title);
  }
  out += "</title>\n<meta name=\"description\" content=\"";
  out += site.ShownNameHtml;
  out += "\">\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n";
  out += site.Navigation;
}

std::string Navigation(const SiteParts& site) {
  std::string out = "<nav>\n<a href=\"index.html\">All topics</a>\n";
  if (site.Contents > 0)
    out += "<a href=\"" + site.Stems[static_cast<std::size_t>(site.Contents)] + ".html\">Contents</a>\n";
  out +=
      "<input id=\"search\" type=\"search\" placeholder=\"Search\" aria-label=\"Search topic names and text\" "
      "autocomplete=\"off\">\n</nav>\n<ul id=\"results\" aria-live=\"polite\" hidden></ul>\n";
  return out;
}

// One thread's pages: each written whole into a buffer kept from page to page, then to its file
// with one write; the part's share of the search index gathered beside them.
class PageWriter : public TopicPartWriter {
 public:
  PageWriter(const SiteParts& site, const platform::OutputDirectory& out, const std::filesystem::path& dir)
      : site_(site), out_(out), dir_(dir), layout_(site.TextEncoding) {
    resolve_ = [this](std::string_view text) -> std::string_view {
      // A link leads where the viewer's lookup takes it: the first topic of that name.
      const std::int32_t k = site_.Index.Find(text);
      return k > 0 ? std::string_view(site_.Stems[static_cast<std::size_t>(k)]) : std::string_view();
    };
  }

  bool Topic(std::size_t k, std::span<const std::string_view> lines, PartOutput& part) override {
    const Encoding encoding = site_.TextEncoding;
    const std::string_view name = site_.Names[k];
    std::string& json = part.Text;
    json += k == 1 ? "{\"n\": \"" : ",\n{\"n\": \"";
    AppendJsonText(json, name, encoding);
    json += "\", \"f\": \"";
    json += site_.Stems[k];
    json += ".html\", \"t\": \"";

    page_.clear();
    AppendPageHead(page_, site_, name, true);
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
    page_ += kPageEnd;
    json += "\"}";

    fileName_.assign(site_.Stems[k]).append(".html");
    if (!WriteOutputFile(out_, dir_, fileName_, page_, part.Error)) return false;
    ++part.Files;
    part.Links += counts.Links;
    part.BrokenLinks += counts.BrokenLinks;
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

}  // namespace

ExportResult WriteHtmlSite(const ExportSource& source, const std::filesystem::path& dir, unsigned threads) {
  ExportResult result;
  auto fail = [&](std::string error) {
    result.Ok = false;
    result.Error = std::move(error);
    return result;
  };
  platform::OutputDirectory out;
  if (!OpenOutputDirectory(dir, out, result.Error)) return fail(result.Error);

  const helpfile::TopicNameTable& names = source.Index.TopicNames;
  source.Index.BuildLookup();
  if (!source.Index.HasLookup()) return fail("not enough memory for the topic names' lookup");
  SiteParts site{names, source.Index.Encoding, TopicFileStems(names), source.Index, {}, {}, 0};
  AppendHtmlUtf8(site.ShownNameHtml, source.ShownName);
  site.Contents = site.Index.Find("Contents");
  site.Navigation = Navigation(site);

  if (!WriteOutputFile(out, dir, kStylesheetFile, SiteStylesheet(), result.Error) ||
      !WriteOutputFile(out, dir, kScriptFile, SiteSearchScript(), result.Error))
    return fail(result.Error);
  result.Files += 2;

  platform::ReplacedFile searchIndex;
  std::string reason;
  if (!out.Replace(kSearchIndexFile, searchIndex, reason))
    return fail("cannot write " + (dir / kSearchIndexFile).string() + ": " + reason);
  std::string json = "window.zavoSearchIndex = {\"file\": \"";
  AppendJsonUtf8(json, source.ShownName);
  json += "\", \"topics\": [\n";
  searchIndex.Write(json);

  const std::string error = RunTopicParts(
      source.File, source.Path, source.Index, {.Threads = threads},
      [&] { return std::make_unique<PageWriter>(site, out, dir); },
      [&](PartOutput& part) {
        searchIndex.Write(part.Text);
        result.Files += part.Files;
        result.Links += part.Links;
        result.BrokenLinks += part.BrokenLinks;
      });
  if (!error.empty()) return fail(error);
  searchIndex.Write("\n]};\n");
  if (!searchIndex.Commit(reason)) return fail("cannot write " + (dir / kSearchIndexFile).string() + ": " + reason);
  ++result.Files;

  std::string page;
  AppendPageHead(page, site, "Topics", false);
  page += "<main>\n<h1>";
  page += site.ShownNameHtml;
  page += ": all topics</h1>\n";
  if (site.Contents > 0)
    page += "<p class=\"start\">Start with <a href=\"" + site.Stems[static_cast<std::size_t>(site.Contents)] +
            ".html\">Contents</a>.</p>\n";
  page += "<ul class=\"topics\">\n";
  for (std::size_t k : source.Index.SortedOrder()) {
    page += "<li><a href=\"";
    page += site.Stems[k];
    page += ".html\">";
    AppendHtmlText(page, names[k], site.TextEncoding);
    page += "</a></li>\n";
  }
  page += "</ul>\n</main>\n";
  page += kPageEnd;
  if (!WriteOutputFile(out, dir, kIndexFile, page, result.Error)) return fail(result.Error);
  ++result.Files;
  return result;
}

std::vector<std::string> OutputFileNames(const helpfile::TopicIndex& index, bool html) {
  std::vector<std::string> names = TopicFileStems(index.TopicNames);
  names.erase(names.begin());  // topic 0 is no topic
  for (std::string& name : names) name += html ? ".html" : ".txt";
  if (html) names.insert(names.end(), {kStylesheetFile, kScriptFile, kSearchIndexFile, kIndexFile});
  return names;
}

}  // namespace exporter
